// The director's pool road: the Blow table, the boss bar's hold through a strike, and refusals.
#include <gtest/gtest.h>

#include "core/pool_actions.h"
#include "director_fixture.h"

namespace Ombrel::Game::Testing {
namespace {

using Core::Charge;
using Core::PoolAction;
using Core::PoolOutcome;
using Core::StoneType;

// Checks what the director shows, plays and records when a pool is used. The fixture wires spy
// cues, a spy callout, a boss bar and two anchors to the director, then takes one step so that a
// session exists before a test body runs. Some tests hand made-up outcomes straight to Describe
// and look at the Blow it returns; the others go through UsePool or a vessel's callbacks and read
// the collected outcomes, the bar and the spies. The outcome is known as soon as the call returns,
// but a strike's landing needs further steps.
class DirectorPoolsTest : public DirectorTest {
  protected:
    // The member initialisers below have all run by now, so the components exist and only need
    // handing to the director. The wiring has to come before the step, because that step is the
    // director's first frame with these parts.
    DirectorPoolsTest() {
        Cues.Arm(World);
        Director.Audio = &Cues;
        Director.Callout = &Said;
        Director.Hud = Rig.Hud;
        Director.Boss = &Bar;
        Director.BossAnchor = &BossAnchor;
        Director.BoardAnchor = &BoardAnchor;
        // Keeps a copy of each outcome raised, so a test can count the accepted uses; a refused or
        // dropped use leaves the list empty.
        Director.PoolSpent.Add([this](const PoolOutcome& outcome) { Spent.push_back(outcome); });
        Step();
    }

    Engine::RectTransform& Rect(const std::string& name) {
        return World.CreateObject(name).AddComponent<Engine::RectTransform>();
    }

    SpyCues& Cues = DirectorObject.AddComponent<SpyCues>();
    SpyCallout& Said = DirectorObject.AddComponent<SpyCallout>();
    DirectorHudRig Rig{World};
    BossBar& Bar = World.CreateObject("BossBar").AddComponent<BossBar>();
    // Rect is called here while the fixture is still being built. That works because it touches
    // only World, which belongs to the base class and is already complete.
    Engine::RectTransform& BossAnchor = Rect("BossAnchor");
    Engine::RectTransform& BoardAnchor = Rect("BoardAnchor");
    std::vector<PoolOutcome> Spent;
};

// Names a target instead of pointing at it, since the table is written without the fixture's
// objects; the loop in the test turns each value into a real transform.
enum class Aim { Boss, Player, Board };

// One outcome and the whole Blow expected for it. The two tint flags are read in order, harm
// before gold, and a row with neither expects the colour passed to Describe.
struct BlowCase {
    PoolOutcome Outcome;
    std::string Word;
    std::string Cast;
    Aim Target;
    StrikeFx::Kind Kind;
    bool HarmTint;
    bool GoldTint;
    std::string Landed;
    bool Pulse;
};

// Builds an accepted, uncharged outcome. The edit runs last, so it may override anything set here.
// It is a plain function pointer, so a lambda given to it cannot capture.
PoolOutcome Plain(PoolAction action, void (*edit)(PoolOutcome&) = nullptr) {
    PoolOutcome outcome;
    outcome.Used = true;
    outcome.Action = action;
    if (edit) edit(outcome);
    return outcome;
}

// The edit runs inside Plain, before the charge is set, so it cannot change Charged or Charge. The
// action is Finisher for every charge, which means Describe has to choose a charged row by its
// charge: Shieldstorm carries the Finisher action yet expects the guard cast aimed at the player.
PoolOutcome Charged(Charge charge, void (*edit)(PoolOutcome&) = nullptr) {
    PoolOutcome outcome = Plain(PoolAction::Finisher, edit);
    outcome.Charged = true;
    outcome.Charge = charge;
    return outcome;
}

TEST_F(DirectorPoolsTest, EveryActionAndChargeIsShownByItsRowOfTheBlowTable) {
    using enum StrikeFx::Kind;
    // Many rows come in pairs, a bare outcome and the same one with a field set, to pin what that
    // field changes. Staggered replaces the word with "Break!", Warded wins over the healed
    // amount, and time is written without a needless decimal: 3000 ms gives "+3 s" and 2500 ms
    // gives "+2.5 s".
    const std::vector<BlowCase> cases = {
        {.Outcome = Plain(PoolAction::Finisher),
         .Word = "Finisher",
         .Cast = "CastMomentum",
         .Target = Aim::Boss,
         .Kind = Slash,
         .HarmTint = false,
         .GoldTint = false,
         .Landed = "StrikeSlash",
         .Pulse = false},
        {.Outcome = Plain(PoolAction::Finisher, [](PoolOutcome& o) { o.Staggered = true; }),
         .Word = "Break!",
         .Cast = "CastMomentum",
         .Target = Aim::Boss,
         .Kind = Slash,
         .HarmTint = false,
         .GoldTint = false,
         .Landed = "StrikeSlash",
         .Pulse = false},
        {.Outcome = Plain(PoolAction::Brace),
         .Word = "Braced",
         .Cast = "CastGuard",
         .Target = Aim::Player,
         .Kind = Flash,
         .HarmTint = false,
         .GoldTint = false,
         .Landed = "",
         .Pulse = false},
        {.Outcome = Plain(PoolAction::Brace, [](PoolOutcome& o) { o.Blocks = 2; }),
         .Word = "Braced \u00d72",
         .Cast = "CastGuard",
         .Target = Aim::Player,
         .Kind = Flash,
         .HarmTint = false,
         .GoldTint = false,
         .Landed = "",
         .Pulse = false},
        {.Outcome = Plain(PoolAction::Restore),
         .Word = "Restore",
         .Cast = "CastEssence",
         .Target = Aim::Player,
         .Kind = Flash,
         .HarmTint = false,
         .GoldTint = false,
         .Landed = "",
         .Pulse = false},
        {.Outcome = Plain(PoolAction::Restore, [](PoolOutcome& o) { o.Healed = 6; }),
         .Word = "Restore +6",
         .Cast = "CastEssence",
         .Target = Aim::Player,
         .Kind = Flash,
         .HarmTint = false,
         .GoldTint = false,
         .Landed = "Heal",
         .Pulse = false},
        {.Outcome = Plain(PoolAction::Restore, [](PoolOutcome& o) { o.Warded = true, o.Healed = 6; }),
         .Word = "Warded",
         .Cast = "CastEssence",
         .Target = Aim::Player,
         .Kind = Flash,
         .HarmTint = false,
         .GoldTint = false,
         .Landed = "Heal",
         .Pulse = false},
        {.Outcome = Plain(PoolAction::ManaStorm),
         .Word = "Mana Storm",
         .Cast = "CastMana",
         .Target = Aim::Boss,
         .Kind = Lightning,
         .HarmTint = false,
         .GoldTint = false,
         .Landed = "StrikeLightning",
         .Pulse = false},
        {.Outcome = Plain(PoolAction::ManaStorm,
                          [](PoolOutcome& o) {
                              // Cleansing changes two things at once: the word gains its
                              // "dispelled" ending and the board pulses, which a plain Mana Storm
                              // does not do.
                              o.Cleansed = {{1, 1}};
                          }),
         .Word = "Mana Storm  \u00b7  dispelled",
         .Cast = "CastMana",
         .Target = Aim::Boss,
         .Kind = Lightning,
         .HarmTint = false,
         .GoldTint = false,
         .Landed = "StrikeLightning",
         .Pulse = true},
        {.Outcome = Plain(PoolAction::ManaStorm, [](PoolOutcome& o) { o.Staggered = true; }),
         .Word = "Break!",
         .Cast = "CastMana",
         .Target = Aim::Boss,
         .Kind = Lightning,
         .HarmTint = false,
         .GoldTint = false,
         .Landed = "StrikeLightning",
         .Pulse = false},
        {.Outcome = Plain(PoolAction::Reweave, [](PoolOutcome& o) { o.BoughtMs = 3000; }),
         .Word = "+3 s",
         .Cast = "CastResonance",
         .Target = Aim::Board,
         .Kind = GoldSlash,
         .HarmTint = false,
         .GoldTint = true,
         .Landed = "",
         .Pulse = true},
        {.Outcome = Plain(PoolAction::Reweave, [](PoolOutcome& o) { o.BoughtMs = 2500; }),
         .Word = "+2.5 s",
         .Cast = "CastResonance",
         .Target = Aim::Board,
         .Kind = GoldSlash,
         .HarmTint = false,
         .GoldTint = true,
         .Landed = "",
         .Pulse = true},
        {.Outcome = Charged(Charge::Rampage),
         .Word = "Rampage",
         .Cast = "CastMomentum",
         .Target = Aim::Boss,
         .Kind = Slash,
         .HarmTint = false,
         .GoldTint = false,
         .Landed = "StrikeSlash",
         .Pulse = false},
        {.Outcome = Charged(Charge::Shieldstorm, [](PoolOutcome& o) { o.Blocks = 3; }),
         .Word = "Shieldstorm \u00d73",
         .Cast = "CastGuard",
         .Target = Aim::Player,
         .Kind = Flash,
         .HarmTint = false,
         .GoldTint = false,
         .Landed = "",
         .Pulse = false},
        {.Outcome = Charged(Charge::Bloodlust),
         .Word = "Bloodlust",
         .Cast = "CastEssence",
         .Target = Aim::Boss,
         .Kind = Slash,
         .HarmTint = true,
         .GoldTint = false,
         .Landed = "StrikeSlash",
         .Pulse = false},
        {.Outcome = Charged(Charge::Bloodlust, [](PoolOutcome& o) { o.Blood = 4; }),
         .Word = "Bloodlust  \u00b7  \u22124",
         .Cast = "CastEssence",
         .Target = Aim::Boss,
         .Kind = Slash,
         .HarmTint = true,
         .GoldTint = false,
         .Landed = "StrikeSlash",
         .Pulse = false},
        {.Outcome = Charged(Charge::Shock, [](PoolOutcome& o) { o.BoughtMs = 1500; }),
         .Word = "Shock  \u00b7  1.5 s",
         .Cast = "CastMana",
         .Target = Aim::Boss,
         .Kind = Lightning,
         .HarmTint = false,
         .GoldTint = false,
         .Landed = "StrikeLightning",
         .Pulse = false},
        {.Outcome = Charged(Charge::Stillness, [](PoolOutcome& o) { o.BoughtMs = 4000; }),
         .Word = "Stillness  \u00b7  4 s",
         .Cast = "CastResonance",
         .Target = Aim::Board,
         .Kind = GoldSlash,
         .HarmTint = false,
         .GoldTint = true,
         .Landed = "",
         .Pulse = true},
    };
    // The caller's own colour, which rows without a tint flag must get back unchanged.
    const Engine::Colour colour{0.1f, 0.2f, 0.3f, 1};
    for (const BlowCase& c : cases) {
        const GameDirector::Blow blow = Director.Describe(c.Outcome, colour);
        EXPECT_EQ(blow.Word, c.Word);
        // The rows share one test, so the expected word is added to each message to tell which row
        // failed. The check on the word itself needs no such help, as it prints both values.
        EXPECT_EQ(Cues.NameOf(blow.Cast), c.Cast) << c.Word;
        // The player's target is the health bar in the HUD rig, not an anchor of its own like the
        // other two.
        Engine::RectTransform* target = c.Target == Aim::Boss     ? &BossAnchor
                                        : c.Target == Aim::Player ? Rig.PlayerBar
                                                                  : &BoardAnchor;
        // Compares addresses, so another transform in the same place would not pass.
        EXPECT_EQ(blow.Target.Get(), target) << c.Word;
        EXPECT_EQ(blow.Kind, c.Kind) << c.Word;
        const Engine::Colour tint = c.HarmTint   ? Director.HarmColour
                                    : c.GoldTint ? GameDirector::Gold
                                                 : colour;
        EXPECT_EQ(blow.Tint, tint) << c.Word;
        EXPECT_EQ(Cues.NameOf(blow.Landed), c.Landed) << c.Word;
        EXPECT_EQ(blow.PulseBoard, c.Pulse) << c.Word;
    }
}

// The fill must be on the bar before Describe is called, since with no anchor the target is taken
// from there. The colour is irrelevant here and left at its default.
TEST_F(DirectorPoolsTest, WithoutAnAnchorAStrikeAimsAtTheBossBarsFill) {
    Engine::RectTransform& fill = Rect("Fill");
    Bar.BossFill = &fill;
    Director.BossAnchor = nullptr;
    EXPECT_EQ(Director.Describe(Plain(PoolAction::Finisher), {}).Target.Get(), &fill);
}

TEST_F(DirectorPoolsTest, AFinisherHoldsTheBossBarUntilItsStrikeLands) {
    // Fills the pool by hand so that the use is accepted without playing any moves.
    Director.Session()->Totals.Momentum = 30;
    // Read before the use, because the session's health drops inside UsePool; this is the value
    // the bar must go on showing.
    const int hp = Director.Session()->Encounter()->BossHp();
    Director.UsePool(StoneType::Attack);
    ASSERT_EQ(Spent.size(), 1u);
    // No step has passed since the call, so the damage is already in the session while the bar
    // still shows the old number. The hold exists to cover that gap.
    EXPECT_LT(Director.Session()->Encounter()->BossHp(), hp);
    EXPECT_TRUE(Bar.Holding());
    EXPECT_EQ(Bar.ShownBossHp, hp) << "the old health shows while the strike flies";
    EXPECT_TRUE(Said.Has("Finisher"));
    EXPECT_TRUE(Director.Ready()) << "a pool use locks nothing";
    // Gives the strike up to 120 frames, about two seconds, and stops on the frame the bar is
    // released, so the checks below see the bar just after the landing.
    for (int i = 0; i < 120 && Bar.Holding(); ++i) Step();
    EXPECT_FALSE(Bar.Holding());
    EXPECT_EQ(Bar.ShownBossHp, Director.Session()->Encounter()->BossHp());
    // One cue for the cast, one for the strike and one for the hit, each exactly once: a landing
    // handled twice would show here even though the bar looks right.
    EXPECT_EQ(Cues.Count("CastMomentum"), 1);
    EXPECT_EQ(Cues.Count("StrikeSlash"), 1);
    EXPECT_EQ(Cues.Count("AttackLanded"), 1);
}

// A brace aims at the player, so no strike flies at the boss and there is no landing to wait for.
TEST_F(DirectorPoolsTest, ABraceReleasesTheBarAtOnce) {
    Director.Session()->Totals.Guard = 30;
    Director.UsePool(StoneType::Defense);
    ASSERT_EQ(Spent.size(), 1u);
    EXPECT_FALSE(Bar.Holding());
    EXPECT_TRUE(Said.Has("Braced"));
    // A second of frames gives a wrongly queued landing time to play. Without them the zero count
    // below would prove little.
    for (int i = 0; i < 60; ++i) Step();
    EXPECT_EQ(Cues.Count("AttackLanded"), 0);
}

// No total is filled first, so the arcane pool has nothing to pay with and the use is turned down.
TEST_F(DirectorPoolsTest, ARefusedUseOnlyPlaysTheRefusal) {
    // The size is taken before the use and compared at the end: a refused use must leave no
    // command in the session's log.
    const std::size_t logged = Director.Session()->Log().Commands().size();
    Director.UsePool(StoneType::Arcane);
    EXPECT_TRUE(Spent.empty());
    EXPECT_FALSE(Bar.Holding());
    // Compares the whole list, so any other cue played beside the refusal fails the test too.
    EXPECT_EQ(Cues.Heard, std::vector<std::string>{"MoveRefused"});
    EXPECT_TRUE(Said.Heard.empty());
    EXPECT_EQ(Director.Session()->Log().Commands().size(), logged);
}

TEST_F(DirectorPoolsTest, VesselsTapAndHoldIntoThePoolRoad) {
    Director.Session()->Totals.Momentum = 30;
    // Asserted before the call below, so a vessel nobody wired ends the test with a clear failure.
    ASSERT_TRUE(static_cast<bool>(Rig.Vessels[0]->Pressed));
    Rig.Vessels[0]->Pressed();
    EXPECT_EQ(Spent.size(), 1u);
    // Holding asks for the charged use, and no charge has been earned. The count therefore stays
    // at the one outcome from the tap, and the refusal is heard once.
    Rig.Vessels[2]->Held();
    EXPECT_EQ(Spent.size(), 1u) << "no charge: refused";
    EXPECT_EQ(Cues.Count("MoveRefused"), 1);
}

TEST_F(DirectorPoolsTest, UsesAreDroppedWhilePaused) {
    // The pool is filled so that the pause is the only thing left to stop the use. The total must
    // still be 30 afterwards, so nothing is spent and then discarded.
    Director.Session()->Totals.Momentum = 30;
    Director.SetPaused(true);
    Director.UsePool(StoneType::Attack);
    EXPECT_TRUE(Spent.empty());
    EXPECT_EQ(Director.Session()->Totals.Momentum, 30);
}

}  // namespace
}  // namespace Ombrel::Game::Testing
