/*
 * Checks where a boss step may put its afflictions and when the encounter acts. Most tests run a
 * script with one step at tick 1000 on a tiny board where the number of eligible stones forces the
 * outcome, so the seed does not matter. A fight is advanced to a tick, and the events added by
 * that call are compared as text, followed by the cells themselves. The later tests turn to
 * timing: scripts without steps, scripts that take no time, and the next tick at which something
 * is due.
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

using Testing::Fight;
using Strings = std::vector<std::string>;
using K = AfflictionKind;

// A script of one step that lands at 1000, then rests for a long time.
BossScript OneStep(AfflictionKind kind, std::int32_t level = 1, std::int32_t count = 1) {
    BossScript script;
    BossStep step;
    step.DelayMs = 1000;
    step.Kind = kind;
    step.Level = level;
    step.Count = count;
    script.Steps = {step};
    // Long enough that the next pass starts after tick 1000000, so tests can run on to 900000 and
    // see the effects of a single step.
    script.RestMs = 1000000;
    return script;
}

TEST(EncounterPlacementTest, WhichStonesMayCarryWhat) {
    struct Row {
        const char* cell;
        bool afflicted, bound;
        K kind;
        bool expected;
    };
    // Attack stones carry threats but Defense does not, and an arcane threat avoids Arcane, an
    // infection Vitality: these three skip the type that answers them. Frost does not follow that
    // rule, as Defense can freeze. Runes are refused for each kind tried on them, and a stone
    // already afflicted takes no second affliction. Being bound rules out frost and infection but
    // not the two threats.
    const std::vector<Row> rows = {
        {.cell = "A", .afflicted = false, .bound = false, .kind = K::Threat, .expected = true},
        {.cell = "S", .afflicted = false, .bound = false, .kind = K::Threat, .expected = false},
        {.cell = "R", .afflicted = false, .bound = false, .kind = K::Threat, .expected = false},
        {.cell = "A", .afflicted = true, .bound = false, .kind = K::Threat, .expected = false},
        {.cell = "A", .afflicted = false, .bound = true, .kind = K::Threat, .expected = true},
        {.cell = "A", .afflicted = false, .bound = true, .kind = K::ArcaneThreat, .expected = true},
        {.cell = "M", .afflicted = false, .bound = false, .kind = K::ArcaneThreat, .expected = false},
        {.cell = "S", .afflicted = false, .bound = false, .kind = K::ArcaneThreat, .expected = true},
        {.cell = "V", .afflicted = false, .bound = false, .kind = K::Infection, .expected = false},
        {.cell = "A", .afflicted = false, .bound = true, .kind = K::Infection, .expected = false},
        {.cell = "S", .afflicted = false, .bound = false, .kind = K::Frozen, .expected = true},
        {.cell = "R", .afflicted = false, .bound = false, .kind = K::Frozen, .expected = false},
        {.cell = "S", .afflicted = false, .bound = true, .kind = K::Frozen, .expected = false},
        {.cell = "M", .afflicted = false, .bound = false, .kind = K::Weaken, .expected = true},
        {.cell = "R", .afflicted = false, .bound = false, .kind = K::Void, .expected = false},
        {.cell = "_", .afflicted = false, .bound = false, .kind = K::Threat, .expected = false},
        {.cell = ".", .afflicted = false, .bound = false, .kind = K::Frozen, .expected = false},
    };
    const Coord at(0, 0);
    // The tested cell comes second, so a check that looked only at the first bound entry would
    // fail.
    const std::vector<Coord> bound = {Coord(3, 3), at};
    for (const Row& r : rows) {
        Cell cell = BoardText::ParseCell(r.cell);
        if (r.afflicted) cell = cell.With(Affliction::Hollow);
        SCOPED_TRACE(std::string(r.cell) + " kind " + std::to_string(static_cast<int>(r.kind)));
        EXPECT_EQ(Encounter::CanCarry(cell, r.kind,
                                      r.bound ? std::span<const Coord>(bound) : std::span<const Coord>(), at),
                  r.expected);
    }
}

TEST(EncounterPlacementTest, ThreatsMayLandOnBoundStonesOtherKindsMayNot) {
    // Two placements settle the result for both kinds. A threat can use just the two Attack stones
    // and takes both. An infection loses the bound (0,0), which leaves (1,0) and the Defense
    // stone, and takes those.
    const Board board = BoardText::Parse("A A\nS R");
    for (K kind : {K::Threat, K::Infection}) {
        Fight f(OneStep(kind, 1, 2), 4, board);
        f.Bound = {Coord(0, 0)};
        f.To(1000);
        EXPECT_EQ(f.Cells[Coord(0, 0)].Affliction.Kind, kind == K::Threat ? K::Threat : K::None);
        EXPECT_EQ(f.Cells[Coord(1, 0)].Affliction.Kind, kind);
    }
}

TEST(EncounterPlacementTest, FrostAndTornCellsKeepToTheirCaps) {
    // Four free stones remain after two are frozen, so an empty event list can only come from the
    // cap.
    Fight frost(OneStep(K::Frozen, 1, 2), 4, BoardText::Parse("A S V\nM A S"));
    frost.Cells[Coord(0, 0)] = frost.Cells[Coord(0, 0)].With(Affliction(K::Frozen, 1, 0, 0));
    frost.Cells[Coord(1, 0)] = frost.Cells[Coord(1, 0)].With(Affliction(K::Frozen, 1, 0, 0));
    EXPECT_EQ(frost.To(1000), Strings{});  // MaxFrozen 2 are standing

    // A torn cell remembers its stone; frost has no clock.
    Fight torn(OneStep(K::Void, 1, 5), 4, BoardText::Parse("A R\nR R"));
    EXPECT_EQ(torn.To(1000), Strings{"1000 Placed Void/1 (0,0)"});
    EXPECT_TRUE(torn.Cells[Coord(0, 0)].IsVoid());
    EXPECT_EQ(torn.Cells[Coord(0, 0)].VoidMemory, StoneType::Attack);
    EXPECT_EQ(torn.Cells[Coord(0, 0)].Affliction.Kind, K::Void);

    Fight frozen(OneStep(K::Frozen), 4, BoardText::Parse("S R"));
    frozen.To(1000);
    // The 0 means no clock, and 1000 is the tick at which the frost was placed.
    EXPECT_EQ(frozen.Cells[Coord(0, 0)].Affliction, Affliction(K::Frozen, 1, 0, 1000));
    EXPECT_EQ(frozen.To(900000), Strings{});  // it never thaws by itself
}

TEST(EncounterPlacementTest, WeakenHollowsRandomStonesOrWholeTypes) {
    // Level 1: at most BlightStones random carriers.
    BossScript blight = OneStep(K::Weaken, 1);
    blight.BlightStones = 2;
    // Five of the six stones can carry it, so two placements show the limit at work, not a lack of
    // stones.
    Fight a(blight, 6, BoardText::Parse("A S V M R A"));
    EXPECT_EQ(a.To(1000).size(), 2u);
    EXPECT_EQ(Encounter::Count(a.Cells, K::Weaken), 2);

    // Level 3: every carrier of two stone types not yet hollowed; never Rune, never past the cap.
    BossScript essences = OneStep(K::Weaken, 3);
    essences.MaxHollowedEssences = 2;
    Fight b(essences, 6, BoardText::Parse("A S V M R\nA S V M R"));
    // One hollowed Attack stone makes Attack count as a hollowed type. That leaves room for one
    // more type, which has a stone in each of the two rows, hence two placements.
    b.Cells[Coord(0, 0)] = b.Cells[Coord(0, 0)].With(Affliction::Hollow);
    const Strings placed = b.To(1000);
    EXPECT_EQ(placed.size(), 2u);  // one more type: two of the cap are allowed, Attack is one
    const std::vector<StoneType> types = Encounter::HollowedEssences(b.Cells);
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0], StoneType::Attack);
    EXPECT_NE(types[1], StoneType::Rune);
    for (const std::string& p : placed) EXPECT_NE(p.find("Weaken/3"), std::string::npos) << p;
}

TEST(EncounterPlacementTest, BlocksStopThreatsAsTheyArePlaced) {
    Ruleset riposte;
    riposte.RipostePct = 50;
    struct Row {
        const char* name;
        bool spiked;
        const Ruleset* rules;
        int returned;
    };
    // The boss starts at the default 60. Riposte at 50 percent returns 2 and leaves 58. The spiked
    // row has riposte as well but returns 4, not 4 + 2, and leaves 56.
    for (const Row& r : std::vector<Row>{
             {"plain", false, nullptr, 0}, {"riposte", false, &riposte, 2}, {"spiked", true, &riposte, 4}}) {
        SCOPED_TRACE(r.name);
        Fight f(OneStep(K::Threat, 1, 2), 4, BoardText::Parse("A A"), 0, r.rules);
        f.Boss.ArmBlocks(1, r.spiked);
        const Strings events = f.To(1000);
        ASSERT_EQ(events.size(), 2u);
        // The block uses the first placement and its draw; the second lands on the other stone.
        EXPECT_EQ(events[0].substr(0, 21), "1000 Blocked Threat/1");
        EXPECT_EQ(events[1].substr(0, 20), "1000 Placed Threat/1");
        EXPECT_EQ(f.Boss.BossHp(), 60 - r.returned);
        EXPECT_EQ(f.Boss.Blocks(), 0);
        EXPECT_EQ(f.Boss.SpikedBlocks(), 0);
        EXPECT_EQ(Encounter::Count(f.Cells, K::Threat), 1);
    }

    // Blocks never stop an arcane threat.
    Fight arcane(OneStep(K::ArcaneThreat), 4, BoardText::Parse("A"));
    arcane.Boss.ArmBlocks(3, true);
    EXPECT_EQ(arcane.To(1000), Strings{"1000 Placed ArcaneThreat/1 (0,0)"});
    // All three blocks are still there: an arcane threat goes past them without using any up.
    EXPECT_EQ(arcane.Boss.Blocks(), 3);
}

TEST(EncounterPlacementTest, ASpikedBlockCanFellTheBossMidStep) {
    BossScript script = OneStep(K::Threat, 1, 3);
    // Exactly what one spiked block returns for a level 1 threat, so the first of the three
    // placements ends the fight.
    script.MaxHp = 4;
    Fight f(script, 4, BoardText::Parse("A A A"));
    f.Boss.ArmBlocks(1, true);
    EXPECT_EQ(f.To(1000), (Strings{"1000 Blocked Threat/1 (0,0) dmg 4", "1000 BossDown"}));
    EXPECT_EQ(Encounter::Count(f.Cells, K::Threat), 0);  // the step stops with the fight
    EXPECT_EQ(f.To(900000), Strings{});
}

TEST(EncounterPlacementTest, AScriptWithoutStepsNeverActsWhateverTickItBegins) {
    const BossScript loom;
    Fight f(loom, 7, Testing::MixedBoard(), 250000);
    EXPECT_EQ(f.Boss.NextStepTick(), Ticks::Never);  // held at never, not wrapped into the past
    EXPECT_EQ(f.To(2000000000), Strings{});
    EXPECT_EQ(f.Boss.NextDueTick(f.Cells), Ticks::Never);
    // Afflictions put on the board from outside still run their clocks.
    f.Cells[Coord(0, 0)] = f.Cells[Coord(0, 0)].With(Affliction(K::Threat, 2, 2000000100, 0));
    EXPECT_EQ(f.Boss.NextDueTick(f.Cells), 2000000100);
    EXPECT_EQ(f.To(2000000100), Strings{"2000000100 Detonated Threat/2 (0,0) dmg 7"});
}

TEST(EncounterPlacementTest, AScriptPassThatTakesNoTimeEndsTheAdvance) {
    BossScript script = OneStep(K::None);
    // Two rests with no delay and no closing pause: a whole pass takes 0 ms, so a loop that waits
    // for time to move on would not end.
    script.Steps.push_back(script.Steps[0]);
    for (BossStep& s : script.Steps) s.DelayMs = 0;
    script.RestMs = 0;
    script.EscalatesEachLoop = true;
    Fight f(script, 1);
    f.To(5000);  // returns: it does not spin for ever
    // At most two passes over the two steps may land in one call, and the next check asks for at
    // least one step.
    EXPECT_LE(f.Boss.StepsLanded(), 4);
    EXPECT_GT(f.Boss.StepsLanded(), 0);

    // Once every escalated gap would round to 0, each still takes a millisecond.
    Encounter far(BossScript::TheTrueForm(), 1, 0);
    while (far.Escalation() < 80) far.HitBoss(far.BossHp(), 0, nullptr);
    EXPECT_EQ(far.Gap(5000), 1);
    // A gap of 0 stays 0, so steps meant to land together are not pulled apart by the one
    // millisecond minimum.
    EXPECT_EQ(far.Gap(0), 0);
}

TEST(EncounterPlacementTest, NextDueTickNamesTheNextMoment) {
    Fight f(BossScript::TheReader(), 42);
    // The first step lands at 5000 and its line is spoken 900 ms ahead: 5000 - 900 = 4100.
    EXPECT_EQ(f.Boss.NextDueTick(f.Cells), 4100);  // the tell
    f.To(4100);
    EXPECT_EQ(f.Boss.NextDueTick(f.Cells), 5000);  // the step
    f.To(5000);
    // The threat placed at 5000 has a 7000 clock, so it is due at 12000. The second step follows
    // at 5000 + 12000 = 17000, and its tell at 16100.
    EXPECT_EQ(f.Boss.NextDueTick(f.Cells), 12000);  // the threat's clock, before the next tell at 16100
    f.To(12000);
    EXPECT_EQ(f.Boss.NextDueTick(f.Cells), 16100);
}

}  // namespace
}  // namespace Ombrel::Core
