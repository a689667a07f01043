/*
 * Drives one vessel through fixed frames of 1/64 s and checks its look, motes, callbacks and drain
 * gauge. The fixture wires plain images and sprites to the vessel and counts each callback; tests
 * feed it with Set, call the pointer handlers directly and let Frames pass the time. The counters
 * and live motes carry over within a test, so tests reset or wait them out before counting again.
 * The last test renders a real frame and looks at its pixels.
 */
#include "game/hud/pool_vessel.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/world.h"
#include "engine/ui/rect_transform.h"
#include "game/hud/energy_motes.h"
#include "tests/game/board/board_fixture.h"
#include "tests/game/ui_frame.h"

namespace Ombrel::Game {
namespace {

using State = PoolVessel::State;
// A power of two, so sums of frames are exact and 64 frames make one second.
constexpr float Step = 1.0f / 64;

class PoolVesselTest : public ::testing::Test {
  protected:
    PoolVesselTest() {
        // The same value that Frames passes to world.Step, so both agree on the length of a frame.
        world.GetTime().SetCaptureStep(Step);
        Engine::World::BuildScope scope(world);
        Engine::GameObject& object = world.CreateObject("Vessel");
        object.AddComponent<Engine::RectTransform>().SetSizeDelta({200, 200});
        Engine::GameObject& plate = object.CreateChild("Plate");
        plate.AddComponent<Engine::RectTransform>().SetSizeDelta({174, 174});
        Plate = &plate.AddComponent<Engine::UiImage>();
        Engine::GameObject& fill = object.CreateChild("Fill");
        Fill = &fill.AddComponent<Engine::UiImage>();
        Fill->Type = Engine::ImageType::Filled;
        Vessel = &object.AddComponent<PoolVessel>();
        Vessel->Plate = Plate;
        Vessel->Fill = Fill;
        Vessel->MoteSprite = Testing::UnitSprite("mote");
        Vessel->IdlePlate = Testing::UnitSprite("idle");
        Vessel->ChargingPlate = Testing::UnitSprite("charging");
        Vessel->ReadyPlate = Testing::UnitSprite("ready");
        Vessel->Accent = {0.2f, 0.6f, 1, 1};
        Vessel->FillAlpha = 0.8f;
        // The callbacks count into the fixture's members, so a test can set a counter to 0 halfway
        // and count only what follows.
        Vessel->Pressed = [&] { ++pressed; };
        Vessel->Held = [&] { ++held; };
        Vessel->Ignited = [&] { ++ignited; };
        Vessel->HoldBegan = [&] { ++holdBegan; };
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(Step);
    }
    // A press held for `frames` frames, then lifted over the vessel (up, then the click).
    void Press(int frames) {
        // The click is sent even after a full hold, as the finger is still over the vessel. It is
        // the vessel that must not count that click as a tap.
        Vessel->OnPointerDown({});
        Frames(frames);
        Vessel->OnPointerUp({});
        Vessel->OnPointerClick({});
    }
    // Counts the motes flagged as gathering, whereas Vessel->Gathering() tells whether a gather is
    // running.
    int Gathering() const {
        return static_cast<int>(
            std::ranges::count_if(Vessel->Motes(), [](const auto& m) { return m.Gathering; }));
    }

    Engine::World world;
    PoolVessel* Vessel = nullptr;
    Engine::UiImage* Plate = nullptr;
    Engine::UiImage* Fill = nullptr;
    int pressed = 0, held = 0, ignited = 0, holdBegan = 0;
};

TEST_F(PoolVesselTest, SetShowsTheLevelAndLookAndIgnitesOnceOnReachingTheCost) {
    struct Case {
        // Level is the value over the capacity, kept within 0 to 1: 45 of 30 gives 1, and -4 gives
        // 0. A value of at least the cost looks ready even when the cost is 0, an empty pool looks
        // idle, and a capacity of 0 with something in the pool shows as full.
        int Value, Cost, Capacity;
        State Look;
        float Level;
    } cases[] = {
        {.Value = 0, .Cost = 12, .Capacity = 30, .Look = State::Idle, .Level = 0},
        {.Value = -4, .Cost = 12, .Capacity = 30, .Look = State::Idle, .Level = 0},
        {.Value = 11, .Cost = 12, .Capacity = 30, .Look = State::Charging, .Level = 11 / 30.0f},
        {.Value = 12, .Cost = 12, .Capacity = 30, .Look = State::Ready, .Level = 0.4f},
        {.Value = 45, .Cost = 12, .Capacity = 30, .Look = State::Ready, .Level = 1},
        {.Value = 1, .Cost = 0, .Capacity = 30, .Look = State::Ready, .Level = 1 / 30.0f},
        {.Value = 1, .Cost = 12, .Capacity = 1, .Look = State::Charging, .Level = 1},
        {.Value = 3, .Cost = 2, .Capacity = 0, .Look = State::Ready, .Level = 1},
    };
    for (const Case& c : cases) {
        Vessel->Set(c.Value, c.Cost, c.Capacity, false);
        EXPECT_EQ(Vessel->Showing, c.Look) << c.Value << "/" << c.Cost << "/" << c.Capacity;
        EXPECT_NEAR(Vessel->Level, c.Level, 1e-6) << c.Value << "/" << c.Cost << "/" << c.Capacity;
        EXPECT_EQ(Fill->FillAmount, Vessel->Level);
    }
    // The fill takes its colour from the accent but its alpha from FillAlpha.
    EXPECT_EQ(Fill->Colour.a, 0.8f);
    EXPECT_EQ(Fill->Colour.b, 1);

    // One short of the cost, so the vessel leaves the ready look and the next Set can ignite it.
    // The table above ignited it too, hence the counter's reset.
    Vessel->Set(11, 12, 30, false);
    ignited = 0;
    // No frame has run, so bursts from the table are still alive; only the difference from this
    // count matters.
    const int motes = Vessel->LiveMotes();
    EXPECT_EQ(Plate->Sprite, Vessel->ChargingPlate);
    Vessel->Set(12, 12, 30, false);
    EXPECT_EQ(ignited, 1);
    EXPECT_EQ(Vessel->LiveMotes(), motes + 34) << "one burst";
    EXPECT_EQ(Plate->Sprite, Vessel->ReadyPlate);
    // Same value again: the vessel is ready already, so there is neither a second ignition nor a
    // second burst.
    Vessel->Set(12, 12, 30, false);
    EXPECT_EQ(ignited, 1);
    EXPECT_EQ(Vessel->LiveMotes(), motes + 34);
}

TEST_F(PoolVesselTest, ATriggeredLookHoldsForItsTimeThenTheNextSetShowsThePool) {
    Vessel->Set(30, 12, 30, false);
    // The Set above ignited the vessel, which is not what this test counts.
    ignited = 0;
    Vessel->Trigger();
    EXPECT_EQ(Vessel->Showing, State::Triggered);
    EXPECT_EQ(Plate->Sprite, Vessel->ReadyPlate) << "no triggered plate: the ready one";
    Frames(50);  // 0.78 s
    // Within the triggered time a Set changes neither the look nor the ignition count, though the
    // pool is full.
    Vessel->Set(30, 12, 30, false);
    EXPECT_EQ(Vessel->Showing, State::Triggered);
    EXPECT_EQ(ignited, 0);
    Frames(8);  // 0.91 s
    EXPECT_EQ(Vessel->Showing, State::Triggered) << "only a Set ends it";
    Vessel->Set(30, 12, 30, false);
    EXPECT_EQ(Vessel->Showing, State::Ready);
    // Coming back from the triggered look to ready counts as reaching the cost anew, so it ignites
    // again.
    EXPECT_EQ(ignited, 1);
}

TEST_F(PoolVesselTest, TapsAndHoldsRaiseTheRightUse) {
    // A hold takes 0.7 s: 45 frames are 0.703 s and complete it, while 19 frames are 0.297 s and
    // end as a tap. It needs the charge flag and more than a payable cost: 15 of 30 covers the
    // cost of 12, yet begins no hold.
    struct Case {
        std::string Name;
        int Value;
        bool Charge;
        int Frames;
        int Pressed, Held, HoldBegan;
    } cases[] = {
        {.Name = "tap", .Value = 30, .Charge = true, .Frames = 2, .Pressed = 1, .Held = 0, .HoldBegan = 1},
        {.Name = "a full hold of an armed vessel",
         .Value = 30,
         .Charge = true,
         .Frames = 45,
         .Pressed = 0,
         .Held = 1,
         .HoldBegan = 1},
        {.Name = "an early release",
         .Value = 30,
         .Charge = true,
         .Frames = 19,
         .Pressed = 1,
         .Held = 0,
         .HoldBegan = 1},
        {.Name = "a long press on a half vessel",
         .Value = 15,
         .Charge = true,
         .Frames = 128,
         .Pressed = 1,
         .Held = 0,
         .HoldBegan = 0},
        {.Name = "a long press on an unarmed vessel",
         .Value = 30,
         .Charge = false,
         .Frames = 128,
         .Pressed = 1,
         .Held = 0,
         .HoldBegan = 0},
    };
    for (const Case& c : cases) {
        // Reset for each case, as one vessel goes through the whole table.
        pressed = held = holdBegan = 0;
        Vessel->Set(c.Value, 12, 30, c.Charge);
        Press(c.Frames);
        EXPECT_EQ(pressed, c.Pressed) << c.Name;
        EXPECT_EQ(held, c.Held) << c.Name;
        EXPECT_EQ(holdBegan, c.HoldBegan) << c.Name;
        // 1.25 s of rest, so motes and press effects of one case don't run into the next.
        Frames(80);
    }
}

TEST_F(PoolVesselTest, AHoldGathersMotesAndAnEarlyReleaseUndoesItWithoutABurst) {
    Vessel->Set(30, 12, 30, true);
    Frames(80);  // the ignite burst is over
    Vessel->OnPointerDown({});
    Frames(1);
    EXPECT_EQ(holdBegan, 1);
    EXPECT_TRUE(Vessel->Gathering());
    // At least, not exactly: a gather adds 28 motes and also takes over those alive, such as
    // flames of the ready vessel.
    EXPECT_GE(Gathering(), 28);
    // Holding is the share of the 0.7 s already held, so one frame gives about 0.022.
    EXPECT_NEAR(Vessel->Holding(), Step / 0.7f, 1e-5);
    Frames(18);  // 0.3 s
    Vessel->OnPointerUp({});
    EXPECT_EQ(Vessel->LiveMotes(), 0) << "gathering motes gone, no burst";
    EXPECT_FALSE(Vessel->Gathering());
    Vessel->OnPointerClick({});
    EXPECT_EQ(pressed, 1);

    // A finger sliding off mid-hold ends the press the same way; its later lift does nothing more.
    Vessel->OnPointerDown({});
    Frames(5);
    // No click follows this exit, so nothing here may count as a tap; the checks below are that
    // the motes and the hold's progress are gone.
    Vessel->OnPointerExit({});
    Vessel->OnPointerUp({});
    EXPECT_EQ(Gathering(), 0);
    EXPECT_EQ(Vessel->Holding(), 0);
}

TEST_F(PoolVesselTest, ReleaseEndsAGatherInABurstAndAGatherTakesOverTheMotesAlive) {
    Vessel->Set(30, 12, 30, false);
    Frames(4);
    // What is left of the ignite burst after four frames; the test means nothing without some.
    const int alive = Vessel->LiveMotes();
    ASSERT_GT(alive, 0);
    Vessel->Gather(0.01f);
    // The old motes are turned into gathering ones, not replaced, and start again at age 0 with
    // the gather's life.
    EXPECT_EQ(Vessel->LiveMotes(), alive + 28);
    EXPECT_EQ(Gathering(), alive + 28);
    for (const auto& mote : Vessel->Motes()) {
        EXPECT_EQ(mote.Age, 0);
        EXPECT_LE(mote.Life, 0.05f + 1e-6f) << "gather time raised to 0.05 s";
    }
    Vessel->Release();
    EXPECT_FALSE(Vessel->Gathering());
    EXPECT_EQ(Gathering(), 0);
    // The burst's 34 alone: every gathering mote is gone, the ones taken over included.
    EXPECT_EQ(Vessel->LiveMotes(), 34);
    for (const auto& mote : Vessel->Motes()) EXPECT_GT(mote.Velocity.Length(), 0);

    // Without a mote sprite nothing is made at all.
    Vessel->MoteSprite = nullptr;
    // Lets the motes of the last burst die, so the zero at the end speaks only for what is asked
    // for from here on.
    Frames(80);
    // Dropping to 0 first makes the next Set reach the cost afresh, which would otherwise bring a
    // burst.
    Vessel->Set(0, 12, 30, false);
    Vessel->Set(30, 12, 30, false);
    Vessel->Gather(0.5f);
    Frames(10);
    Vessel->Release();
    EXPECT_EQ(Vessel->LiveMotes(), 0);
}

TEST_F(PoolVesselTest, AReadyVesselBreathesAndFlamesAtARateFreeOfTheFrameRate) {
    // Without the ignite burst, the motes counted below are the flame's alone.
    Vessel->BurstMotes = 0;
    Vessel->Set(30, 12, 30, false);
    // 32 frames are 0.5 s, well past the climb.
    Frames(32);  // presence climbs to 1 over 0.35 s
    EXPECT_FLOAT_EQ(Vessel->Presence(), 1);
    EXPECT_EQ(Vessel->Escalation(), 0) << "not armed";
    Frames(16);  // 0.25 s at 64 a second: 16 more, none yet expired (lives of 0.64 s and up)
    // Counted by age, as older motes may expire meanwhile.
    const auto young =
        std::ranges::count_if(Vessel->Motes(), [](const auto& m) { return m.Age <= 16 * Step + 1e-6f; });
    EXPECT_EQ(young, 16);
    for (const auto& mote : Vessel->Motes()) {
        EXPECT_GE(mote.From.y, 0) << "flames rise from the upper half";
        EXPECT_GT(mote.Image->GetRectTransform().SizeDelta().y, mote.Image->GetRectTransform().SizeDelta().x);
    }
    const float scale = Plate->GetTransform().LocalScale().x;
    // The breathing stays between 1 and 1.085, so a scale above 1.1 further down can only come
    // from the bump.
    EXPECT_GE(scale, 1);
    EXPECT_LE(scale, 1.085f + 1e-5f);

    Vessel->Receive(Core::StoneType::Arcane);
    Frames(1);
    EXPECT_GT(Plate->GetTransform().LocalScale().x, 1.1f) << "the bump of a landing mote";

    // 5 is below the cost of 12, so the flame gets no new motes; 120 frames (1.875 s) let the last
    // ones die and the presence fall to 0.
    Vessel->Set(5, 12, 30, false);
    Frames(120);
    EXPECT_EQ(Vessel->LiveMotes(), 0) << "charging: the flame dies out";
    EXPECT_EQ(Vessel->Presence(), 0);
    EXPECT_FLOAT_EQ(Plate->GetTransform().LocalScale().x, 1);
}

TEST_F(PoolVesselTest, TheDrainGaugeFollowsOnlyAShownDrain) {
    Engine::GameObject& mark = Vessel->Owner().CreateChild("Drain");
    Engine::UiImage& image = mark.AddComponent<Engine::UiImage>();
    // Starts hidden, so the checks show that it is ShowDrain with a sprite that reveals it.
    image.SetEnabled(false);
    Vessel->DrainMark = &image;

    // No drain is shown yet, so the amount is dropped and not kept for later.
    Vessel->SetDrain(0.4f);
    EXPECT_FALSE(Vessel->Draining);
    EXPECT_EQ(Vessel->DrainLeft, 0);
    Vessel->ShowDrain(nullptr);
    EXPECT_TRUE(Vessel->Draining);
    EXPECT_FALSE(image.Enabled()) << "a mark without a sprite stays hidden";
    const auto rune = Testing::UnitSprite("rune");
    Vessel->ShowDrain(rune);
    EXPECT_TRUE(image.Enabled());
    EXPECT_EQ(image.Sprite, rune);
    // Amounts above 1 are cut to 1.
    Vessel->SetDrain(1.7f);
    EXPECT_EQ(Vessel->DrainLeft, 1);
    Vessel->SetDrain(0.25f);
    EXPECT_EQ(image.FillAmount, 0.25f);
    // The mark is animated by the frames, so only the lower bounds of its alpha and scale are
    // checked.
    Frames(3);
    EXPECT_GE(image.Colour.a, 0.7f);
    EXPECT_GE(mark.GetTransform().LocalScale().x, 1);
    Vessel->ClearDrain();
    EXPECT_FALSE(Vessel->Draining);
    EXPECT_EQ(Vessel->DrainLeft, 0);
    EXPECT_FALSE(image.Enabled());
}

TEST_F(PoolVesselTest, EnergyMotesSentToTheVesselBumpIt) {
    Engine::GameObject& layer = world.CreateObject("Motes");
    layer.AddComponent<Engine::RectTransform>().SetSizeDelta({1080, 1920});
    auto& motes = layer.AddComponent<EnergyMotes>();
    motes.MoteSprite = Testing::UnitSprite();
    motes.ToVessel({}, nullptr, Core::StoneType::Defense, {1, 1, 1, 1}, 2);
    // Without a vessel to fly to, no mote is sent.
    EXPECT_EQ(motes.InFlight(), 0);
    motes.ToVessel({}, Vessel, Core::StoneType::Defense, {1, 1, 1, 1}, 2);
    // One second, enough for the flight to end.
    Frames(64);
    EXPECT_EQ(motes.Arrived, 1);
    Frames(1);  // the vessel's frame after the landing
    EXPECT_GT(Plate->GetTransform().LocalScale().x, 1.1f);
}

// What is drawn: the fill in the vessel's accent up to its level, the flame above a ready vessel.
TEST(PoolVesselFrame, TheFillShowsTheLevelInTheAccent) {
    Testing::UiFrame frame;
    Engine::GameObject& object = frame.Element("Vessel", *frame.Root, {0, 0}, {400, 400});
    Engine::GameObject& fillObject = frame.Element("Fill", object, {0, 0}, {400, 400});
    auto& fill = fillObject.AddComponent<Engine::UiImage>();
    fill.Type = Engine::ImageType::Filled;
    fill.FillMethod = Engine::FillMethod::Vertical;
    // Gets neither plate nor mote sprite, so this also runs a vessel with only its fill.
    auto& vessel = object.AddComponent<PoolVessel>();
    vessel.Fill = &fill;
    vessel.Accent = {0, 1, 0, 1};
    // 10 of 40 is a quarter: in a fill 400 tall that is y -200 to -100, so the probe at -150 is
    // inside and the one at 150 outside. The cost of 40 keeps the vessel from being ready, so no
    // flame gets in the way.
    vessel.Set(10, 40, 40, false);
    const Engine::Image image = frame.Draw("pool_vessel_fill");
    auto green = [](Engine::Rgba8 c) { return c.G > 200 && c.R < 40; };
    const Engine::Vector2 low = frame.Screen({0, -150}), high = frame.Screen({0, 150});
    EXPECT_TRUE(green(Testing::UiFrame::At(image, low))) << "a quarter full shows at the bottom";
    EXPECT_FALSE(green(Testing::UiFrame::At(image, high)));
}

}  // namespace
}  // namespace Ombrel::Game
