/*
 * Runs the board HUD and the boss bar in small worlds and checks the text, fill, colour and fade
 * they show. Each fixture builds its widgets inside a build scope, then the tests push state in
 * with calls such as SetTotals, SetWindow or Show and read the widgets back. Whatever depends on
 * time, the countdown's fade and flicker and the tell line's deadline, moves by stepping the world
 * at a fixed 1/64 s, so frame counts turn into exact times. The boss bar's cases also drive a real
 * encounter and compare its health with what the bar displays.
 */
#include "game/hud/board_hud.h"

#include <gtest/gtest.h>

#include <string>

#include "core/boss_script.h"
#include "core/encounter.h"
#include "engine/runtime/world.h"
#include "engine/ui/rect_transform.h"
#include "game/hud/boss_bar.h"
#include "tests/game/hud/boss_bar_rig.h"

namespace Ombrel::Game {
namespace {

using Core::StoneType;
// A power of two is exact in binary floating point, so step sums carry no rounding error: the fade
// of 8 per second moves exactly 0.125 a frame.
constexpr float Step = 1.0f / 64;

// The world owns the widgets; the fixture keeps plain pointers to them, good for as long as the
// world lives. Index i means the same pool in Vessels, Values and the HUD's own lists.
class BoardHudTest : public ::testing::Test {
  protected:
    BoardHudTest() {
        world.GetTime().SetCaptureStep(Step);
        // Open until the constructor ends, so that the HUD can be added first and have its slots
        // filled afterwards, before it starts to run.
        Engine::World::BuildScope scope(world);
        Engine::GameObject& root = world.CreateObject("Hud");
        root.AddComponent<Engine::RectTransform>();
        for (int i = 0; i < 5; ++i) {
            Engine::GameObject& vessel = root.CreateChild("Vessel");
            vessel.AddComponent<Engine::RectTransform>();
            Vessels[i] = &vessel.AddComponent<PoolVessel>();
            Values[i] = &Label(root, "Value");
        }
        Engine::GameObject& timer = root.CreateChild("Timer");
        timer.AddComponent<Engine::RectTransform>();
        // The group sits on the label's parent. Fading therefore goes through Group->Alpha, while
        // the label's own colour alpha is left free for the flicker.
        Group = &timer.AddComponent<Engine::CanvasGroup>();
        Timer = &Label(timer, "Countdown");
        // Differs from the flicker's colour, so a test can tell whether the HUD puts this one
        // back.
        Timer->Colour = {0.9f, 0.95f, 1, 1};
        Hud = &root.AddComponent<BoardHud>();
        for (int i = 0; i < 5; ++i) {
            Hud->PoolVessels.push_back(Vessels[i]);
            Hud->PoolValues.push_back(Values[i]);
        }
        Hud->DamageValue = &Label(root, "Damage");
        Hud->WeaveValue = &Label(root, "Weaves");
        Hud->DamageLabel = &Label(root, "Word");
        Hud->TimerText = Timer;
        Hud->TimerGroup = Group;
    }
    static Engine::Label& Label(Engine::GameObject& parent, const std::string& name) {
        Engine::GameObject& object = parent.CreateChild(name);
        object.AddComponent<Engine::RectTransform>();
        return object.AddComponent<Engine::Label>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(Step);
    }
    // A window shown for one frame, as the director does each frame.
    void Window(int remainingMs, int windowMs) {
        // The step comes first because the fade moves by the frame's time: each call to this
        // helper is worth one 1/64 s frame of fading.
        world.Step(Step);
        Hud->SetWindow(remainingMs, windowMs);
    }

    Engine::World world;
    PoolVessel* Vessels[5] = {};
    Engine::Label* Values[5] = {};
    Engine::Label* Timer = nullptr;
    Engine::CanvasGroup* Group = nullptr;
    BoardHud* Hud = nullptr;
};

TEST_F(BoardHudTest, TotalsReachEveryVesselWithItsCostCapacityAndCharge) {
    Core::Ruleset rules;
    rules.PoolCapacityExtra[2] = 10;  // Vitality holds 40
    rules.Charges[2] = Core::Charge::Bloodlust;
    Hud->Configure(&rules);
    EXPECT_EQ(Hud->CapacityOf(StoneType::Vitality), 40);
    EXPECT_TRUE(Hud->ChargeOf(StoneType::Vitality));
    EXPECT_FALSE(Hud->ChargeOf(StoneType::Attack));

    // The five pools take these in list order, Momentum at index 0 to Resonance at index 4. Levels
    // are the total over that pool's capacity: 3 of the usual 30 gives 0.1, while 40 needs the
    // raised capacity of 40 to come out as exactly 1. Resonance is just as full but has no charge
    // configured, so it must not arm.
    Core::PayoutTotals totals;
    totals.Momentum = 3;
    totals.Guard = 12;
    totals.Essence = 40;
    totals.Mana = 0;
    totals.Resonance = 30;
    totals.Damage = 517;
    Hud->SetTotals(totals, 7);
    const struct {
        const char* Text;
        float Level;
        PoolVessel::State Look;
        bool Charge;
    } want[] = {
        {"3", 0.1f, PoolVessel::State::Charging, false},
        {"12", 0.4f, PoolVessel::State::Ready, false},  // the cost of 12 is met
        {"40", 1, PoolVessel::State::Ready, true},      // full at its own capacity of 40
        {"0", 0, PoolVessel::State::Idle, false},
        {"30", 1, PoolVessel::State::Ready, false},
    };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Values[i]->Text, want[i].Text) << i;
        EXPECT_NEAR(Vessels[i]->Level, want[i].Level, 1e-6f) << i;
        EXPECT_EQ(Vessels[i]->Showing, want[i].Look) << i;
        EXPECT_EQ(Vessels[i]->ChargeArmed, want[i].Charge) << i;
    }
    EXPECT_EQ(Hud->DamageValue->Text, "517");
    EXPECT_EQ(Hud->WeaveValue->Text, "7");
    // A spend whose strike has not landed shows the damage from before it.
    Hud->SetTotals(totals, 7, 480);
    EXPECT_EQ(Hud->DamageValue->Text, "480");
    Hud->SetScored(true);
    EXPECT_EQ(Hud->DamageLabel->Text, "SCORE");
    Hud->SetScored(false);
    EXPECT_EQ(Hud->DamageLabel->Text, "DAMAGE");
}

TEST_F(BoardHudTest, ShortOrMissingEntriesFallBackAndConfigureMendsThem) {
    // Each list fails in its own way. Costs hold only Attack, so Defense gets the default 12;
    // capacities are empty, so Rune gets the shared PoolCapacity; charges stop after Defense, so
    // Vitality counts as having none.
    Hud->ActionCosts = {5};
    Hud->PoolCapacities.clear();
    Hud->Charges = {true, true};
    Hud->PoolCapacity = 24;
    EXPECT_EQ(Hud->CostOf(StoneType::Attack), 5);
    EXPECT_EQ(Hud->CostOf(StoneType::Defense), 12);
    EXPECT_EQ(Hud->CapacityOf(StoneType::Rune), 24);
    EXPECT_TRUE(Hud->ChargeOf(StoneType::Defense));
    EXPECT_FALSE(Hud->ChargeOf(StoneType::Vitality));
    Hud->Configure(nullptr);  // ignored
    EXPECT_EQ(Hud->PoolCapacity, 24);
    Core::Ruleset rules;
    // A default ruleset overwrites the short lists with five entries each, which also clears the
    // charge set by hand on Defense.
    Hud->Configure(&rules);
    EXPECT_EQ(Hud->ActionCosts.size(), 5u);
    EXPECT_EQ(Hud->PoolCapacities.size(), 5u);
    EXPECT_EQ(Hud->Charges.size(), 5u);
    EXPECT_FALSE(Hud->ChargeOf(StoneType::Defense));
    // Missing slots are skipped.
    Hud->PoolVessels.resize(2);
    Hud->PoolValues[1] = nullptr;
    // Two vessels now face five pools, and slot 1 has no label. The first label is still written;
    // the second remains in the scene with its text untouched, since the HUD no longer points to
    // it.
    Hud->SetTotals({}, 0);
    EXPECT_EQ(Values[0]->Text, "0");
    EXPECT_EQ(Values[1]->Text, "");
}

TEST_F(BoardHudTest, CountdownReadsHundredthsFromWholeMilliseconds) {
    // Halves round up: 1005 ms must read 1.01. Dividing to 1.005 and printing two decimals would
    // give 1.00, as the nearest binary value lies just below 1.005. Negative time reads as zero.
    const struct {
        int Ms;
        const char* Text;
    } cases[] = {
        {640, "0.64"}, {1000, "1.00"}, {1005, "1.01"}, {1004, "1.00"}, {1995, "2.00"},
        {9, "0.01"},   {4, "0.00"},    {0, "0.00"},    {-30, "0.00"},  {12345, "12.35"},
    };
    for (const auto& c : cases) EXPECT_EQ(BoardHud::Seconds(c.Ms), c.Text) << c.Ms;
}

TEST_F(BoardHudTest, CountdownShowsFlickersNearTheEndAndFadesThroughItsGroup) {
    Group->Alpha = 0;
    Window(1000, 2000);
    EXPECT_EQ(Hud->TimerShowing(), "1.00");
    EXPECT_FALSE(Hud->Flickering);
    EXPECT_NEAR(Group->Alpha, 8 * Step, 1e-5f) << "fades in at 8 per second";
    EXPECT_EQ(Timer->Colour, (Engine::Colour{0.9f, 0.95f, 1, 1})) << "the timer's own colour";
    EXPECT_EQ(Timer->GetTransform().LocalScale(), (Engine::Vector2{1, 1}));

    bool bright = false, dim = false;
    // Sixty frames are nearly a second, long enough to meet both looks. They also let the fade
    // finish, which needs only seven more frames from 0.125.
    for (int i = 0; i < 60; ++i) {
        Window(640, 2000);
        EXPECT_TRUE(Hud->Flickering);
        const Engine::Colour c = Timer->Colour;
        EXPECT_NEAR(c.r, 1, 1e-6f);
        EXPECT_NEAR(c.g, 0.28f, 1e-6f);
        const float scale = Timer->GetTransform().LocalScale().x;
        // Exact comparison is intended: the flicker switches between two fixed looks, and a blend
        // of them would be a failure.
        if (c.a == 1 && scale == 1.18f)
            bright = true;
        else if (c.a == 0.25f && scale == 0.94f)
            dim = true;
        else
            ADD_FAILURE() << "a flicker look between the two: alpha " << c.a << ", scale " << scale;
    }
    EXPECT_TRUE(bright && dim) << "the flicker shows both looks";
    EXPECT_EQ(Hud->TimerShowing(), "0.64");
    EXPECT_NEAR(Group->Alpha, 1, 1e-6f);

    Window(0, 2000);
    EXPECT_EQ(Hud->TimerShowing(), "0.00");
    EXPECT_FALSE(Hud->Flickering);
    EXPECT_EQ(Timer->Colour, (Engine::Colour{0.9f, 0.95f, 1, 1}));
    EXPECT_NEAR(Group->Alpha, 1 - 8 * Step, 1e-5f);
    // From 0.875 the fade needs seven frames, and the rest check that alpha stops at 0. The 500 ms
    // must not reach the text, which keeps its last reading while fading out.
    for (int i = 0; i < 20; ++i) Window(500, 0);  // no window length is no window either
    EXPECT_EQ(Group->Alpha, 0);
    EXPECT_EQ(Hud->TimerShowing(), "0.00");
}

class BossBarTest : public ::testing::Test {
  protected:
    BossBarTest() {
        world.GetTime().SetCaptureStep(Step);
        Engine::World::BuildScope scope(world);
        Bar = &Testing::BuildBossBar(world);
        // Written while the scope is still open, so the bar wakes after it and has something to
        // clear.
        Bar->Tell->Text = "left over from the scene";
    }
    static Core::BossScript Script(bool endless) {
        Core::BossScript script;
        script.Name = "The Reader";
        script.MaxHp = 120;
        script.PlayerMaxHp = 30;
        script.Endless = endless;
        return script;
    }
    float Width(const Engine::Ref<Engine::RectTransform>& fill) const { return fill->Size().x; }

    Engine::World world;
    BossBar* Bar = nullptr;
};

TEST_F(BossBarTest, ShowsNameHealthWavesPlayerAndBlocks) {
    EXPECT_EQ(Bar->Tell->Text, "") << "the tell is emptied when the bar wakes";
    Core::Encounter fight(Script(true), 1, 0);
    // Each 120 empties one wave's full health, so the fight stands in wave 4, and the next hit of
    // 75 leaves 45.
    for (int wave = 0; wave < 3; ++wave) fight.HitBoss(120, 0, nullptr);
    fight.HitBoss(75, 0, nullptr);
    fight.HitPlayer(6, 0, nullptr);
    Bar->Bind(&fight);
    EXPECT_EQ(Bar->BossName->Text, "THE READER");
    EXPECT_EQ(Bar->BossValue->Text, "WAVE 4  \xC2\xB7  45 / 120");
    EXPECT_EQ(Bar->PlayerValue->Text, "24 / 30");
    EXPECT_EQ(Bar->ShownBossHp, 45);
    EXPECT_NEAR(Width(Bar->BossFill), 800 * 45 / 120.0f, 1e-3f);
    EXPECT_NEAR(Width(Bar->PlayerFill), 400 * 24 / 30.0f, 1e-3f);
    EXPECT_NEAR(Bar->BossFill->Size().y, 30, 1e-6f) << "the height is kept";

    // A single block shows no count. The literals are split after the multiplication sign because
    // a hex escape takes in every hex digit that follows, so a joined "\x972" would be read as one
    // oversized escape.
    const struct {
        int Blocks;
        const char* Text;
    } blocks[] = {{0, ""},
                  {1, "BLOCK"},
                  {2,
                   "BLOCK \xC3\x97"
                   "2"},
                  {12,
                   "BLOCK \xC3\x97"
                   "12"}};
    for (const auto& b : blocks) {
        Core::Encounter plain(Script(false), 1, 0);
        if (b.Blocks > 0) plain.ArmBlocks(b.Blocks, false);
        Bar->Show(&plain);
        EXPECT_EQ(Bar->Blocks->Text, b.Text) << b.Blocks;
        EXPECT_EQ(Bar->BossValue->Text, "120 / 120");
    }
    Bar->Bind(nullptr);
    EXPECT_EQ(Bar->BossName->Text, "");
    EXPECT_EQ(Bar->BossValue->Text, "120 / 120") << "no encounter shows nothing new";
}

// A maximum of zero gives no ratio to draw, so the fills must keep the widths they were built
// with, 800 and 400, instead of dividing by it.
TEST_F(BossBarTest, NoMaximumLeavesTheFillsAsTheyAre) {
    Core::BossScript script = Script(false);
    script.MaxHp = 0;
    script.PlayerMaxHp = 0;
    Core::Encounter fight(script, 1, 0);
    Bar->Show(&fight);
    EXPECT_EQ(Width(Bar->BossFill), 800);
    EXPECT_EQ(Width(Bar->PlayerFill), 400);
}

// Holds are counted. The two real ones need two releases, which also proves that the null hold was
// not counted. Meanwhile the fight moves on: 130 damage ends wave 1 and carries 10 into wave 2,
// leaving the 110 that appears only at the last release.
TEST_F(BossBarTest, HoldsFreezeTheBossHealthUntilTheLastRelease) {
    Core::Encounter fight(Script(true), 1, 0);
    Bar->Bind(&fight);
    Bar->Hold(&fight);
    Bar->Hold(nullptr);              // ignored: pairs with nothing
    fight.HitBoss(130, 0, nullptr);  // breaks a wave, 10 over
    Bar->Hold(&fight);               // nested: keeps the first capture
    fight.HitPlayer(3, 0, nullptr);
    Bar->Show(&fight);
    EXPECT_TRUE(Bar->Holding());
    EXPECT_EQ(Bar->ShownBossHp, 120);
    EXPECT_EQ(Bar->BossValue->Text, "WAVE 1  \xC2\xB7  120 / 120");
    EXPECT_EQ(Bar->PlayerValue->Text, "27 / 30") << "the player's health stays live";
    Bar->Release(&fight);
    EXPECT_TRUE(Bar->Holding());
    EXPECT_EQ(Bar->ShownBossHp, 120);
    Bar->Release(&fight);
    EXPECT_FALSE(Bar->Holding());
    EXPECT_EQ(Bar->ShownBossHp, 110);
    EXPECT_EQ(Bar->BossValue->Text, "WAVE 2  \xC2\xB7  110 / 120");
    Bar->Release(&fight);  // an extra release stays at no holds
    EXPECT_FALSE(Bar->Holding());
    // Had the extra release taken the count below zero, this hold would only bring it back to zero
    // and freeze nothing.
    Bar->Hold(&fight);
    EXPECT_TRUE(Bar->Holding());
}

TEST_F(BossBarTest, TheTellLineStaysItsTimeThenEmpties) {
    Bar->Say("I read every thread you weave.");
    EXPECT_EQ(Bar->Tell->Text, "I read every thread you weave.");
    world.Step(Step);
    Bar->Say("");  // changes neither the line nor its deadline
    // 2.4 s is 153.6 steps, cut to 153. With the step already made, the loop reaches 152 steps, or
    // 2.375 s, and the line still shows. Two more make 154 steps, or 2.406 s, just past the
    // deadline. Had the empty Say restarted the time one step late, the line would still be there.
    const int frames = static_cast<int>(2.4f / Step);
    for (int i = 1; i < frames - 1; ++i) world.Step(Step);
    EXPECT_EQ(Bar->Tell->Text, "I read every thread you weave.");
    world.Step(Step);
    world.Step(Step);
    EXPECT_EQ(Bar->Tell->Text, "");
}

}  // namespace
}  // namespace Ombrel::Game
