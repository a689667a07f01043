#include <gtest/gtest.h>

#include <algorithm>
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

const std::string Tightens = "The Weave tightens \xE2\x80\x94 it has learned you.";

TEST(EncounterTest, TheReadersOpeningTickByTick) {
    Fight f(BossScript::TheReader(), 42);
    EXPECT_EQ(f.Boss.NextStepTick(), 5000);
    for (int t = 0; t < 4100; ++t) ASSERT_EQ(f.To(t), Strings{}) << t;
    EXPECT_FALSE(f.Boss.Telegraphing(4099));

    EXPECT_EQ(f.To(4100), Strings{"4100 Tell It studies you \xE2\x80\x94 a single thread pulls taut."});
    for (int t = 4101; t < 5000; ++t) ASSERT_EQ(f.To(t), Strings{}) << t;
    EXPECT_TRUE(f.Boss.Telegraphing(4999));

    // 24 stones may carry a threat (no Defense, no Rune); the boss stream's first draw picks the 21st.
    Rng stream = Rng::ForStream(42, RngStream::BossPatterns);
    EXPECT_EQ(stream.NextInt(24), 20);
    EXPECT_EQ(f.To(5000), Strings{"5000 Placed Threat/1 (1,5)"});
    EXPECT_EQ(f.Cells[Coord(1, 5)].Affliction,
              Affliction(K::Threat, 1, 12000, 5000));  // max(7000, 6000) later
    EXPECT_FALSE(f.Boss.Telegraphing(5000));
    EXPECT_EQ(f.Boss.StepIndex(), 1);
    EXPECT_EQ(f.Boss.StepsLanded(), 1);
    EXPECT_EQ(f.Boss.NextStepTick(), 17000);

    // Its clock runs out: 3 x 1 + 1 damage, the stone kept and cleansed.
    EXPECT_EQ(f.To(11999), Strings{});
    EXPECT_EQ(f.To(12000), Strings{"12000 Detonated Threat/1 (1,5) dmg 4"});
    EXPECT_EQ(f.Boss.PlayerHp(), 26);
    EXPECT_EQ(f.Cells[Coord(1, 5)], Cell::Stone(StoneType::Attack));
}

// Everything the fight keeps, to compare two runs of it.
struct State {
    Strings events;
    Board board;
    std::vector<std::int32_t> numbers;
    bool operator==(const State&) const = default;
};

State Capture(const Fight& f) {
    const Encounter& e = f.Boss;
    return State{.events = Testing::Describe(f.Events),
                 .board = f.Cells,
                 .numbers = {e.BossHp(), e.PlayerHp(), e.StepIndex(), e.StepsLanded(), e.NextStepTick(),
                             e.NextRotTick(), e.Escalation(), e.Draining(), e.DrainDeadlineTick(), e.Waves(),
                             f.Pools.Guard}};
}

BossScript Hardy(BossScript script) {
    script.PlayerMaxHp = 100000;
    return script;
}

TEST(EncounterTest, AdvancingInOneCallOrManyGivesTheSameFight) {
    for (int stage = 1; stage <= BossScript::Stages; ++stage) {
        SCOPED_TRACE(stage);
        const int end = 130000;
        Fight once(Hardy(BossScript::Stage(stage)), 99);
        once.Pools.Guard = 25;
        once.To(end);

        Fight frames(Hardy(BossScript::Stage(stage)), 99);
        frames.Pools.Guard = 25;
        Rng jitter(5, 5);
        for (int t = 0; t < end;) {
            t += 16 + jitter.NextInt(2);
            frames.To(std::min(t, end));
        }

        Fight hops(Hardy(BossScript::Stage(stage)), 99);
        hops.Pools.Guard = 25;
        for (int t = 0; t < end; t += 7919) hops.To(t);
        hops.To(end);

        EXPECT_EQ(Capture(frames), Capture(once));
        EXPECT_EQ(Capture(hops), Capture(once));
        EXPECT_GT(once.Boss.StepsLanded(), 10);
    }
}

TEST(EncounterTest, AStepLandsAtItsOwnTickWithItsTellHoweverLateTheCall) {
    Fight f(BossScript::TheReader(), 42);
    const Strings events = f.To(17500);
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0], "4100 Tell It studies you \xE2\x80\x94 a single thread pulls taut.");
    EXPECT_EQ(events[1], "5000 Placed Threat/1 (1,5)");
    EXPECT_EQ(events[2], "12000 Detonated Threat/1 (1,5) dmg 4");
    EXPECT_EQ(events[3], "16100 Tell It reaches with both hands.");
    EXPECT_EQ(events[4].substr(0, 19), "17000 Placed Threat");
    EXPECT_EQ(events[5].substr(0, 19), "17000 Placed Threat");
    // The second step's clocks run from its own tick, not from the call's.
    for (Coord c : f.Cells.AllCoords()) {
        if (f.Cells[c].Affliction.Kind == K::Threat) {
            EXPECT_EQ(f.Cells[c].Affliction.DeadlineTick, 24000);
        }
    }
}

TEST(EncounterTest, AStepWithoutDelayLandsWithTheOneBeforeAndItsTellIsNeverHeard) {
    Fight f(BossScript::TheTrueForm(), 3);
    const Strings events = f.To(5000);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], "4100 Tell It opens without warning.");
    EXPECT_EQ(events[1].substr(0, 18), "5000 Placed Threat");
    EXPECT_EQ(events[2].substr(0, 16), "5000 Placed Void");
    EXPECT_EQ(f.Boss.StepIndex(), 2);
    EXPECT_EQ(f.Boss.NextStepTick(), 13000);
}

TEST(EncounterTest, EscalationScalesGapsClocksAndDamageRoundingHalfToEven) {
    struct Row {
        int escalation;
        int gapOf5000, countdownOf7000, damageOf4, gapOf10, damageOf30, stonesOf1, levelOf1;
    };
    // At 2, 0.85 x 10 is exactly 8.5 and 1.15 x 30 exactly 34.5: half up would give 9 and 35.
    // At 3, 0.85^2 x 5000 lies just below 3612.5 in double precision.
    const std::vector<Row> rows = {
        {.escalation = 1,
         .gapOf5000 = 5000,
         .countdownOf7000 = 7000,
         .damageOf4 = 4,
         .gapOf10 = 10,
         .damageOf30 = 30,
         .stonesOf1 = 1,
         .levelOf1 = 1},
        {.escalation = 2,
         .gapOf5000 = 4250,
         .countdownOf7000 = 6440,
         .damageOf4 = 5,
         .gapOf10 = 8,
         .damageOf30 = 34,
         .stonesOf1 = 1,
         .levelOf1 = 1},
        {.escalation = 3,
         .gapOf5000 = 3612,
         .countdownOf7000 = 5925,
         .damageOf4 = 5,
         .gapOf10 = 7,
         .damageOf30 = 40,
         .stonesOf1 = 2,
         .levelOf1 = 1},
        {.escalation = 4,
         .gapOf5000 = 3071,
         .countdownOf7000 = 5451,
         .damageOf4 = 6,
         .gapOf10 = 6,
         .damageOf30 = 46,
         .stonesOf1 = 2,
         .levelOf1 = 2},
        {.escalation = 7,
         .gapOf5000 = 1886,
         .countdownOf7000 = 4244,
         .damageOf4 = 9,
         .gapOf10 = 4,
         .damageOf30 = 69,
         .stonesOf1 = 4,
         .levelOf1 = 3},
    };
    BossScript endless = BossScript::TheTrueForm();
    Encounter e(endless, 1, 0);
    for (const Row& r : rows) {
        while (e.Escalation() < r.escalation)
            e.HitBoss(e.BossHp(), 0, nullptr);  // each broken wave escalates
        SCOPED_TRACE(r.escalation);
        EXPECT_EQ(e.Gap(5000), r.gapOf5000);
        EXPECT_EQ(e.Countdown(7000), r.countdownOf7000);
        EXPECT_EQ(e.Damage(4), r.damageOf4);
        EXPECT_EQ(e.Gap(10), r.gapOf10);
        EXPECT_EQ(e.Damage(30), r.damageOf30);
        EXPECT_EQ(e.Stones(1), r.stonesOf1);
        EXPECT_EQ(e.Level(1), r.levelOf1);
        EXPECT_EQ(e.Gap(0), 0);
    }
    EXPECT_EQ(e.Level(3), 3);  // never above MaxLevel
}

TEST(EncounterTest, TheTrueFormEscalatesWithEachLoop) {
    // A rest of 10 ms makes the first gap of the second loop a tie: 0.85 x 10 = 8.5, which goes to 8.
    BossScript script = Hardy(BossScript::TheTrueForm());
    script.RestMs = 10;
    Fight f(script, 11);
    f.To(45999);
    EXPECT_EQ(f.Boss.Escalation(), 1);
    EXPECT_EQ(f.Boss.StepIndex(), 8);

    // The loop's line, then at once the first step's tell: its step is only 8 ms away.
    const Strings wrap = f.To(46000);
    EXPECT_EQ(wrap, (Strings{"46000 Tell " + Tightens, "46000 Tell It opens without warning."}));
    EXPECT_EQ(f.Boss.Escalation(), 2);
    EXPECT_EQ(f.Boss.StepIndex(), 0);
    EXPECT_EQ(f.Boss.NextStepTick(), 46008);

    // The opening threat of the second loop: a 0.92 x 7000 = 6440 ms clock, and 1.15 x 7 = 8 damage.
    f.To(46008);
    Coord threat(-1, -1);
    for (Coord c : f.Cells.AllCoords())
        if (f.Cells[c].Affliction.Kind == K::Threat && f.Cells[c].Affliction.StartTick == 46008) threat = c;
    ASSERT_NE(threat.X, -1);
    EXPECT_EQ(f.Cells[threat].Affliction.DeadlineTick, 52448);
    EXPECT_EQ(f.Boss.NextStepTick(), 46008 + 6800);
    const Strings blast = f.To(52448);
    EXPECT_EQ(blast.back(), "52448 Detonated Threat/2 " + threat.ToString() + " dmg 8");

    // The third loop places two stones per step and shrinks the gaps by 0.85 squared.
    f.To(200000);
    EXPECT_GE(f.Boss.Escalation(), 3);
    EXPECT_EQ(Testing::Describe(f.Events).size(), f.Events.size());
}

TEST(EncounterTest, InfectionTurnsCorruptAndSpreadsNearThenFar) {
    BossScript loom;
    loom.InfectionMs = 3000;
    Fight f(loom, 1,
            BoardText::Parse("R A R\n"
                             "R A V\n"
                             "M V R"));
    f.Cells[Coord(1, 1)] = f.Cells[Coord(1, 1)].With(Affliction(K::Infection, 2, 1000, 0));
    EXPECT_EQ(f.To(999), Strings{});
    // Its only carrier neighbour takes the spread, with the infection's level and a fresh clock.
    EXPECT_EQ(f.To(1000), (Strings{"1000 Escalated Corruption/2 (1,1)", "1000 Placed Infection/2 (1,0)"}));
    EXPECT_EQ(f.Cells[Coord(1, 1)].Affliction, Affliction(K::Corruption, 2, 0, 0));
    EXPECT_EQ(f.Cells[Coord(1, 0)].Affliction, Affliction(K::Infection, 2, 4000, 1000));
    EXPECT_EQ(f.Boss.NextRotTick(), 2500);

    // Corruption wears the player down on its beat; the second corruption has no neighbour to
    // infect, so the spread goes to the far Arcane stone.
    EXPECT_EQ(f.To(4000), (Strings{"2500 Rotted Corruption/1 dmg 1", "4000 Escalated Corruption/2 (1,0)",
                                   "4000 Placed Infection/2 (0,2)", "4000 Rotted Corruption/2 dmg 2"}));
    EXPECT_EQ(f.Boss.PlayerHp(), 27);
    EXPECT_EQ(f.Boss.NextRotTick(), 5500);

    // Cleansed from outside, the beat stops at the tick of the change.
    for (Coord c : {Coord(1, 1), Coord(1, 0)}) f.Cells[c] = f.Cells[c].Cleansed();
    EXPECT_EQ(f.To(5000), Strings{});
    EXPECT_EQ(f.Boss.NextRotTick(), Ticks::Never);
}

TEST(EncounterTest, RotStopsAtMaxRot) {
    BossScript loom;
    loom.MaxRot = 2;
    loom.SpreadStrength = 5;
    Fight f(loom, 1, BoardText::Parse("A A A\nA A A"));
    f.Cells[Coord(0, 0)] = f.Cells[Coord(0, 0)].With(Affliction(K::Infection, 1, 10, 0));
    EXPECT_EQ(f.To(10).size(), 2u);  // the corruption and one infection: two rotten stones in all
    EXPECT_EQ(Encounter::RotOn(f.Cells), 2);
}

TEST(EncounterTest, ABeatOfNoLengthIsOneMillisecond) {
    BossScript loom;
    loom.CorruptionTickMs = 0;
    Fight f(loom, 1, BoardText::Parse("A A"));
    f.Cells[Coord(0, 0)] = f.Cells[Coord(0, 0)].With(Affliction(K::Corruption, 1, 0, 0));
    f.To(0);
    EXPECT_EQ(f.Boss.NextRotTick(), 1);
    EXPECT_EQ(f.To(10).size(), 10u);
    EXPECT_EQ(f.Boss.PlayerHp(), 20);
}

TEST(EncounterTest, ADrainLandsOnItsPoolOrIsLifted) {
    // The Drainer's second step drains Guard at 14000 for max(7000, 5500) ms.
    Fight f(BossScript::TheDrainer(), 8);
    f.Pools.Guard = 10;
    f.To(13999);
    EXPECT_EQ(f.To(14000).back(), "14000 Placed Drain/1 pool 1");
    EXPECT_TRUE(f.Boss.Draining());
    EXPECT_EQ(f.Boss.DrainStartTick(), 14000);
    EXPECT_EQ(f.Boss.DrainDeadlineTick(), 21000);
    EXPECT_EQ(f.To(20999), Strings{});
    EXPECT_EQ(f.To(21000), Strings{"21000 Drained Drain/0 dmg 10 pool 1"});
    EXPECT_EQ(f.Pools.Guard, 0);
    EXPECT_FALSE(f.Boss.Draining());

    // A use of the pool lifts it; another pool's does not.
    Fight used(BossScript::TheDrainer(), 8);
    used.Pools.Guard = 10;
    used.To(15000);
    used.Boss.LiftDrain(15000, StoneType::Attack, &used.Events);
    EXPECT_TRUE(used.Boss.Draining());
    used.Boss.LiftDrain(15000, StoneType::Defense, &used.Events);
    EXPECT_EQ(Testing::Describe(used.Events.back()), "15000 DrainLifted Drain/0 pool 1");
    EXPECT_EQ(used.Boss.DrainDeadlineTick(), Ticks::Never);
    for (const std::string& event : used.To(54999))
        EXPECT_EQ(event.find("Drain/"), std::string::npos) << event;

    // On an empty pool it is lifted the moment it is placed.
    Fight empty(BossScript::TheDrainer(), 8);
    empty.To(13999);
    EXPECT_EQ(empty.To(14000), (Strings{"14000 Placed Drain/1 pool 1", "14000 DrainLifted Drain/0 pool 1"}));
}

}  // namespace
}  // namespace Ombrel::Core

namespace Ombrel::Core {
namespace {

// A script drawn at random: any kinds, levels and counts, clocks and delays of 0 included, as long
// as a pass through it takes some time.
BossScript RandomScript(Rng& r) {
    BossScript s;
    const int steps = 1 + r.NextInt(6);
    for (int i = 0; i < steps; ++i) {
        BossStep step;
        step.DelayMs = r.NextInt(3) == 0 ? 0 : r.NextInt(4000);
        step.Kind = static_cast<AfflictionKind>(r.NextInt(9));
        step.Level = r.NextInt(4);
        step.Count = r.NextInt(4);
        step.CountdownMs = r.NextInt(3) == 0 ? 0 : r.NextInt(9000);
        step.Pool = static_cast<StoneType>(r.NextInt(5));
        if (r.NextInt(2)) step.Tell = "line " + std::to_string(i);
        s.Steps.push_back(step);
    }
    s.RestMs = 1 + r.NextInt(5000);
    s.MinCountdownMs = r.NextInt(2) * r.NextInt(3000);
    s.TellLeadMs = r.NextInt(2000);
    s.InfectionMs = r.NextInt(3) == 0 ? 0 : r.NextInt(5000);
    s.SpreadStrength = r.NextInt(4);
    s.MaxRot = r.NextInt(10);
    s.CorruptionTickMs = 100 + r.NextInt(2000);
    s.EscalatesEachLoop = r.NextInt(2) == 1;
    s.Endless = r.NextInt(2) == 1;
    s.MaxHp = 1000000;
    s.PlayerMaxHp = 100000;
    return s;
}

// What the session does between advances, always at the tick it has advanced to.
void Change(Fight& f, int what, std::int32_t tick) {
    switch (what) {
        case 0:
            f.Boss.Thaw(tick);
            break;
        case 1:
            f.Boss.Shock(1000);
            break;
        case 2:
            f.Boss.Hold(2000, &f.Cells);
            break;
        case 3:
            f.Boss.Delay(1500, &f.Cells);
            break;
        case 4:
            f.Boss.HitBoss(600000, tick, &f.Events);
            break;
        case 5:
            f.Boss.LiftDrain(tick, StoneType::Defense, &f.Events);
            break;
        case 6:  // a resolution that answered everything
            for (Coord c : f.Cells.AllCoords()) f.Cells[c] = f.Cells[c].Cleansed();
            break;
        case 7:
            f.Cells[Coord(2, 2)] = f.Cells[Coord(2, 2)].With(Affliction(K::Corruption, 1, 0, 0));
            break;
        default:
            f.Pools.Guard += 7;
            break;
    }
}

TEST(EncounterTest, OutsideChangesKeepTheFightIndependentOfHowItIsAdvanced) {
    Rng r(2026, 12);
    for (int trial = 0; trial < 20; ++trial) {
        SCOPED_TRACE(trial);
        const BossScript script = RandomScript(r);
        const std::uint64_t seed = r.NextUInt();
        const int end = 30000;
        std::vector<std::pair<std::int32_t, int>> changes;
        for (int k = 0; k < 6; ++k) changes.emplace_back(r.NextInt(end), r.NextInt(9));
        std::sort(changes.begin(), changes.end());
        const int frame = 60 + r.NextInt(400);

        Fight jumps(script, seed);
        Fight frames(script, seed);
        jumps.Pools.Guard = frames.Pools.Guard = 9;
        std::int32_t t = 0;
        for (auto [tick, what] : changes) {
            jumps.To(tick);
            Change(jumps, what, tick);
            for (; t + frame < tick; t += frame) frames.To(t + frame);
            t = tick;
            frames.To(tick);
            Change(frames, what, tick);
        }
        jumps.To(end);
        for (; t < end; t += frame) frames.To(std::min(t + frame, end));
        ASSERT_EQ(Capture(frames), Capture(jumps));
    }
}

}  // namespace
}  // namespace Ombrel::Core
