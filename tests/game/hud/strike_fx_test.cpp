/*
 * Steps a small world at a fixed tick and checks the parts a strike spawns: their places, sizes,
 * delays, blinking, fading and return to the pool. The fixture builds one 1080 by 1920 layer
 * holding the effect, a start point and a target. Some tests run Discharge as a routine, which
 * flies, lands, calls back and plays the blow; others call Blow directly and skip the flight.
 * Either way the parts move on only when the world is stepped, so the tests read Parts() and the
 * images between steps.
 */
#include "game/hud/strike_fx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/runtime/world.h"
#include "engine/ui/rect_transform.h"
#include "tests/game/board/board_fixture.h"

namespace Ombrel::Game {
namespace {

using Engine::Vector2;
using Kind = StrikeFx::Kind;

constexpr double Tick = 1.0 / 64;  // a power of two, so ages add up exactly
constexpr Engine::Colour Ember{0.9f, 0.3f, 0.2f, 1};

class StrikeFxTest : public ::testing::Test {
  protected:
    StrikeFxTest() {
        world.GetTime().SetCaptureStep(Tick);
        Engine::World::BuildScope scope(world);
        Engine::GameObject& layer = world.CreateObject("Strikes");
        layer.AddComponent<Engine::RectTransform>().SetSizeDelta({1080, 1920});
        Fx = &layer.AddComponent<StrikeFx>();
        Fx->GlowSprite = Testing::UnitSprite("glow");
        Fx->OrbSprite = Testing::UnitSprite("orb");
        Fx->StreakSprite = Testing::UnitSprite("streak");
        // The sprite's name matters here: IsFlash recognises a flash by the name "flash".
        Fx->FlashSprite = Testing::UnitSprite("flash");
        // Both points are children of the layer, so their anchored positions can be compared
        // directly with a part's At.
        From = &Place(layer, "Vessel", {-300, -800});
        Target = &Place(layer, "Boss", {200, 750});
    }
    static Engine::RectTransform& Place(Engine::GameObject& parent, const std::string& name, Vector2 at) {
        auto& rect = parent.CreateChild(name).AddComponent<Engine::RectTransform>();
        rect.SetAnchoredPosition(at);
        return rect;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(Tick);
    }
    // Runs a strike to its landing; returns the frames it took.
    int Strike(Kind kind, int& landed, Engine::RectTransform* from, Engine::RectTransform* target) {
        // StartRoutine already runs the routine up to its first wait, so a strike that has nothing
        // to fly is over before the loop and returns 0 frames. The cap of 200 frames turns a
        // strike that hangs into a failed expectation instead of an endless loop.
        Engine::RoutineHandle handle =
            Fx->StartRoutine(Fx->Discharge(from, target, Ember, kind, [&] { ++landed; }));
        int frames = 0;
        while (handle.Running() && frames < 200) {
            world.Step(Tick);
            ++frames;
        }
        EXPECT_FALSE(handle.Running());
        return frames;
    }
    int Count(bool (*test)(const StrikeFx::Part&)) const {
        return static_cast<int>(std::ranges::count_if(Fx->Parts(), test));
    }
    // Strokes start only partly drawn, which sets them apart from the flash of the same slash.
    static bool IsStroke(const StrikeFx::Part& p) { return p.Draw < 1; }
    static bool IsSegment(const StrikeFx::Part& p) { return p.Flicker; }
    static bool IsFlash(const StrikeFx::Part& p) {
        return p.Image->Sprite && p.Image->Sprite->Name() == "flash";
    }

    Engine::World world;
    // The world owns the objects behind these three pointers; the fixture only borrows them.
    StrikeFx* Fx = nullptr;
    Engine::RectTransform* From = nullptr;
    Engine::RectTransform* Target = nullptr;
};

TEST_F(StrikeFxTest, EveryKindFliesToItsTargetAndLandsExactlyOnce) {
    const struct {
        const char* Name;
        float Flight;
        // The setup without sprites has to stay last, because the loop clears the sprites and
        // nothing puts them back.
        bool Sprites;
    } setups[] = {{"default flight", 0.3f, true}, {"no flight time", 0, true}, {"no sprites", 0.3f, false}};
    for (const auto& setup : setups) {
        for (Kind kind : {Kind::Slash, Kind::Lightning, Kind::GoldSlash, Kind::Flash}) {
            const std::string what =
                std::string(setup.Name) + ", kind " + std::to_string(static_cast<int>(kind));
            Fx->FlightSeconds = setup.Flight;
            if (!setup.Sprites) Fx->GlowSprite = Fx->OrbSprite = Fx->StreakSprite = Fx->FlashSprite = nullptr;
            // Landed keeps counting over all twelve strikes of this test, so each one is measured
            // against the value before it.
            const int before = Fx->Landed;
            int landed = 0;
            Engine::RoutineHandle handle =
                Fx->StartRoutine(Fx->Discharge(From, Target, Ember, kind, [&] { ++landed; }));
            EXPECT_EQ(Fx->Busy(), setup.Sprites && setup.Flight > 0) << what;
            int frames = 0;
            for (; handle.Running() && frames < 100; ++frames) {
                // Checked before the step, so the landing made by the final step is not mistaken
                // for an early one.
                EXPECT_EQ(landed, 0) << what << ": landed before the flight ended";
                world.Step(Tick);
            }
            EXPECT_EQ(landed, 1) << what;
            EXPECT_EQ(Fx->Landed, before + 1) << what;
            EXPECT_FALSE(Fx->Busy()) << what;
            if (setup.Sprites) {
                // 0.3 s at 64 steps a second is 19.2 frames, so 18 to 21 pass.
                if (setup.Flight > 0)
                    EXPECT_NEAR(frames, 0.3 / Tick, 2) << what << ": the flight takes its time";
                else
                    EXPECT_EQ(frames, 0) << what << ": no flight lands in the first step";
                // The blow plays at the target.
                const auto flash = std::ranges::find_if(Fx->Parts(), IsFlash);
                if (kind != Kind::Lightning) {
                    ASSERT_NE(flash, Fx->Parts().end()) << what;
                    EXPECT_NEAR(flash->At.x, 200, 1e-3f) << what;
                    EXPECT_NEAR(flash->At.y, 750, 1e-3f) << what;
                }
            } else {
                EXPECT_EQ(frames, 0) << what << ": without an orb it lands in its first step";
                EXPECT_EQ(Fx->Live(), 0) << what;
            }
            // 80 frames are 1.25 s, longer than the slowest stroke (0.09 s of delay plus 0.77 s of
            // life). The layer is empty again before the next strike is counted.
            Frames(80);
            EXPECT_EQ(Fx->Live(), 0) << what << ": every part ends";
        }
    }
}

TEST_F(StrikeFxTest, TheChargeFollowsABowedCurveAndLeavesTrailPuffs) {
    Engine::RoutineHandle handle = Fx->StartRoutine(Fx->Discharge(From, Target, Ember, Kind::Flash, {}));
    int puffs = 0;
    Vector2 mid;
    for (int frame = 0; handle.Running(); ++frame) {
        world.Step(Tick);
        // A puff is counted only while its age is still 0, so one that lives through many frames
        // is not added again. The exact match on its life tells puffs from other parts.
        puffs += static_cast<int>(std::ranges::count_if(
            Fx->Parts(), [](const StrikeFx::Part& p) { return p.Age == 0 && p.Life == 0.28f; }));
        // Frame 9 is the tenth step, 0.156 s into a flight of 0.3 s. The newest part stands in for
        // the charge's position.
        if (frame == 9 && !Fx->Parts().empty()) mid = Fx->Parts().back().At;
    }
    // 70 a second over 0.3 s, counted with a carried fraction.
    EXPECT_GE(puffs, 20);
    EXPECT_LE(puffs, 21);
    // Half way through the flight the charge is off the straight line, bowed to its side.
    const Vector2 start{-300, -800}, end{200, 750};
    const Vector2 d = end - start;
    // The cross product divided by the line's length gives the signed distance from the straight
    // path, positive to the left of the direction of flight. The line's own midpoint (-50, -25)
    // gives 250 * -1550 + 775 * 500 = 0.
    const float side = ((mid - start).x * -d.y + (mid - start).y * d.x) / d.Length();
    EXPECT_GT(side, 20);
}

TEST_F(StrikeFxTest, ASlashLeavesFourStrokesAndAFlash) {
    Fx->Blow({0, 0}, Ember, Kind::Slash);
    ASSERT_EQ(Fx->Live(), 5);
    EXPECT_EQ(Count(IsStroke), 4);
    EXPECT_EQ(Count(IsFlash), 1);
    // Delays in the order the strokes are spawned; i advances on strokes only, so the flash does
    // not shift the pairing.
    const float delays[] = {0, 0.02f, 0.07f, 0.09f};
    int i = 0;
    for (const auto& part : Fx->Parts()) {
        if (!IsStroke(part)) continue;
        EXPECT_NEAR(part.Delay, delays[i], 1e-6f) << i;
        EXPECT_NEAR(part.Life, 0.77f, 1e-6f) << i;
        ++i;
    }
    // The length follows the layer's width of 1080, giving 928.8. Index 4 below is the flash,
    // spawned after the four strokes.
    EXPECT_NEAR(Fx->Parts()[0].Size.x, 1080 * 0.86f, 1e-3f);
    EXPECT_NEAR(Fx->Parts()[0].Size.y, 110, 1e-3f);
    EXPECT_NEAR(Fx->Parts()[4].Size.x, 0.8f * 520, 1e-3f);
    // The first stroke draws itself on from its back end.
    const StrikeFx::Part& first = Fx->Parts()[0];
    world.Step(Tick);
    const float drawn = first.Image->GetRectTransform().Size().x;
    EXPECT_GT(drawn, 0);
    EXPECT_LT(drawn, first.Size.x);
    Frames(90);
    EXPECT_EQ(Fx->Live(), 0);
}

TEST_F(StrikeFxTest, LightningLeavesFortyTwoBlinkingSegmentsAndAFlash) {
    Fx->Blow({0, -200}, Ember, Kind::Lightning);
    EXPECT_EQ(Count(IsSegment), 3 * 7 * 2);
    EXPECT_EQ(Count(IsFlash), 1);
    for (int i = 0; i < 42; ++i) {
        const auto& part = Fx->Parts()[static_cast<std::size_t>(i)];
        // Each bolt owns 14 parts in a row, and the integer division turns an index into its bolt:
        // 0 to 13 start at once, 14 to 27 after 0.05 s, 28 to 41 after 0.1 s.
        EXPECT_NEAR(part.Delay, 0.05f * static_cast<float>(i / 14), 1e-6f) << i;
        EXPECT_NEAR(part.Life, 0.55f, 1e-6f);
    }
    // Bolt 0's first segment starts above the layer's top edge.
    const auto& top = Fx->Parts()[0];
    // The layer is centred on 0, so its top edge lies at 960; the check allows 300 below that.
    EXPECT_GT(top.At.y, 960 - 300);
    // Blinks off between 0.07 and 0.11 s of its age.
    const Engine::UiImage* image = Fx->Parts()[0].Image.Get();
    Frames(2);
    EXPECT_GT(image->Colour.a, 0.5f);
    Frames(3);  // age 5/64 = 0.078
    EXPECT_EQ(image->Colour.a, 0);
    Frames(3);  // age 0.125
    EXPECT_GT(image->Colour.a, 0.5f);
    // Without a streak sprite a lightning blow shows nothing at all, not even its flash.
    Frames(60);
    // The 60 frames just run let the first blow end, so the counts below belong to the new blows
    // alone.
    Fx->StreakSprite = nullptr;
    Fx->Blow({0, 0}, Ember, Kind::Lightning);
    EXPECT_EQ(Fx->Live(), 0);
    Fx->Blow({0, 0}, Ember, Kind::Slash);
    EXPECT_EQ(Fx->Live(), 1) << "a slash then shows only its flash";
}

TEST_F(StrikeFxTest, AFlashGrowsAsItFades) {
    Fx->Blow({10, 20}, Ember, Kind::Flash);
    ASSERT_EQ(Fx->Live(), 1);
    const Engine::UiImage* image = Fx->Parts()[0].Image.Get();
    Frames(13);  // 0.203 s of 0.4
    // r is the share of life spent, about 0.508 here: the flash is then about 612 wide with an
    // alpha near 0.492.
    const float r = 13 * static_cast<float>(Tick) / 0.4f;
    EXPECT_NEAR(image->GetRectTransform().Size().x, 520 * (1 + 0.35f * r), 1e-2f);
    EXPECT_NEAR(image->Colour.a, 1 - r, 1e-4f);
    // Ember's red is 0.9, and half way from there to 1 is 0.95.
    EXPECT_NEAR(image->Colour.r, 0.95f, 1e-4f) << "half way to white";
    // 26 frames in all make 0.406 s, just past the life of 0.4 s. The image can still be read
    // afterwards because it is disabled and kept, not destroyed.
    Frames(13);
    EXPECT_EQ(Fx->Live(), 0);
    EXPECT_FALSE(image->Enabled()) << "back in its pool";
}

TEST_F(StrikeFxTest, AStrikeWithoutItsTargetLandsAtTheLayersCentreAtOnce) {
    int landed = 0;
    EXPECT_EQ(Strike(Kind::Flash, landed, From, nullptr), 0);
    EXPECT_EQ(landed, 1);
    ASSERT_EQ(Fx->Live(), 1);
    EXPECT_EQ(Fx->Parts()[0].At, (Vector2{0, 0}));
    // A missing start also skips the flight; landed carries on from the first strike, hence 2.
    EXPECT_EQ(Strike(Kind::Flash, landed, nullptr, Target), 0);
    EXPECT_EQ(landed, 2);
}

TEST_F(StrikeFxTest, AWaitingPartKeepsItsImageAndIsPlacedWhenTaken) {
    // Two slashes at once: their delayed strokes wait hidden, and no image serves two parts.
    Fx->Blow({-100, 0}, Ember, Kind::Slash);
    // One step is 0.0156 s, less than the shortest delay of 0.02 s, so three strokes of the first
    // slash are still hidden when the second slash takes its images.
    world.Step(Tick);
    Fx->Blow({100, 300}, Ember, Kind::Slash);
    std::set<const Engine::UiImage*> images;
    for (const auto& part : Fx->Parts()) images.insert(part.Image.Get());
    EXPECT_EQ(images.size(), Fx->Parts().size()) << "each part drives its own image";
    for (const auto& part : Fx->Parts()) {
        // Strokes without a delay and the flashes are already showing, so only waiting parts are
        // checked.
        if (part.Delay <= 0) continue;
        EXPECT_TRUE(part.Image->Enabled()) << "a waiting part's image stays taken";
        EXPECT_EQ(part.Image->Colour.a, 0) << "and shows nothing yet";
        EXPECT_EQ(part.Image->GetRectTransform().AnchoredPosition(), part.At) << "placed at take time";
    }
    // Images come back to their pools once the parts end, and are reused.
    Frames(90);
    EXPECT_EQ(Fx->Live(), 0);
    Fx->Blow({0, 0}, Ember, Kind::Slash);
    // Finding every image in the earlier set shows that the new slash made none of its own.
    for (const auto& part : Fx->Parts()) EXPECT_TRUE(images.contains(part.Image.Get()));
}

}  // namespace
}  // namespace Ombrel::Game
