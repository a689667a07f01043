/*
 * Pins the boss scripts as data: which boss a stage gets, the limits each one sets and the exact
 * order of its steps. Each script is flattened into a single string, so a changed delay, level or
 * count shows up as a readable difference. Fields left out of that string, such as the pool a
 * drain hits, are checked one by one. The last test covers the defaults that a script or step
 * starts with.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/boss_script.h"

namespace Ombrel::Core {
namespace {

TEST(BossScriptTest, EachStageHasItsBoss) {
    // Stages outside 1 to 5 are clamped: -3 and 0 give the first boss, 7 the last.
    const std::vector<std::pair<int, std::string>> cases = {
        {-3, "The Reader"},   {0, "The Reader"}, {1, "The Reader"},    {2, "The Drainer"},
        {3, "The Corrupted"}, {4, "The Warden"}, {5, "The True Form"}, {7, "The True Form"},
    };
    for (const auto& [stage, name] : cases) EXPECT_EQ(BossScript::Stage(stage).Name, name) << stage;
}

TEST(BossScriptTest, EachRequestBuildsAFreshScript) {
    BossScript first = BossScript::TheReader();
    // Damages the returned copy. If the factory handed out shared data, the next request would see
    // the changed delay or no steps at all.
    first.Steps[0].DelayMs = 1;
    first.Steps.clear();
    EXPECT_EQ(BossScript::TheReader().Steps.size(), 4u);
    EXPECT_EQ(BossScript::TheReader().Steps[0].DelayMs, 5000);
}

// One line per step: delay, kind, level, count, clock, and whether a line is spoken.
std::string Shape(const BossScript& s) {
    // A first step of "5000:1/1x1@7000+ " waits 5000, places one level 1 affliction of kind 1
    // (Threat) with a 7000 clock, and has a line. The space is added after each step, the last
    // included, so expected strings end with one.
    std::string out;
    for (const BossStep& step : s.Steps)
        out += std::to_string(step.DelayMs) + ":" + std::to_string(static_cast<int>(step.Kind)) + "/" +
               std::to_string(step.Level) + "x" + std::to_string(step.Count) + "@" +
               std::to_string(step.CountdownMs) + (step.Tell.empty() ? "-" : "+") + " ";
    return out;
}

struct Expected {
    BossScript script;
    int maxHp, minCountdown, rest, maxFrozen, maxVoids;
    std::string shape;
};

TEST(BossScriptTest, TheFiveBossesAreAsDesigned) {
    // A delay of 0 makes a step land together with the one before it. The silent steps, marked
    // "-", are all of this sort, but a zero delay does not imply silence: the last boss's second
    // step has its own line.
    const std::vector<Expected> cases = {
        {.script = BossScript::TheReader(),
         .maxHp = 150,
         .minCountdown = 6000,
         .rest = 8000,
         .maxFrozen = 2,
         .maxVoids = 2,
         .shape = "5000:1/1x1@7000+ 12000:1/1x2@7000+ 10000:1/2x1@8000+ 8000:0/1x1@6000+ "},
        {.script = BossScript::TheDrainer(),
         .maxHp = 220,
         .minCountdown = 5500,
         .rest = 7000,
         .maxFrozen = 2,
         .maxVoids = 2,
         .shape = "5000:5/1x1@6000+ 9000:8/1x1@7000+ 9000:5/2x1@6000+ 9000:1/2x1@7000+ 7000:0/1x1@6000+ "},
        {.script = BossScript::TheCorrupted(),
         .maxHp = 300,
         .minCountdown = 5000,
         .rest = 7000,
         .maxFrozen = 2,
         .maxVoids = 2,
         .shape = "5000:3/1x1@8000+ 8000:5/1x1@6000+ 8000:3/1x1@8000+ 0:1/2x1@7000- 9000:5/2x1@6000+ "
                  "7000:0/1x1@6000+ "},
        {.script = BossScript::TheWarden(),
         .maxHp = 400,
         .minCountdown = 4500,
         .rest = 6000,
         .maxFrozen = 2,
         .maxVoids = 2,
         .shape = "5000:6/1x2@6000+ 8000:1/2x1@6500+ 9000:7/1x2@6000+ 9000:6/1x2@6000+ 0:2/1x2@6500- "
                  "11000:7/1x2@6000+ "
                  "0:1/2x1@6500- 7000:0/1x1@6000+ "},
        {.script = BossScript::TheTrueForm(),
         .maxHp = 150,
         .minCountdown = 4000,
         .rest = 6000,
         .maxFrozen = 3,
         .maxVoids = 3,
         .shape = "5000:1/2x1@7000+ 0:7/2x1@6000+ 8000:3/2x1@7000+ 0:2/2x1@7000- 8000:5/2x1@6000+ "
                  "8000:7/2x1@6000+ "
                  "0:6/1x2@6000- 10000:1/3x1@8000+ 7000:0/1x1@6000+ "},
    };
    for (const Expected& c : cases) {
        SCOPED_TRACE(c.script.Name);
        EXPECT_EQ(c.script.MaxHp, c.maxHp);
        EXPECT_EQ(c.script.PlayerMaxHp, 30);
        EXPECT_EQ(c.script.MinCountdownMs, c.minCountdown);
        EXPECT_EQ(c.script.RestMs, c.rest);
        EXPECT_EQ(c.script.MaxFrozen, c.maxFrozen);
        EXPECT_EQ(c.script.MaxVoids, c.maxVoids);
        EXPECT_EQ(Shape(c.script), c.shape);
        // The name selects the row: escalating, endless and scored must hold for the last boss and
        // be off for the other four.
        const bool last = c.script.Name == "The True Form";
        EXPECT_EQ(c.script.EscalatesEachLoop, last);
        EXPECT_EQ(c.script.Endless, last);
        EXPECT_EQ(c.script.Scored, last);
        // Every script ends on a rest, the pause the director shows before the loop.
        EXPECT_TRUE(c.script.Steps.back().IsRest());
    }
    EXPECT_EQ(BossScript::TheCorrupted().InfectionMs, 8000);
    // The step string does not show the pool, so the drain step needs its own check.
    EXPECT_EQ(BossScript::TheDrainer().Steps[1].Pool, StoneType::Defense);
    // The escaped bytes are the UTF-8 form of an em dash, which keeps the expected text
    // independent of this source file's encoding.
    EXPECT_EQ(BossScript::TheReader().Steps[0].Tell,
              "It studies you \xE2\x80\x94 a single thread pulls taut.");
}

TEST(BossScriptTest, ADefaultScriptIsThePracticeBoss) {
    const BossScript loom;
    EXPECT_EQ(loom.Name, "The Form");
    EXPECT_EQ(loom.MaxHp, 60);
    EXPECT_TRUE(loom.Steps.empty());
    EXPECT_EQ(loom.CorruptionTickMs, 1500);
    EXPECT_EQ(loom.TellLeadMs, 900);

    // A step rests if its kind is None or its count is 0. The lines below switch the kind on and
    // then the count off, so each condition is seen to work alone.
    BossStep step;
    EXPECT_TRUE(step.IsRest());
    step.Kind = AfflictionKind::Threat;
    EXPECT_FALSE(step.IsRest());
    step.Count = 0;
    EXPECT_TRUE(step.IsRest());
}

}  // namespace
}  // namespace Ombrel::Core
