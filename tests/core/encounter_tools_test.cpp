/*
 * Drives an Encounter through the calls a session makes between advances: damage to boss or
 * player, wards, breaking a tell, shifting clocks, and infecting a forged stone. Tests that need
 * no passing time use a bare Encounter; the others use a Fight, which joins one to a board, pools
 * and an event list. Fight's To advances to a tick and returns only the events of that advance, so
 * earlier ones must be read from Events. Order matters, since a call such as Break or Thaw depends
 * on whether the advance before it has already spoken the tell.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/board_text.h"
#include "core/encounter.h"
#include "core/ticks.h"
#include "tests/core/encounter_fixtures.h"

namespace Ombrel::Core {
namespace {

using Testing::Describe;
using Testing::Fight;
using Strings = std::vector<std::string>;
using K = AfflictionKind;

// The dash is spelled as its UTF-8 bytes. A hex escape takes in every hex digit that follows, so
// the space after the last byte is what ends it.
const std::string Tightens = "The Weave tightens \xE2\x80\x94 it has learned you.";

// A wave has 150 HP, and damage beyond its end is taken from the next one, which keeps at least 1
// HP.
TEST(EncounterToolsTest, TheEndlessBossBreaksInWavesCarryingTheOverflow) {
    struct Row {
        int hp, hit, left, events;
    };
    // From 4 HP, a hit of 10 leaves 6 over, so the next wave starts at 150 - 6 = 144. A hit of 400
    // leaves 396 over, more than a whole wave, and the result is held at 1. An exact 150 breaks
    // the wave with nothing to carry.
    for (const Row& r :
         std::vector<Row>{{4, 10, 144, 2}, {4, 400, 1, 2}, {150, 149, 1, 0}, {150, 150, 150, 2}}) {
        SCOPED_TRACE(std::to_string(r.hp) + " hit by " + std::to_string(r.hit));
        Encounter e(BossScript::TheTrueForm(), 1, 0);
        // Brings the wave down to the row's starting HP. For the rows that start at 150 this is a
        // hit of 0, which changes nothing.
        e.HitBoss(150 - r.hp, 0, nullptr);
        std::vector<EncounterEvent> events;
        e.HitBoss(r.hit, 300, &events);
        EXPECT_EQ(e.BossHp(), r.left);
        EXPECT_FALSE(e.BossDown());
        if (r.events == 0) {
            EXPECT_TRUE(events.empty());
            continue;
        }
        // At most one wave per hit, however large.
        EXPECT_EQ(Describe(events), (Strings{"300 WaveBroken level 2", "300 Tell " + Tightens}));
        EXPECT_EQ(e.Waves(), 1);
        EXPECT_EQ(e.Escalation(), 2);
    }
}

TEST(EncounterToolsTest, AMortalBossFallsOnceAndTheFightStops) {
    Fight f(BossScript::TheReader(), 42);
    // Leaves the boss at 1 HP, so the hits of 0 and -5 that follow would show if they hurt, healed
    // or reported anything.
    f.Boss.HitBoss(149, 10, &f.Events);
    f.Boss.HitBoss(0, 10, &f.Events);
    f.Boss.HitBoss(-5, 10, &f.Events);
    EXPECT_TRUE(f.Events.empty());
    f.Boss.HitBoss(1000, 20, &f.Events);
    f.Boss.HitBoss(1000, 30, &f.Events);
    EXPECT_EQ(Describe(f.Events), Strings{"20 BossDown"});
    EXPECT_EQ(f.Boss.BossHp(), 0);
    EXPECT_TRUE(f.Boss.Over());

    // Over: nothing more happens, and only blocks, wards and forged infection still take.
    EXPECT_EQ(f.To(100000), Strings{});
    f.Boss.HitPlayer(10, 40, &f.Events);
    EXPECT_EQ(f.Boss.PlayerHp(), 30);
    EXPECT_EQ(f.Boss.Heal(5), 0);
    EXPECT_EQ(f.Boss.Bleed(5), 0);
    const std::int32_t next = f.Boss.NextStepTick();
    f.Boss.Shock(1000);
    f.Boss.Delay(1000, &f.Cells);
    f.Boss.Thaw(90000);
    EXPECT_EQ(f.Boss.NextStepTick(), next);
    f.Boss.ArmBlocks(2, true);
    f.Boss.ArmWard();
    EXPECT_EQ(f.Boss.Blocks(), 2);
    EXPECT_EQ(f.Boss.Wards(), 1);
    f.Boss.InfectForged(&f.Cells, Coord(0, 0), 0, 50);
    // The level passed is 0 but the stone gets level 1, and its clock runs 6000 ms from tick 50.
    EXPECT_EQ(f.Cells[Coord(0, 0)].Affliction, Affliction(K::Infection, 1, 6050, 50));
    EXPECT_EQ(f.Events.size(), 1u);
}

TEST(EncounterToolsTest, AWardSoftensOneHit) {
    struct Row {
        int wardPct, hit, hpAfter, wardsAfter;
    };
    // WardPct is the share of the hit taken away. At 50, a hit of 9 costs 4 HP, the half point
    // being dropped: 30 - 4 = 26. At 150 the player still has 30, and the ward is spent in each
    // row, even at 0 percent.
    for (const Row& r :
         std::vector<Row>{{0, 10, 20, 0}, {50, 9, 26, 0}, {100, 50, 30, 0}, {150, 10, 30, 0}}) {
        SCOPED_TRACE(r.wardPct);
        Ruleset rules;
        rules.WardPct = r.wardPct;
        Encounter e(BossScript::TheReader(), 1, 0, &rules);
        e.ArmWard();
        std::vector<EncounterEvent> events;
        e.HitPlayer(r.hit, 5, &events);
        EXPECT_EQ(e.PlayerHp(), r.hpAfter);
        EXPECT_EQ(e.Wards(), r.wardsAfter);
        EXPECT_TRUE(events.empty());
        // The next hit meets no ward.
        e.HitPlayer(r.hit, 6, &events);
        EXPECT_EQ(e.PlayerHp(), std::max(0, r.hpAfter - r.hit));
    }
}

// Heal and Bleed return the HP actually moved, not the amount asked for. Bleed stops at 1 HP, so
// 100 asked of 30 gives 29; only HitPlayer can take the last point.
TEST(EncounterToolsTest, ThePlayerFallsAtZeroButNeverBleedsToDeath) {
    Encounter e(BossScript::TheReader(), 1, 0);
    EXPECT_EQ(e.Heal(5), 0);  // already full
    EXPECT_EQ(e.Bleed(10), 10);
    EXPECT_EQ(e.Heal(50), 10);
    EXPECT_EQ(e.Bleed(100), 29);
    EXPECT_EQ(e.PlayerHp(), 1);
    EXPECT_EQ(e.Bleed(1), 0);
    std::vector<EncounterEvent> events;
    e.HitPlayer(5, 77, &events);
    EXPECT_EQ(e.PlayerHp(), 0);
    EXPECT_EQ(Describe(events), Strings{"77 PlayerDown"});
}

TEST(EncounterToolsTest, BreakingTheTellPushesTheStepAndLeavesTheBossVulnerableOnce) {
    Ruleset rules;
    rules.BreakPushMs = 2000;
    rules.BreakVulnerablePct = 50;
    Fight f(BossScript::TheReader(), 42, Testing::MixedBoard(), 0, &rules);
    f.To(4000);
    EXPECT_FALSE(f.Boss.Break(4000));  // before the tell
    f.To(4100);
    // BreakPushMs serves twice: it moves the step from 5000 to 7000, and it sets how long the boss
    // stays vulnerable, counted from the break itself: 4500 + 2000 = 6500. That end is exclusive,
    // so a hit at 6499 gains the bonus and one at 6500 does not.
    EXPECT_TRUE(f.Boss.Break(4500));
    EXPECT_EQ(f.Boss.NextStepTick(), 7000);
    EXPECT_EQ(f.Boss.VulnerableUntilTick(), 6500);

    // The bonus is applied once per hit: 10 becomes 15, not more.
    f.Boss.HitBoss(10, 6499, nullptr);
    EXPECT_EQ(f.Boss.BossHp(), 135);
    f.Boss.HitBoss(10, 6500, nullptr);
    EXPECT_EQ(f.Boss.BossHp(), 125);

    // The tell was spoken, so the pushed step lands without another.
    EXPECT_EQ(f.To(7000), Strings{"7000 Placed Threat/1 (1,5)"});
    EXPECT_FALSE(f.Boss.Break(7001));  // after the step

    Fight plain(BossScript::TheReader(), 42);
    plain.To(4500);
    EXPECT_FALSE(plain.Boss.Break(4500));  // no push in the ruleset
}

TEST(EncounterToolsTest, TheLastStepsRestIsNotATellToBreak) {
    Fight f(BossScript::TheReader(), 42);
    f.To(34100);  // the fourth step, a rest, speaks at 34100 and lands at 35000
    EXPECT_EQ(f.Boss.StepIndex(), 3);
    // 34500 lies between the tell and the landing, so timing alone would make this true.
    EXPECT_FALSE(f.Boss.Telegraphing(34500));
}

TEST(EncounterToolsTest, HoldMovesEveryClockButTheNextStepAndDelayMovesBoth) {
    const Board board = BoardText::Parse("A M V S\nA M V S");
    auto afflicted = [&board] {
        Board b = board;
        b[Coord(0, 0)] = b[Coord(0, 0)].With(Affliction(K::Threat, 1, 50000, 0));
        b[Coord(1, 0)] = b[Coord(1, 0)].With(Affliction(K::ArcaneThreat, 1, 60000, 0));
        b[Coord(2, 0)] = b[Coord(2, 0)].With(Affliction(K::Infection, 1, 70000, 0));
        b[Coord(3, 0)] = b[Coord(3, 0)].With(Affliction(K::Frozen, 1, 0, 0));
        b[Coord(0, 1)] = b[Coord(0, 1)].With(Affliction(K::Corruption, 1, 0, 0));
        b[Coord(1, 1)] = b[Coord(1, 1)].With(Affliction::Hollow);
        // The Void carries a nonzero deadline of 40 to show that its kind, not an empty deadline,
        // keeps it from being moved.
        b[Coord(3, 1)] = Cell::Void(StoneType::Defense).With(Affliction(K::Void, 0, 40, 40));
        return b;
    };
    for (bool delay : {false, true}) {
        SCOPED_TRACE(delay ? "Delay" : "Hold");
        Fight f(BossScript::TheDrainer(), 2, afflicted());
        // A drain on an empty pool is lifted as soon as it is placed, which would leave no drain
        // deadline to compare.
        f.Pools.Guard = 5;
        f.To(14000);  // the drain runs; the first corruption beat is scheduled
        const std::int32_t step = f.Boss.NextStepTick();
        const std::int32_t rot = f.Boss.NextRotTick();
        const std::int32_t drain = f.Boss.DrainDeadlineTick();
        const Board before = f.Cells;
        // The script's own steps have changed the board by now; without a surviving infection the
        // loop below would not check that clock.
        ASSERT_EQ(before[Coord(2, 0)].Affliction.Kind, K::Infection);
        if (delay)
            f.Boss.Delay(3000, &f.Cells);
        else
            f.Boss.Hold(3000, &f.Cells);
        EXPECT_EQ(f.Boss.NextStepTick(), delay ? step + 3000 : step);
        EXPECT_EQ(f.Boss.NextRotTick(), rot + 3000);
        EXPECT_EQ(f.Boss.DrainDeadlineTick(), drain + 3000);
        for (Coord c : f.Cells.AllCoords()) {
            const Affliction was = before[c].Affliction;
            // Only these three kinds count down on the stone itself. Corruption wears the player
            // down on the encounter's one shared beat, checked through NextRotTick, so its cell
            // must stay as it was.
            const bool clocked =
                was.Kind == K::Threat || was.Kind == K::ArcaneThreat || was.Kind == K::Infection;
            EXPECT_EQ(f.Cells[c].Affliction, clocked ? was.Until(was.DeadlineTick + 3000) : was)
                << c.ToString();
        }
    }
    Encounter idle(BossScript::TheReader(), 1, 0);
    // Hold accepts a null board and then moves only the encounter's own clocks.
    idle.Hold(3000, nullptr);
    EXPECT_EQ(idle.NextRotTick(), Ticks::Never);  // no beat scheduled: stays unscheduled
    EXPECT_EQ(idle.DrainDeadlineTick(), Ticks::Never);
}

TEST(EncounterToolsTest, ShockAndThawMoveOnlyTheNextStep) {
    Fight f(BossScript::TheReader(), 42);
    f.Boss.Shock(0);
    f.Boss.Shock(-100);
    EXPECT_EQ(f.Boss.NextStepTick(), 5000);
    f.Boss.Shock(1000);
    EXPECT_EQ(f.Boss.NextStepTick(), 6000);

    // After a 5 s pause with the tell still to come, the step keeps its full lead; it never comes sooner.
    f.To(3000);
    // The tell leads its step by 900 ms, so a thaw at 8000 needs the step at 8900 or later. A thaw
    // at 1000 would ask for 1900, and the later tick stands.
    f.Boss.Thaw(8000);
    EXPECT_EQ(f.Boss.NextStepTick(), 8900);
    f.Boss.Thaw(1000);
    EXPECT_EQ(f.Boss.NextStepTick(), 8900);
    // Once the tell is spoken a thaw changes nothing.
    f.To(8000);
    f.Boss.Thaw(8500);
    EXPECT_EQ(f.Boss.NextStepTick(), 8900);
}

// Ticks are 32-bit, so the fight starts at 2000000000 to bring the limit within reach. Pushing
// 2000005000 by 2147483000 would overflow, and the sum becomes Never instead of wrapping to a
// negative tick that would already be due. Further shocks and thaws leave Never in place.
TEST(EncounterToolsTest, PushesPastTheEndOfTimeStayAtNever) {
    Ruleset rules;
    rules.BreakPushMs = 2147483000;
    Fight f(BossScript::TheReader(), 42, Testing::MixedBoard(), 2000000000, &rules);
    EXPECT_EQ(f.Boss.NextStepTick(), 2000005000);
    f.To(2000004100);
    EXPECT_TRUE(f.Boss.Break(2000004100));
    EXPECT_EQ(f.Boss.NextStepTick(), Ticks::Never);
    EXPECT_EQ(f.Boss.VulnerableUntilTick(), Ticks::Never);
    f.Boss.Shock(2147483647);
    EXPECT_EQ(f.Boss.NextStepTick(), Ticks::Never);
    f.Boss.Thaw(2147483000);
    EXPECT_EQ(f.To(2147483647), Strings{});  // never comes, not even at the last tick

    Board b = BoardText::Parse("A");
    // This deadline is 647 ms short of the largest 32-bit tick, so a hold of 1000 cannot fit.
    b[Coord(0, 0)] = b[Coord(0, 0)].With(Affliction(K::Threat, 1, 2147483000, 0));
    Encounter e(BossScript(), 1, 0);
    e.Hold(1000, &b);
    EXPECT_EQ(b[Coord(0, 0)].Affliction.DeadlineTick, Ticks::Never);
}

TEST(EncounterToolsTest, AForgedSpecialInheritsItsInfection) {
    Board b = BoardText::Parse("A2 _ .");
    Encounter e(BossScript::TheCorrupted(), 1, 0);
    // The infection replaces this threat outright, while the stone keeps its type, its power of 2
    // and its axis. The new clock ends at 500 + 6000 = 6500.
    b[Coord(0, 0)] = b[Coord(0, 0)].With(Affliction(K::Threat, 1, 100, 0));
    e.InfectForged(&b, Coord(0, 0), 3, 500);
    EXPECT_EQ(
        b[Coord(0, 0)],
        Cell::Special(StoneType::Attack, 2, BurstAxis::Row).With(Affliction(K::Infection, 3, 6500, 500)));
    const Board untouched = b;
    e.InfectForged(&b, Coord(1, 0), 1, 500);  // no stone
    e.InfectForged(&b, Coord(2, 0), 1, 500);  // torn
    e.InfectForged(&b, Coord(3, 0), 1, 500);  // off the board
    e.InfectForged(nullptr, Coord(0, 0), 1, 500);
    EXPECT_EQ(b, untouched);
}

}  // namespace
}  // namespace Ombrel::Core
