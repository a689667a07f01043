/*
 * Checks how a BoardSession spends its stone pools, plainly or through a charge, and how it
 * changes stage and scores a run. The pool and charge tests write the totals directly, call
 * UsePool at a chosen tick, then compare the returned PoolOutcome with what the session itself now
 * holds: totals, board clocks, encounter and command log. Filling pools by hand keeps matching out
 * of the sums, so an expected number follows from the amount spent and the rules. An encounter or
 * affliction has to be set up before the call meant to act on it. The stage and score tests start
 * from a seed instead, because there the dealt board or the stage number matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/board_generator.h"
#include "core/board_session.h"
#include "core/board_text.h"
#include "core/hint_finder.h"
#include "tests/core/fixtures.h"

namespace Ombrel::Core {
namespace {

using Testing::Afflict;

// (2,1) -> (2,0) makes a row of five Attack stones: a tier-1 special, or tier 2 under Rampage.
constexpr const char* FiveInARow = R"(A A S A A V
S V A M R S
V M R S M A
M R V M R V)";

// Gives each caller the same board and seed with empty pools, so two sessions differ only by the
// rules passed in and what the test does next.
BoardSession Session(Ruleset rules = Ruleset()) {
    return BoardSession::StartWith(BoardText::Parse(FiveInARow), 11, std::move(rules));
}

// A boss whose one step, a threat, lands at 5000 and is told at 4100.
BossScript OneThreat() {
    BossScript script;
    script.MaxHp = 1000;
    BossStep step;
    step.DelayMs = 5000;
    step.Tell = "It reaches.";
    step.Kind = AfflictionKind::Threat;
    script.Steps.push_back(step);
    return script;
}

// A boss whose one step drains the pool at 1000, landing 7000 ms later.
BossScript DrainOn(StoneType pool) {
    // MaxHp and Tell keep their defaults, as the tests using this script look at the drain and the
    // pool and not at the boss's health.
    BossScript script;
    BossStep drain;
    drain.DelayMs = 1000;
    drain.Kind = AfflictionKind::Drain;
    drain.Pool = pool;
    drain.CountdownMs = 7000;
    script.Steps.push_back(drain);
    return script;
}

// The pool is filled in two parts around the cost. One short of it must be refused and leave both
// pool and log as they were; 6 more makes cost + 5, so a use that takes exactly the cost leaves 5.
TEST(BoardSessionPoolTest, APlainUseSpendsOnlyItsCost) {
    for (StoneType type : StoneTypes::All) {
        SCOPED_TRACE(StoneTypes::IndexOf(type));
        BoardSession session = Session();
        const std::int32_t cost = session.Rules().CostOf(type);
        session.Totals.AddPool(type, cost - 1);
        PoolOutcome refused = session.UsePool(100, type, false);
        EXPECT_FALSE(refused.Used);
        EXPECT_EQ(refused.Reason, PoolRefusal::NotEnough);
        EXPECT_EQ(refused.Action, PoolActions::For(type));
        EXPECT_EQ(session.Totals.Pool(type), cost - 1);
        // A refused use must not reach the log, since a replay applies the logged commands one
        // after another.
        EXPECT_TRUE(session.Log().Commands().empty());

        session.Totals.AddPool(type, 6);
        PoolOutcome used = session.UsePool(200, type, false);
        EXPECT_TRUE(used.Used);
        EXPECT_EQ(used.Reason, PoolRefusal::None);
        EXPECT_FALSE(used.Charged);
        EXPECT_EQ(used.Spent, cost);
        EXPECT_EQ(session.Totals.Pool(type), 5);
        // The command carries the stone type as an index in the X of its first coordinate; the
        // other three numbers stay 0.
        EXPECT_EQ(
            session.Log().Commands(),
            (std::vector<Command>{Command(200, CommandKind::Pool, {StoneTypes::IndexOf(type), 0}, {0, 0})}));
    }
}

TEST(BoardSessionPoolTest, EachActionWithoutABoss) {
    struct ActionCase {
        StoneType Type;
        std::int32_t Damage;
        std::int32_t Blocks;
        std::int32_t BoughtMs;
    };
    // 12 spent at 150 % is 18 damage; Restore heals nobody without a fight.
    const std::vector<ActionCase> cases{
        {.Type = StoneType::Attack, .Damage = 18, .Blocks = 0, .BoughtMs = 0},
        {.Type = StoneType::Defense, .Damage = 0, .Blocks = 1, .BoughtMs = 0},
        {.Type = StoneType::Vitality, .Damage = 0, .Blocks = 0, .BoughtMs = 0},
        {.Type = StoneType::Arcane, .Damage = 18, .Blocks = 0, .BoughtMs = 0},
        {.Type = StoneType::Rune, .Damage = 0, .Blocks = 0, .BoughtMs = 3000}};
    for (const ActionCase& c : cases) {
        SCOPED_TRACE(StoneTypes::IndexOf(c.Type));
        BoardSession session = Session();
        session.Totals.AddPool(c.Type, 12);
        PoolOutcome outcome = session.UsePool(0, c.Type, false);
        ASSERT_TRUE(outcome.Used);
        EXPECT_EQ(outcome.Damage, c.Damage);
        EXPECT_EQ(outcome.Blocks, c.Blocks);
        EXPECT_EQ(outcome.BoughtMs, c.BoughtMs);
        EXPECT_EQ(outcome.Healed, 0);
        // Damage is added to the session's total even when there is no boss to take it.
        EXPECT_EQ(session.Totals.Damage, c.Damage);
    }
}

// The same finisher is used before and during the tell. At 1000 the boss is not yet telling, so
// the step stays at 5000; at 4500 the tell begun at 4100 is running, so the step moves by
// BreakPushMs to 5000 + 4000 = 9000. The 18 damage lands either way.
TEST(BoardSessionPoolTest, AFinisherBreaksOnlyATellingBoss) {
    Ruleset rules;
    rules.BreakPushMs = 4000;
    for (const std::int32_t tick : {1000, 4500}) {
        SCOPED_TRACE(tick);
        BoardSession session = Session(rules);
        session.BeginEncounter(OneThreat(), 0);
        session.Totals.Momentum = 12;
        // No Advance comes first, so UsePool must itself judge the boss by the tick it is given.
        PoolOutcome outcome = session.UsePool(tick, StoneType::Attack, false);
        const bool telling = tick == 4500;
        EXPECT_EQ(outcome.Damage, 18);
        EXPECT_EQ(session.Encounter()->BossHp(), session.Encounter()->BossMaxHp() - 18);
        EXPECT_EQ(outcome.Staggered, telling);
        EXPECT_EQ(outcome.BoughtMs, telling ? 4000 : 0);
        EXPECT_EQ(session.Encounter()->NextStepTick(), telling ? 9000 : 5000);
    }
}

TEST(BoardSessionPoolTest, RestoreHealsOrWards) {
    struct RestoreCase {
        std::int32_t Hurt;
        std::int32_t WardPct;
        std::int32_t Healed;
        bool Warded;
    };
    // Healing is the smaller of the 12 spent and the health missing: 10 hurt heals 10, 20 hurt
    // heals 12. A ward is given when nothing was missing and WardPct is above 0, so the third case
    // heals and gets no ward despite its 50.
    const std::vector<RestoreCase> cases{{.Hurt = 0, .WardPct = 0, .Healed = 0, .Warded = false},
                                         {.Hurt = 0, .WardPct = 50, .Healed = 0, .Warded = true},
                                         {.Hurt = 10, .WardPct = 50, .Healed = 10, .Warded = false},
                                         {.Hurt = 20, .WardPct = 0, .Healed = 12, .Warded = false}};
    for (const RestoreCase& c : cases) {
        // Folds both inputs into one number to tell the cases apart on failure: 10 hurt with 50
        // percent traces as 10050.
        SCOPED_TRACE(c.Hurt * 1000 + c.WardPct);
        Ruleset rules;
        rules.WardPct = c.WardPct;
        BoardSession session = Session(rules);
        // An empty script has no steps, so HitPlayer and the heal are the only things that change
        // the player's health.
        session.BeginEncounter(BossScript(), 0);
        session.HitPlayer(0, c.Hurt);
        session.Totals.Essence = 12;
        PoolOutcome outcome = session.UsePool(10, StoneType::Vitality, false);
        EXPECT_EQ(outcome.Healed, c.Healed);
        EXPECT_EQ(outcome.Warded, c.Warded);
        EXPECT_EQ(session.Encounter()->Wards(), c.Warded ? 1 : 0);
        EXPECT_EQ(session.Encounter()->PlayerHp(), 30 - c.Hurt + c.Healed);
    }
}

// The deadlines are placed out of board order so that picking by position would fail. With a count
// of 2, the arcane threats due at 7000 and 8000 go, in that order, and the one at 9000 stays. The
// plain Threat is due soonest, at 6000, but is of another kind and must be passed over.
TEST(BoardSessionPoolTest, ManaStormCleansesTheArcaneThreatsDueSoonest) {
    Ruleset rules;
    rules.DispelCount = 2;
    BoardSession session = Session(rules);
    Afflict(session.EditBoard(), {0, 0}, AfflictionKind::ArcaneThreat, 1, 9000);
    Afflict(session.EditBoard(), {5, 1}, AfflictionKind::ArcaneThreat, 1, 7000);
    Afflict(session.EditBoard(), {1, 2}, AfflictionKind::ArcaneThreat, 1, 8000);
    Afflict(session.EditBoard(), {2, 2}, AfflictionKind::Threat, 1, 6000);
    session.Totals.Mana = 12;
    PoolOutcome outcome = session.UsePool(0, StoneType::Arcane, false);
    EXPECT_EQ(outcome.Cleansed, (std::vector<Coord>{{5, 1}, {1, 2}}));
    EXPECT_EQ(session.Board().At(0, 0).Affliction.Kind, AfflictionKind::ArcaneThreat);
    EXPECT_EQ(session.Board().At(5, 1).Affliction.Kind, AfflictionKind::None);
    // Cleansing removes the affliction and leaves the stone beneath it in place.
    EXPECT_EQ(session.Board().At(5, 1).Type, StoneType::Defense);
    EXPECT_EQ(session.Board().At(2, 2).Affliction.Kind, AfflictionKind::Threat);
}

// The 3000 ms bought are added to the boss's step (5000 to 8000) and to the threat's deadline
// (7000 to 10000).
TEST(BoardSessionPoolTest, ReweavePushesTheStepAndEveryClock) {
    BoardSession session = Session();
    session.BeginEncounter(OneThreat(), 0);
    Afflict(session.EditBoard(), {0, 0}, AfflictionKind::Threat, 1, 7000);
    Afflict(session.EditBoard(), {1, 0}, AfflictionKind::Frozen, 1, 0);
    session.Totals.Resonance = 12;
    PoolOutcome outcome = session.UsePool(1000, StoneType::Rune, false);
    EXPECT_EQ(outcome.BoughtMs, 3000);
    EXPECT_EQ(session.Encounter()->NextStepTick(), 8000);
    EXPECT_EQ(session.Board().At(0, 0).Affliction.DeadlineTick, 10000);
    // A deadline of 0 means the affliction has no clock. Adding the bought time to it would give
    // the frozen stone a deadline of 3000.
    EXPECT_EQ(session.Board().At(1, 0).Affliction.DeadlineTick, 0);
}

TEST(BoardSessionPoolTest, UsingTheDrainedPoolLiftsTheDrain) {
    BoardSession session = Session();
    session.BeginEncounter(DrainOn(StoneType::Defense), 0);
    session.Totals.Guard = 20;
    // Runs past the drain's start at 1000 but well short of its landing at 8000. The empty result
    // means no weave closed on the way.
    ASSERT_EQ(session.Advance(1500), std::nullopt);
    ASSERT_TRUE(session.Encounter()->Draining());
    session.UsePool(2000, StoneType::Defense, false);
    EXPECT_FALSE(session.Encounter()->Draining());
    ASSERT_FALSE(session.BossEvents.empty());
    EXPECT_EQ(session.BossEvents.back().Kind, EncounterEventKind::DrainLifted);
    EXPECT_EQ(session.BossEvents.back().Tick, 2000);
    // The use is still paid for in full: 20 - 12 = 8.
    EXPECT_EQ(session.Totals.Guard, 8);
}

TEST(BoardSessionPoolTest, ALandedDrainEmptiesItsPool) {
    BoardSession session = Session();
    session.BeginEncounter(DrainOn(StoneType::Arcane), 0);
    session.Totals.Mana = 25;
    // The drain begins at 1000 and lands 7000 ms later. One long advance must still stamp the
    // event with 8000, the tick it fell due, and not with 30000.
    ASSERT_EQ(session.Advance(30000), std::nullopt);
    const auto drained =
        std::find_if(session.BossEvents.begin(), session.BossEvents.end(),
                     [](const EncounterEvent& e) { return e.Kind == EncounterEventKind::Drained; });
    // Must stop the test here, because the next lines read through the iterator.
    ASSERT_NE(drained, session.BossEvents.end());
    EXPECT_EQ(drained->Tick, 8000);
    // For a drain the event's Damage holds the amount taken from the pool, here all 25.
    EXPECT_EQ(drained->Damage, 25);
    EXPECT_EQ(session.Totals.Mana, 0);
}

// Holds a charge for each of the five stone types, so a refusal under these rules comes from the
// pool's level.
Ruleset EveryCharge() {
    Ruleset rules;
    rules.Charges = {Charge::Rampage, Charge::Shieldstorm, Charge::Bloodlust, Charge::Shock,
                     Charge::Stillness};
    return rules;
}

// Two refusals are told apart. A full pool of 30 without the charge gives NoCharge; with the
// charge, 29 gives NotFull. Adding 16 then makes 45, and firing spends all 45, not just the
// capacity.
TEST(BoardSessionChargeTest, AChargeNeedsItsChargeAndAFullPool) {
    for (StoneType type : StoneTypes::All) {
        SCOPED_TRACE(StoneTypes::IndexOf(type));
        BoardSession plain = Session();
        plain.Totals.AddPool(type, 30);
        PoolOutcome none = plain.UsePool(0, type, true);
        EXPECT_EQ(none.Reason, PoolRefusal::NoCharge);
        EXPECT_EQ(none.Action, PoolActions::For(type));
        EXPECT_EQ(plain.Totals.Pool(type), 30);

        BoardSession charged = Session(EveryCharge());
        charged.Totals.AddPool(type, 29);
        EXPECT_EQ(charged.UsePool(0, type, true).Reason, PoolRefusal::NotFull);
        EXPECT_TRUE(charged.Log().Commands().empty());
        // A lesson may fill a pool past its capacity; the charge takes all of it.
        charged.Totals.AddPool(type, 16);
        PoolOutcome fired = charged.UsePool(50, type, true);
        EXPECT_TRUE(fired.Used);
        EXPECT_TRUE(fired.Charged);
        EXPECT_EQ(fired.Charge, EveryCharge().ChargeOf(type));
        EXPECT_EQ(fired.Action, PoolActions::For(type));
        EXPECT_EQ(fired.Spent, 45);
        EXPECT_EQ(charged.Totals.Pool(type), 0);
        EXPECT_EQ(
            charged.Log().Commands(),
            (std::vector<Command>{Command(50, CommandKind::Charge, {StoneTypes::IndexOf(type), 0}, {0, 0})}));
    }
}

// The charges run in sequence on one session, so later numbers build on earlier ones. The first
// four share tick 1000, which keeps the step due at 5000 from landing between them.
TEST(BoardSessionChargeTest, EachChargeAgainstABoss) {
    BoardSession session = Session(EveryCharge());
    session.BeginEncounter(OneThreat(), 0);
    Afflict(session.EditBoard(), {0, 3}, AfflictionKind::Threat, 1, 20000);
    const std::int32_t bossMax = session.Encounter()->BossMaxHp();

    session.Totals.Momentum = 30;
    PoolOutcome rampage = session.UsePool(1000, StoneType::Attack, true);
    EXPECT_EQ(rampage.Damage, 60);
    // For Rampage the bought time is how long it lasts, 1000 + 10000 = 11000. It does not delay
    // the boss: the step check after Shock would otherwise be 10000 too low.
    EXPECT_EQ(rampage.BoughtMs, 10000);
    EXPECT_EQ(session.RampageUntilTick(), 11000);

    session.Totals.Guard = 30;
    PoolOutcome storm = session.UsePool(1000, StoneType::Defense, true);
    EXPECT_EQ(storm.Blocks, 3);
    EXPECT_EQ(session.Encounter()->Blocks(), 3);
    EXPECT_EQ(session.Encounter()->SpikedBlocks(), 3);

    // 30 % of 30 health is bled; 175 % of the pool and 200 % of the blood strike.
    session.Totals.Essence = 30;
    PoolOutcome blood = session.UsePool(1000, StoneType::Vitality, true);
    EXPECT_EQ(blood.Blood, 9);
    // 175 % of 30 is 52.5, rounded up to 53, and 200 % of the 9 bled is 18, giving 71.
    EXPECT_EQ(blood.Damage, 53 + 18);
    EXPECT_EQ(session.Encounter()->PlayerHp(), 21);

    session.Totals.Mana = 30;
    PoolOutcome shock = session.UsePool(1000, StoneType::Arcane, true);
    EXPECT_EQ(shock.Damage, 30);
    EXPECT_EQ(shock.BoughtMs, 10000);
    // Shock moves the boss's step from 5000 to 15000 but leaves the board alone: the threat at
    // 20000 ends at 26000, which is Stillness's 6000 and nothing more.
    EXPECT_EQ(session.Encounter()->NextStepTick(), 15000);

    EXPECT_EQ(session.Encounter()->BossHp(), bossMax - 60 - 71 - 30);
    EXPECT_EQ(session.Totals.Damage, 60 + 71 + 30);

    // Opens a weave first, so that Stillness has a deadline to extend.
    ASSERT_EQ(session.Submit(1000, {2, 1}, {2, 0}).Verdict, MoveVerdict::Accepted);
    session.Totals.Resonance = 30;
    PoolOutcome still = session.UsePool(1500, StoneType::Rune, true);
    EXPECT_EQ(still.BoughtMs, 6000);
    // The clocks on the board and the weave's deadline stand still; the next step does not.
    EXPECT_EQ(session.Board().At(0, 3).Affliction.DeadlineTick, 26000);
    // Opened at 1000 with a window of 2000, the weave was due at 3000; 6000 more makes 9000.
    // WindowMs itself stays as it was.
    EXPECT_EQ(session.Weave().DeadlineTick, 9000);
    EXPECT_EQ(session.Weave().WindowMs, 2000);
    EXPECT_EQ(session.Encounter()->NextStepTick(), 15000);
}

TEST(BoardSessionChargeTest, RampageRaisesTheAttackSpecialsForged) {
    for (const bool rampage : {false, true}) {
        SCOPED_TRACE(rampage);
        BoardSession session = Session(EveryCharge());
        if (rampage) {
            session.Totals.Momentum = 30;
            ASSERT_TRUE(session.UsePool(0, StoneType::Attack, true).Used);
        }
        ASSERT_EQ(session.Submit(100, {2, 1}, {2, 0}).Verdict, MoveVerdict::Accepted);
        // The accepted move just opens a weave. The row is resolved and its special forged when
        // the weave ends, so the resolution is read from this outcome.
        MoveOutcome closed = session.EndWeave(200);
        ASSERT_TRUE(closed.Resolution.has_value());
        ASSERT_EQ(closed.Resolution->Steps[0].Forged.size(), 1u);
        EXPECT_EQ(closed.Resolution->Steps[0].Forged[0].Tier, rampage ? 2 : 1);
    }
}

// The stage seed is the run's seed mixed with the stage number by multiply and xor. The board can
// therefore be dealt again from seed and stage alone, whatever was played before.
TEST(BoardSessionStageTest, ANewStageDealsFromItsSeed) {
    const std::uint64_t seed = 0xDEADBEEF12345678ULL;
    BoardSession session = BoardSession::Start(seed);
    EXPECT_EQ(session.StageSeed(2), seed ^ (2ULL * 0x9E3779B97F4A7C15ULL));
    // The stage is multiplied as an unsigned 64-bit number, so -1 wraps round to the constant's
    // two's complement, 0x61C8864680B583EB.
    EXPECT_EQ(session.StageSeed(-1), seed ^ 0x61C8864680B583EBULL);
    session.BeginEncounter(BossScript::Stage(1), 0);
    session.Totals = PayoutTotals{7, 8, 9, 10, 11, 40};
    ASSERT_TRUE(HintFinder::Any(&session));
    std::vector<Coord> hints;
    HintFinder::Find(&session, hints);
    // An open weave is dropped, not resolved, when the stage changes.
    for (Coord mover : hints) {
        // A hint names the stone to move but not where to, so each offset is previewed. Once one
        // swap has opened a weave, the IsWeaving test skips the rest.
        for (Coord offset : Coord::MoveOffsets) {
            const Coord to = mover.Offset(offset.X, offset.Y);
            if (session.Weave().IsWeaving() || session.Preview(mover, to) != MoveVerdict::Accepted) continue;
            session.Submit(100, mover, to);
        }
    }
    // Without an open weave the later checks that it was dropped would pass and prove nothing.
    ASSERT_TRUE(session.Weave().IsWeaving());

    const Encounter& boss = session.NextStage(BossScript::Stage(2), 500);
    EXPECT_EQ(session.Stage(), 2);
    EXPECT_EQ(boss.Script.Name, "The Drainer");
    EXPECT_EQ(session.StageStartTick(), 500);
    // Deals the expected board independently, from the same stream of the stage's seed, to compare
    // with the session's.
    Rng deal = Rng::ForStream(session.StageSeed(2), RngStream::StartingBoard);
    EXPECT_EQ(session.Board(), BoardGenerator::CreateStartingBoard(session.Rules(), deal));
    EXPECT_FALSE(session.Weave().IsWeaving());
    EXPECT_EQ(session.WeaveCount(), 0);
    // The five pools carry over to the new stage, while the last total starts again at 0.
    EXPECT_EQ(session.Totals, (PayoutTotals{7, 8, 9, 10, 11, 0}));
    EXPECT_EQ(session.Advance(600), std::nullopt);
    // The change of stage is logged with its tick and stage number, so that a replay can make it
    // too.
    EXPECT_EQ(session.Log().Commands().back(), Command(500, CommandKind::NextStage, {2, 0}, {0, 0}));
}

TEST(BoardSessionStageTest, OnlyTheScoredStageEmptiesThePools) {
    BoardSession session = BoardSession::Start(5);
    session.BeginEncounter(BossScript::Stage(1), 0);
    for (std::int32_t stage = 2; stage <= 5; ++stage) {
        SCOPED_TRACE(stage);
        // Refilled on each pass, so every stage change is judged on its own.
        session.Totals = PayoutTotals{1, 2, 3, 4, 5, 99};
        session.NextStage(BossScript::Stage(stage), 0);
        EXPECT_EQ(session.Stage(), stage);
        if (stage < 5) {
            EXPECT_EQ(session.Totals, (PayoutTotals{1, 2, 3, 4, 5, 0}));
        } else {
            EXPECT_EQ(session.Totals, PayoutTotals{});
        }
    }
    // A replay reads this flag to decide whether to begin an encounter.
    EXPECT_TRUE(session.Log().WithBoss);
}

TEST(BoardSessionScoreTest, OnlyTheScoredStageScores) {
    BoardSession unbossed = BoardSession::Start(3);
    EXPECT_EQ(unbossed.Score(1000), RunScore::None);

    Ruleset rules;
    // Raises the finisher so that 12 spent deals 12 * 1500 / 100 = 180, enough to break a wave in
    // one use.
    rules.FinisherDamagePct = 1500;
    BoardSession session = BoardSession::Start(3, rules);
    session.BeginEncounter(BossScript::Stage(1), 0);
    session.Totals.Momentum = 12;
    session.UsePool(100, StoneType::Attack, false);
    // Damage has been dealt, yet there is no score, because stage 1 is not the scored one.
    EXPECT_EQ(session.Score(200), RunScore::None);
    for (std::int32_t stage = 2; stage <= 5; ++stage) session.NextStage(BossScript::Stage(stage), 5000);

    // 180 damage on a 150-health wave breaks one wave and raises the escalation; the boss's first
    // step is told only at 9100, so nothing else touches the fight before the score is taken.
    session.Totals.Momentum = 12;
    PoolOutcome finisher = session.UsePool(6000, StoneType::Attack, false);
    ASSERT_EQ(finisher.Damage, 180);
    EXPECT_EQ(session.Encounter()->Waves(), 1);
    // The 30 damage left over from the broken wave carries into the next: 150 - 30 = 120.
    EXPECT_EQ(session.Encounter()->BossHp(), 120);
    // Survival counts from the stage's start and not from the run's: 9000 - 5000 = 4000.
    EXPECT_EQ(session.Score(9000), RunScore(true, 180, 1, 2, 4000));
    // A tick before the stage's start at 5000 gives 0 and not -1000.
    EXPECT_EQ(session.Score(4000).SurvivedMs, 0);
}

}  // namespace
}  // namespace Ombrel::Core
