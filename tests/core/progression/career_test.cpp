/*
 * Covers the lasting record of a player: statistics, finished challenges, the highest stage and
 * the skill points placed on nodes. Statistics come in as deltas through Absorb, which also
 * reports newly finished challenges; their points form a capped budget that Assign spends and Undo
 * partly gives back. Serialize and Parse carry all this as lines of text, and the later tests feed
 * Parse broken, extreme and empty text. Many tests start from a career with each challenge done,
 * because that gives a full budget.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/progression/career.h"

namespace Ombrel::Core {
namespace {

// Entries go in as listed. That order matters, since a career writes its statistics in the order
// in which they first came.
StatMap Delta(std::initializer_list<StatMap::Entry> entries) {
    StatMap delta;
    for (const auto& [stat, value] : entries) delta.Set(stat, value);
    return delta;
}

// Keeps the order of the challenges, so a comparison also checks the order in which they were
// finished.
std::vector<std::string> Ids(const std::vector<Challenge>& challenges) {
    std::vector<std::string> ids;
    for (const Challenge& challenge : challenges) ids.push_back(challenge.Id);
    return ids;
}

// A career whose every challenge is done, read from text so no statistic needs faking.
Career AllDone(const Progression& rules = Progression{}) {
    // The result has earned 89 points, more than the default cap of 50, so tests that use it with
    // default rules have exactly 50 to spend.
    std::string text;
    for (const Challenge& challenge : Challenges::All()) text += "done " + challenge.Id + "\n";
    return Career::Parse(text, rules);
}

TEST(ChallengesTest, TableAndLookup) {
    // Size and point total are fixed numbers: a change to the challenge table has to be carried
    // over here and to the earned points expected further down.
    EXPECT_EQ(Challenges::All().size(), 42u);
    EXPECT_EQ(Challenges::TotalPoints(), 89);
    ASSERT_NE(Challenges::Find("wave1"), nullptr);
    EXPECT_EQ(Challenges::Find("wave1")->Title, "Break the True Form's first wave");
    // Ids are case-sensitive: "weave" exists, "Weave" does not.
    EXPECT_EQ(Challenges::Find("Weave"), nullptr);
    EXPECT_EQ(Challenges::Find(""), nullptr);
    // The threshold itself counts: 300 meets it, 299 does not.
    EXPECT_TRUE(Challenges::Find("score300")->MetBy(300));
    EXPECT_FALSE(Challenges::Find("score300")->MetBy(299));
}

TEST(CareerTest, AbsorbAddsCountersRaisesBestsAndCompletesInTableOrder) {
    Career career;
    EXPECT_EQ(Ids(career.Absorb(Delta({{Stat::Weaves, 1}}))), std::vector<std::string>{"weave"});
    // The counter goes on to 2, but a challenge is reported only by the call that finishes it, so
    // the second weave returns nothing.
    EXPECT_TRUE(career.Absorb(Delta({{Stat::Weaves, 1}})).empty());
    EXPECT_EQ(career.Of(Stat::Weaves), 2);

    // One jump to 9 passes the marks at five, seven and nine together, and all three are reported
    // at once.
    EXPECT_EQ(Ids(career.Absorb(Delta({{Stat::LargestPattern, 9}}))),
              (std::vector<std::string>{"five", "seven", "nine"}));
    // This statistic is a best and not a counter: 6 neither replaces 9 nor is added to it. The
    // four finished challenges are the one for weaving and these three.
    career.Absorb(Delta({{Stat::LargestPattern, 6}}));
    EXPECT_EQ(career.Of(Stat::LargestPattern), 9);
    EXPECT_EQ(career.CompletedCount(), 4);
    EXPECT_TRUE(career.Completed("seven"));
}

TEST(CareerTest, HighestStageFollowsTheReachedStageOnlyWithADelta) {
    Career career;
    EXPECT_EQ(career.HighestStage(), 1);
    career.Absorb(Delta({{Stat::HighestStageReached, 4}}));
    EXPECT_EQ(career.HighestStage(), 4);
    // A later run that ends at a lower stage does not take the stage back.
    career.Absorb(Delta({{Stat::HighestStageReached, 2}}));
    EXPECT_EQ(career.HighestStage(), 4);

    // A career read with a low stage line but a high best only catches up when a delta comes.
    Career read = Career::Parse("stage 2\nstat HighestStageReached 5\n");
    // Without an argument Absorb finishes challenges from the statistics already read but leaves
    // the stage at 2. Passing a delta, even an empty one, also raises the stage to the best of 5.
    read.Absorb();
    EXPECT_EQ(read.HighestStage(), 2);
    EXPECT_TRUE(read.Completed("trueform"));
    read.Absorb(StatMap{});
    EXPECT_EQ(read.HighestStage(), 5);
}

TEST(CareerTest, CounterSumsSaturateInsteadOfWrapping) {
    Career career = Career::Parse("stat Weaves 2147483000\nstat Blocks -2147483000\n");
    // 2147483000 + 1000 passes INT_MAX by 353, and the negative sum passes INT_MIN by 352; both
    // stop at the limit.
    career.Absorb(Delta({{Stat::Weaves, 1000}, {Stat::Blocks, -1000}}));
    EXPECT_EQ(career.Of(Stat::Weaves), INT_MAX);
    EXPECT_EQ(career.Of(Stat::Blocks), INT_MIN);
}

TEST(CareerTest, SkillPointsAreCappedAtTheBudget) {
    Career career = AllDone();
    EXPECT_EQ(career.Earned(), 89);
    // The budget is the smaller of points earned and cap: 89 against 50 here, 89 against 10 in the
    // last line.
    EXPECT_EQ(career.Budget(), 50);
    EXPECT_TRUE(career.Assign("x", 20));
    EXPECT_EQ(career.Spent(), 20);
    EXPECT_EQ(career.Spendable(), 30);
    EXPECT_EQ(AllDone(Progression{10, 3}).Budget(), 10);
}

TEST(CareerTest, AssignRefusals) {
    struct Case {
        const char* Id;
        int Cost;
    };
    // 51 is one more than the budget of 50. A cost of zero or below is refused as well; a negative
    // one would otherwise hand out points.
    for (Case c : {Case{.Id = "", .Cost = 1}, Case{.Id = "momentum.edge", .Cost = 0},
                   Case{.Id = "momentum.edge", .Cost = -3}, Case{.Id = "momentum.edge", .Cost = 51}}) {
        Career career = AllDone();
        EXPECT_FALSE(career.Assign(c.Id, c.Cost)) << c.Id << " " << c.Cost;
        EXPECT_TRUE(career.Assignments().empty());
        EXPECT_EQ(career.Spendable(), 50);
    }
}

// Placing the fourth node locks the first: "b", "c" and "d" can be taken back, "a" cannot.
TEST(CareerTest, OnlyTheLatestThreePlacementsCanBeUndone) {
    Career career = AllDone();
    for (const char* id : {"a", "b", "c", "d"}) ASSERT_TRUE(career.Assign(id, 1));
    EXPECT_EQ(career.Undoable(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(career.Undo());
    EXPECT_FALSE(career.Undo());
    ASSERT_EQ(career.Assignments().size(), 1u);
    EXPECT_EQ(career.Assignments()[0].NodeId, "a");
    // The lock stays: a new placement is undoable, the locked one is not.
    ASSERT_TRUE(career.Assign("e", 1));
    // Only one placement is undoable although two are present and three would be allowed, because
    // the lock count of 1 does not fall when later placements are undone.
    EXPECT_EQ(career.Undoable(), 1);
    EXPECT_NE(career.Serialize().find("locked 1\n"), std::string::npos);
}

TEST(CareerTest, ResetKeepsTheRules) {
    Career career(Progression{7, 1});
    career.Absorb(Delta({{Stat::HighestStageReached, 3}, {Stat::Weaves, 1}}));
    career.Assign("a", 1);
    // Everything earned or placed goes, while the rules given to the constructor stay; a reset to
    // a default career would bring the cap back to 50.
    career.Reset();
    EXPECT_EQ(career.HighestStage(), 1);
    EXPECT_EQ(career.Of(Stat::Weaves), 0);
    EXPECT_EQ(career.CompletedCount(), 0);
    EXPECT_TRUE(career.Assignments().empty());
    EXPECT_EQ(career.Undoable(), 0);
    EXPECT_EQ(career.Rules().SkillPointCap, 7);
}

TEST(CareerTextTest, WritesEntriesInTheOrderTheyCame) {
    Career career;
    career.Absorb(Delta({{Stat::Blocks, 2}, {Stat::Weaves, 3}}));
    // Weaves grows to 3 + 1 = 4 but keeps its place behind Blocks. Finished challenges that come
    // from one delta follow the challenge table instead, which is why weave is written before
    // block.
    career.Absorb(Delta({{Stat::LargestPattern, 5}, {Stat::Weaves, 1}, {Stat::HighestStageReached, 2}}));
    // A zero-valued statistic keeps its place in the order but is not written.
    career.Absorb(Delta({{Stat::Finishers, 0}}));
    ASSERT_TRUE(career.Assign("guard.stance", 1));
    ASSERT_TRUE(career.Assign("momentum.edge", 1));
    EXPECT_EQ(career.Serialize(),
              "career 1\n"
              "stage 2\n"
              "locked 0\n"
              "stat Blocks 2\n"
              "stat Weaves 4\n"
              "stat LargestPattern 5\n"
              "stat HighestStageReached 2\n"
              "done weave\n"
              "done block\n"
              "done five\n"
              "assign guard.stance 1\n"
              "assign momentum.edge 1\n");
}

TEST(CareerTextTest, SmallCareer) {
    Career career = Career::Parse("stage 3\n");
    career.Absorb(Delta({{Stat::Weaves, 12}}));
    EXPECT_EQ(career.Serialize(), "career 1\nstage 3\nlocked 0\nstat Weaves 12\ndone weave\n");
}

TEST(CareerTextTest, DamagedFileReadsWhatItCanAndWritesBackKnownText) {
    const std::string damaged =
        "career 1\r\n"
        "stage 0\r\n"
        "stage 3\n"
        "stage abc\n"
        "stage 99999999999\n"
        "stage\n"
        "\n"
        "   \t \n"
        "locked 9\n"
        "stat Weaves 12\n"
        "stat NoSuch 4\n"
        "stat 250 7\n"
        "stat Weaves 1x\n"
        "stat  Blocks 3\n"
        "stat LargestPattern\n"
        "stat HighestTier -2 extra words\n"
        "stat Braces 0\n"
        "done weave\n"
        "done nosuch\n"
        "done WEAVE\n"
        "done weave\n"
        "assign momentum.edge 1\n"
        "assign momentum.edge 1\n"
        "assign mystery 2\n"
        "assign guard.stance x\n"
        "assign guard.stance 2147483648\n"
        "Stage 5\n"
        "frobnicate 3\n"
        "\xff\xfe garbage";
    // -1 is no possible count, so the check below also proves that Parse wrote to the variable.
    std::int32_t skipped = -1;
    const Career career = Career::Parse(damaged, Progression{}, &skipped);
    // Every line that gave nothing: the header and a repeated "done" are read.
    EXPECT_EQ(skipped, 14);
    // What the career writes is fully readable again, including the unnamed statistic and the
    // unknown node. The count is set anew by each call: 14 does not carry over.
    Career::Parse(career.Serialize(), Progression{}, &skipped);
    EXPECT_EQ(skipped, 0);
    EXPECT_EQ(career.HighestStage(), 3);
    EXPECT_EQ(career.Of(Stat::Weaves), 12);
    // A number without a name is kept under that number, so the value is still there when the
    // career is written back.
    EXPECT_EQ(career.Of(static_cast<Stat>(250)), 7);
    // The line for Blocks has two spaces before the name and is not read.
    EXPECT_EQ(career.Of(Stat::Blocks), 0);
    EXPECT_EQ(career.CompletedCount(), 1);
    // The lock of 9 is cut to the three placements that were read, which leaves nothing to undo
    // and is written back as 3.
    EXPECT_EQ(career.Undoable(), 0);
    // Unknown node ids cost what the file says.
    EXPECT_EQ(career.Spent(), 4);
    EXPECT_EQ(career.Serialize(),
              "career 1\n"
              "stage 3\n"
              "locked 3\n"
              "stat Weaves 12\n"
              "stat 250 7\n"
              "stat HighestTier -2\n"
              "done weave\n"
              "assign momentum.edge 1\n"
              "assign momentum.edge 1\n"
              "assign mystery 2\n");
}

TEST(CareerTextTest, MissingOrEmptyTextGivesAFreshCareer) {
    for (const char* text : {"", "\n\n", "career 1\n"}) {
        const Career career = Career::Parse(text, Progression{9, 2});
        EXPECT_EQ(career.Serialize(), "career 1\nstage 1\nlocked 0\n") << text;
        EXPECT_EQ(career.Rules().SkillPointCap, 9);
    }
}

TEST(CareerTextTest, UndoLockIsBroughtIntoRange) {
    struct Case {
        const char* Lock;
        int Undoable;
    };
    // Two placements are fewer than the undo limit of three, so the lock alone decides: -5 counts
    // as 0 and leaves two, 9 counts as 2 and leaves none. The lowest 32-bit value shows that the
    // lock is brought into range before it is subtracted, since 2 minus that value would overflow.
    const std::string placements = "assign a 1\nassign b 1\n";
    for (Case c :
         {Case{.Lock = "locked -5\n", .Undoable = 2}, Case{.Lock = "locked -2147483648\n", .Undoable = 2},
          Case{.Lock = "locked 9\n", .Undoable = 0}, Case{.Lock = "locked 1\n", .Undoable = 1}}) {
        Career career = Career::Parse(c.Lock + placements);
        EXPECT_EQ(career.Undoable(), c.Undoable) << c.Lock;
        for (int i = 0; i < c.Undoable; ++i) EXPECT_TRUE(career.Undo());
        EXPECT_FALSE(career.Undo()) << c.Lock;
        EXPECT_EQ(career.Assignments().size(), static_cast<std::size_t>(2 - c.Undoable));
    }
}

TEST(CareerTextTest, HugeCostsFromAFileDoNotOverflow) {
    const Career career = Career::Parse("assign a 2147483647\nassign b 2147483647\n");
    // No challenge is done, so the budget is 0. The two costs add up to INT_MAX at most, and 0 -
    // INT_MAX still fits.
    EXPECT_EQ(career.Spent(), INT_MAX);
    EXPECT_EQ(career.Spendable(), -INT_MAX);
    const Career negative = Career::Parse("assign a -2147483648\nassign b -2147483648\n");
    EXPECT_EQ(negative.Spent(), INT_MIN);
    // 0 - INT_MIN is one more than an int can hold, so the result stops at INT_MAX.
    EXPECT_EQ(negative.Spendable(), INT_MAX);
}

TEST(CareerTextTest, RoundTrip) {
    Career career = AllDone();
    career.Absorb(Delta({{Stat::MostWaves, 3}, {Stat::Reweaves, 8}, {Stat::HighestStageReached, 5}}));
    for (const char* id : {"a", "b", "c", "d", "e"}) career.Assign(id, 2);
    const Career back = Career::Parse(career.Serialize());
    // Equal text alone could hide something that is lost already when writing, so the lines below
    // also compare the values themselves. Of five placements two are locked, and the three others
    // must still be undoable after reading.
    EXPECT_EQ(back.Serialize(), career.Serialize());
    EXPECT_EQ(back.HighestStage(), 5);
    EXPECT_EQ(back.Undoable(), 3);
    EXPECT_EQ(back.Assignments(), career.Assignments());
    EXPECT_EQ(back.Of(Stat::Reweaves), 8);
}

}  // namespace
}  // namespace Ombrel::Core
