/*
 * Checks the layer that flies small images between rectangles, board points and energy sinks: when
 * a mote starts, which path it takes, when it lands and whom it tells. The fixture's tests send
 * motes, step a bare world by exactly 1/64 s and read the layer's own Live(), InFlight(), Arrived
 * and Trails(), so times are counted in frames, 64 to the second. An entry leaves Live() when its
 * mote lands, so a test that needs the image or trail afterwards takes the pointer while the mote
 * still flies. The last test draws through a canvas and judges the pixels instead.
 */
#include "game/hud/energy_motes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/runtime/world.h"
#include "engine/ui/rect_transform.h"
#include "tests/game/board/board_fixture.h"
#include "tests/game/ui_frame.h"

namespace Ombrel::Game {
namespace {

using Engine::Vector2;
using Engine::Vector3;

// A power of two, so ages add up exactly and landing frames can be counted.
constexpr float Step = 1.0f / 64;
constexpr Engine::Colour Teal{0.2f, 0.8f, 0.7f, 1};

// Being a component, the sink belongs to a world object and can be destroyed with it. It keeps
// what it receives in order, so a test sees both how many calls came and with which stone type.
struct CountingSink : Engine::Component, IEnergySink {
    std::vector<Core::StoneType> Got;
    void Receive(Core::StoneType type) override { Got.push_back(type); }
};

// The layer on a bare rectangle at the origin (no canvas), so its space is the UI world's.
class EnergyMotesTest : public ::testing::Test {
  protected:
    // The build scope stays open to the end of the body, so the sprites and both end points are in
    // place before it closes.
    EnergyMotesTest() {
        world.GetTime().SetCaptureStep(Step);
        Engine::World::BuildScope scope(world);
        Hud = &world.CreateObject("Hud");
        Hud->AddComponent<Engine::RectTransform>().SetSizeDelta({1080, 1920});
        Motes = &Hud->AddComponent<EnergyMotes>();
        Motes->MoteSprite = Testing::UnitSprite("dot");
        Motes->TrailSprite = Testing::UnitSprite("trail");
        From = &Place("From", {-300, -600});
        To = &Place("To", {300, 700});
    }

    // The object has no parent, so the local position set here is also its world position, and
    // with the layer at the origin the same numbers hold in the layer's space.
    Engine::RectTransform& Place(const std::string& name, Vector2 at) {
        auto& rect = world.CreateObject(name).AddComponent<Engine::RectTransform>();
        rect.SetSizeDelta({100, 100});
        rect.SetLocalPosition({at.x, at.y, 0});
        return rect;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(Step);
    }
    // Frames until every mote has landed (bounded).
    int Drain(int limit = 1000) {
        // The bound of 1000 frames is about 15.6 s, so a mote that never lands fails the checks
        // after the call instead of hanging the test.
        int n = 0;
        while (Motes->InFlight() > 0 && n < limit) {
            world.Step(Step);
            ++n;
        }
        return n;
    }
    int Shown() const {
        int n = 0;
        // A mote waiting out its delay is in Live() but must not count here, so both an enabled
        // image and an alpha above zero are asked for.
        for (const auto& mote : Motes->Live()) n += mote.Image->Enabled() && mote.Image->Colour.a > 0 ? 1 : 0;
        return n;
    }

    // The world owns the objects that the raw pointers below point to, so they hold only as long
    // as it lives and the object is not destroyed.
    Engine::World world;
    Engine::GameObject* Hud = nullptr;
    EnergyMotes* Motes = nullptr;
    Engine::RectTransform* From = nullptr;
    Engine::RectTransform* To = nullptr;
};

TEST_F(EnergyMotesTest, ASendOfThreeStaggersBowsToAlternateSidesAndLandsEachInTheSink) {
    CountingSink& sink = world.CreateObject("Sink").AddComponent<CountingSink>();
    Motes->ToSink({}, To, &sink, Core::StoneType::Vitality, Teal, 3);
    ASSERT_EQ(Motes->InFlight(), 3);
    const auto& live = Motes->Live();
    const float delays[3] = {0, 0.14f, 0.28f};
    // The three motes share one path, so the first one's ends serve as the reference for all of
    // them.
    const Vector2 d = live[0].To - live[0].From;
    float sides[3];
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(live[static_cast<size_t>(i)].Delay, delays[i], 1e-6) << i;
        const Vector2 off = live[static_cast<size_t>(i)].Control - (live[0].From + live[0].To) / 2;
        // The cross product of the flight direction and the control point's offset from the
        // midpoint gives the side by its sign: for d = (1, 0) and off = (0, 1) it is 1, so
        // positive means left of the flight.
        sides[i] = d.x * off.y - d.y * off.x;
        // The bow's length lies within Bow × [0.75, 1.25] of the distance.
        EXPECT_GE(off.Length(), 0.22f * 0.75f * d.Length() - 1e-2f);
        EXPECT_LE(off.Length(), 0.22f * 1.25f * d.Length() + 1e-2f);
    }
    EXPECT_GT(sides[0], 0);
    EXPECT_LT(sides[1], 0);
    EXPECT_GT(sides[2], 0);
    EXPECT_EQ(Shown(), 0) << "nothing shows before the first frame";
    // Each waiting mote holds its own image, so no other send can take it meanwhile.
    EXPECT_NE(live[0].Image.Get(), live[1].Image.Get());
    EXPECT_NE(live[1].Image.Get(), live[2].Image.Get());
    EXPECT_NE(live[0].Image.Get(), live[2].Image.Get());

    // The first mote has no delay and starts on this frame. The other two are in flight by count,
    // yet have neither a visible image nor a counted trail.
    Frames(1);
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(Motes->Trails(), 1);
    Frames(9);  // 10/64 s: the second's 0.14 s has run down, the third's not
    EXPECT_EQ(Shown(), 2);
    Drain();
    EXPECT_EQ(sink.Got, std::vector<Core::StoneType>(3, Core::StoneType::Vitality));
    EXPECT_EQ(Motes->Arrived, 3);
    Motes->ResetCount();
    EXPECT_EQ(Motes->Arrived, 0);

    // Landed images are free again: a second send makes no new one.
    auto images = [&] {
        // Images stay children of the layer after landing, so this counts all that were ever made,
        // not those now flying.
        return std::ranges::count_if(Hud->Children(), [](auto* c) { return c->Name() == "Mote"; });
    };
    EXPECT_EQ(images(), 3);
    Motes->ToSink({}, To, &sink, Core::StoneType::Vitality, Teal, 3);
    Drain();
    EXPECT_EQ(images(), 3);
}

// A mote holds its receiver by a handle: one destroyed in mid-flight is not called.
TEST_F(EnergyMotesTest, AReceiverGoneInMidFlightIsNotCalled) {
    CountingSink& kept = world.CreateObject("Kept").AddComponent<CountingSink>();
    Engine::GameObject& doomed = world.CreateObject("Doomed");
    CountingSink& gone = doomed.AddComponent<CountingSink>();
    Motes->ToSink({}, To, &kept, Core::StoneType::Rune, Teal, 1);
    Motes->ToSink({}, To, &gone, Core::StoneType::Rune, Teal, 1);
    Frames(5);
    // Five frames are 5/64 s, far short of the one second flight, so the receiver goes while its
    // mote is still on the way.
    world.Destroy(doomed);
    Drain();
    EXPECT_EQ(kept.Got, std::vector<Core::StoneType>{Core::StoneType::Rune});
    // The mote without a receiver still flies to its end and is counted; only the call is left
    // out.
    EXPECT_EQ(Motes->Arrived, 2);
}

TEST_F(EnergyMotesTest, FlightTimesFallBackToTheLayersAndAreClampedFromBelow) {
    // Zero and negative times take the layer's own one second, 64 frames. Times below 0.05 s are
    // raised to it: 0.05 × 64 = 3.2, so the landing comes on the fourth frame, for 0.01 as well.
    struct Case {
        float Flight;
        int Frames;  // from the send to the landing
    } cases[] = {{.Flight = 0, .Frames = 64},
                 {.Flight = -1, .Frames = 64},
                 {.Flight = 0.5f, .Frames = 32},
                 {.Flight = 0.01f, .Frames = 4},
                 {.Flight = 0.05f, .Frames = 4}};
    for (const Case& c : cases) {
        int landed = 0;
        Motes->Between(
            From, To, Teal, 1, [&] { ++landed; }, c.Flight);
        // Stopping one frame short and then stepping once pins the landing to an exact frame. The
        // callback refers to this pass's counter, so the mote has to land before the pass ends.
        Frames(c.Frames - 1);
        EXPECT_EQ(landed, 0) << c.Flight;
        Frames(1);
        EXPECT_EQ(landed, 1) << c.Flight;
    }
}

TEST_F(EnergyMotesTest, TheMoteFadesInAtFullAlphaWhileOnlyItsTrailKeepsTheTintsAlpha) {
    Motes->Between(From, To, {1, 0, 0, 0.3f}, 1, {}, 1);
    // With a flight of 1 s, t equals the seconds flown. The fade-in takes the first 0.12 of the
    // flight, so at 0.0625 the alpha is about 0.52, with the tint's 0.3 playing no part.
    Frames(4);  // t = 1/16
    const EnergyMotes::Mote& mote = Motes->Live()[0];
    EXPECT_NEAR(mote.Image->Colour.a, (4.0f / 64) / 0.12f, 1e-4);
    // 0.125 is just past 0.12, so the fade-in is complete; the edge has by then shrunk by 18, from
    // 240 to 222.
    Frames(4);  // t = 1/8
    EXPECT_FLOAT_EQ(mote.Image->Colour.a, 1);
    EXPECT_FLOAT_EQ(mote.Image->Colour.r, 1);
    // Edge eased between the start and end sizes by t.
    EXPECT_NEAR(mote.Image->GetRectTransform().SizeDelta().x, 240 + (96 - 240) * 0.125f, 1e-3);
    // The mesh's last vertex belongs to the trail's newest point. One frame of its 0.8 s life has
    // passed, so its alpha is 0.3 × (1 - 0.0156 / 0.8), about 0.294.
    const Engine::UiMesh& mesh = mote.Trail->Mesh({});
    ASSERT_FALSE(mesh.Vertices.empty());
    // The newest point has aged one frame since it was pushed.
    EXPECT_NEAR(mesh.Vertices.back().Colour.a, 0.3f * (1 - Step / 0.8f), 1e-5);
}

TEST_F(EnergyMotesTest, ToBoardTowardAFixedPointLandsThereWithoutACallback) {
    auto& camera = world.CreateObject("Camera").AddComponent<Engine::Camera>();
    camera.SetPixelSize(1080, 1920);
    // Half the screen's height is 8 units, so a unit is 1920 / 16 = 120 pixels and the cell at
    // (1.5, -2) falls on pixel (720, 720).
    camera.OrthographicSize = 8;
    const Vector3 cell{1.5f, -2, 0};
    const Vector3 screen = camera.WorldToScreenPoint(cell);
    Motes->ToBoard({0, 0, 0}, cell, Teal, 1);
    const Vector2 expected = Motes->Canvas(cell);
    EXPECT_NEAR(expected.x, screen.x, 1e-2) << "the layer's space is screen pixels here";
    // One frame before landing, the last moment at which Live()[0] can still be read.
    Frames(63);
    EXPECT_NEAR(Motes->Live()[0].Image->GetRectTransform().AnchoredPosition().x, expected.x, 5);
    Frames(1);
    EXPECT_EQ(Motes->InFlight(), 0);
    EXPECT_EQ(Motes->Arrived, 1);
}

TEST_F(EnergyMotesTest, MissingTargetsOrSpriteOrCountSendNothing) {
    CountingSink& sink = world.CreateObject("Sink").AddComponent<CountingSink>();
    int landed = 0;
    auto count = [&] { ++landed; };
    Engine::GameObject& target = world.CreateObject("Target");
    // The cast in the first entry picks the overload that takes an object rather than a fixed
    // point. The last two entries have valid ends and fail on their count alone.
    const std::function<void()> calls[] = {
        [&] { Motes->ToBoard({}, static_cast<Engine::GameObject*>(nullptr), Teal, 2, count); },
        [&] { Motes->FromRect(nullptr, &target, Teal, 2, count); },
        [&] { Motes->FromRect(From, nullptr, Teal, 2, count); },
        [&] { Motes->ToRect({}, nullptr, Teal, 2); },
        [&] { Motes->Between(nullptr, To, Teal, 2, count); },
        [&] { Motes->Between(From, nullptr, Teal, 2, count); },
        [&] { Motes->ToSink({}, nullptr, &sink, Core::StoneType::Arcane, Teal, 2); },
        [&] { Motes->ToSink({}, To, nullptr, Core::StoneType::Arcane, Teal, 2); },
        [&] { Motes->Between(From, To, Teal, 0, count); },
        [&] { Motes->Between(From, To, Teal, -3, count); },
    };
    for (size_t i = 0; i < std::size(calls); ++i) {
        calls[i]();
        EXPECT_EQ(Motes->InFlight(), 0) << i;
    }
    // Cleared only after the table has run, so that each call above is refused for its own missing
    // piece and not for the sprite.
    Motes->MoteSprite = nullptr;
    Motes->ToSink({}, To, &sink, Core::StoneType::Arcane, Teal, 2);
    EXPECT_EQ(Motes->InFlight(), 0);
    // 100 frames are about 1.56 s, longer than a default flight plus the second mote's 0.14 s
    // delay, so a mote sent by mistake would have landed by now.
    Frames(100);
    EXPECT_EQ(landed, 0);
    EXPECT_TRUE(sink.Got.empty());
}

TEST_F(EnergyMotesTest, MotesLandingInOneFrameAreHandledNewestFirst) {
    std::vector<int> order;
    // Both are sent before a step is taken and fly for the same time, so they are due on the same
    // frame.
    Motes->Between(From, To, Teal, 1, [&] { order.push_back(1); });
    Motes->Between(To, From, Teal, 1, [&] { order.push_back(2); });
    Drain();
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
}

TEST_F(EnergyMotesTest, ALandingMayStartMoreMotesAndIsStillCountedInFlightMeanwhile) {
    std::vector<int> inFlight;
    // The callback sends from inside the layer's own handling of a landing, so the list of live
    // motes must bear growing at that point. The count is taken before the new send: the landing
    // mote and its delayed twin make 2.
    Motes->Between(From, To, Teal, 2, [&] {
        inFlight.push_back(Motes->InFlight());
        Motes->Between(To, From, Teal, 1);
    });
    Drain();
    ASSERT_EQ(inFlight.size(), 2u);
    EXPECT_EQ(inFlight[0], 2) << "the landing mote is still counted";
    // Two motes from the first send and one more started by each of their landings.
    EXPECT_EQ(Motes->Arrived, 4);
}

TEST_F(EnergyMotesTest, AMovingTargetIsHomedOnAndAGoneOneLeavesTheMoteOnItsFirstPlace) {
    // Where the mote's image stands once it has landed.
    auto endOf = [&](Engine::RectTransform* target, std::function<void()> midway) {
        Motes->Between(From, target, Teal, 1);
        // The image outlives the mote's entry in Live() and stays where it was last put, as no
        // other send takes it before it is read.
        Engine::UiImage* image = Motes->Live()[0].Image.Get();
        Frames(20);
        midway();
        Drain();
        return image->GetRectTransform().AnchoredPosition();
    };
    EXPECT_LT((endOf(To,
                     [&] {
                         To->SetLocalPosition({-400, 100, 0});
                     }) -
               Vector2{-400, 100})
                  .Length(),
              1e-3f);
    Engine::RectTransform& doomed = Place("Doomed", {500, 0});
    // This target never moved, so the place the mote keeps to is the one it was sent toward.
    EXPECT_LT((endOf(&doomed, [&] { world.Destroy(doomed.Owner()); }) - Vector2{500, 0}).Length(), 1e-3f);
}

TEST_F(EnergyMotesTest, TrailsDrawBeneathMotesAndOutliveTheirMoteByTheirLife) {
    Motes->TrailLife = 0.25f;
    Motes->Between(From, To, Teal, 1);
    Frames(2);
    const EnergyMotes::Mote& mote = Motes->Live()[0];
    // Taken as a pointer because the mote's entry is gone after Drain(), while the trail is still
    // examined then.
    MoteTrail* trail = mote.Trail.Get();
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->Life, 0.25f);
    EXPECT_LT(trail->Owner().SiblingIndex(), mote.Image->Owner().SiblingIndex());
    Drain();
    EXPECT_EQ(Motes->Trails(), 1);
    EXPECT_TRUE(trail->Enabled());
    EXPECT_GT(trail->Points(), 0);
    // A life of 0.25 s is 16 frames; the seventeenth takes the newest point beyond it.
    Frames(17);  // just past the newest point's life
    EXPECT_TRUE(trail->Done());
    EXPECT_FALSE(trail->Enabled());
    EXPECT_EQ(Motes->Trails(), 0);

    // Without a trail sprite motes fly bare.
    Motes->TrailSprite = nullptr;
    Motes->Between(From, To, Teal, 1);
    Frames(2);
    EXPECT_FALSE(Motes->Live()[0].Trail);
    EXPECT_EQ(Motes->Trails(), 0);
    Drain();
}

// What is drawn: a mote mid-flight shows in its tint where it flies, its trail behind it.
TEST(EnergyMotesFrame, AMoteIsDrawnInItsTintWithATrailBehind) {
    Testing::UiFrame frame;
    Engine::GameObject& layer = frame.Element("Motes", *frame.Root, {0, 0}, {1080, 1920});
    auto& motes = layer.AddComponent<EnergyMotes>();
    motes.MoteSprite = Testing::UnitSprite();
    motes.TrailSprite = Testing::UnitSprite();
    Engine::GameObject& from = frame.Element("From", *frame.Root, {0, -800}, {10, 10});
    Engine::GameObject& to = frame.Element("To", *frame.Root, {0, 800}, {10, 10});
    // Without a bow the mote flies straight up, so the spots behind and ahead of it lie directly
    // below and above.
    motes.Bow = 0;
    frame.world.Step(Testing::UiFrame::Step);
    motes.Between(&Engine::RectTransformOf(from), &Engine::RectTransformOf(to), {1, 0, 0, 1}, 1, {}, 2);
    for (int i = 0; i < 90; ++i) frame.world.Step(Testing::UiFrame::Step);
    const Engine::Image image = frame.Draw("energy_mote");
    const Vector2 at = motes.Live()[0].Image->GetRectTransform().AnchoredPosition();
    const float edge = motes.Live()[0].Image->GetRectTransform().SizeDelta().x;
    auto red = [](Engine::Rgba8 c) { return c.R > 200 && c.G < 40 && c.B < 40; };
    auto lit = [](Engine::Rgba8 c) { return c.R > 30; };
    const Vector2 centre = frame.Screen(at);
    // The edge is in canvas units and the image in pixels, hence the scale factor. The box tested
    // next is half as wide as the mote, which keeps its rim out of the count.
    const float half = edge * frame.Canvas->ScaleFactor() / 2;
    EXPECT_GT(Testing::UiFrame::Count(image, {centre.x - half / 2, centre.y - half / 2, half, half}, red),
              half * half * 0.9f);
    // The trail lies behind (below) the mote and not ahead of it.
    const Vector2 behind = frame.Screen(at - Vector2{0, edge * 1.5f});
    // One and a half edges from the centre is a full edge clear of the mote's rim, so light found
    // there comes from the trail. The looser test allows for a faded trail.
    EXPECT_GT(Testing::UiFrame::Count(image, {behind.x - 3, behind.y - 3, 6, 6}, lit), 0);
    const Vector2 ahead = frame.Screen(at + Vector2{0, edge * 1.5f});
    EXPECT_EQ(Testing::UiFrame::Count(image, {ahead.x - 3, ahead.y - 3, 6, 6}, lit), 0);
}

}  // namespace
}  // namespace Ombrel::Game
