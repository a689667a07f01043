/*
 * Checks the rule lookups that turn a Ruleset's plain, writable fields into costs, capacities,
 * weights, move windows and reach. The tests start from a default Ruleset, overwrite the fields
 * they care about and read the outcome back through the methods, so the expected numbers also pin
 * the defaults. Much of the attention goes to values outside the normal range, which are expected
 * to clamp or fall back.
 */
#include <gtest/gtest.h>

#include "core/ruleset.h"

namespace Ombrel::Core {
namespace {

TEST(RulesetTest, CopyIsIndependent) {
    Ruleset rules;
    Ruleset copy = rules.Copy();
    // The writes touch four separate arrays and a string, so a copy that shared any of them would
    // change the defaults read from the original below. The extra of 7 at index 1 belongs to
    // Defense: 30 + 7 = 37.
    copy.SpawnWeightPct[2] = 5;
    copy.Charges[0] = Charge::Rampage;
    copy.StoneWeightByTier[4] = 99;
    copy.PoolCapacityExtra[1] = 7;
    copy.Version = "x";
    EXPECT_EQ(rules.SpawnWeightPct[2], 100);
    EXPECT_EQ(rules.ChargeOf(StoneType::Attack), Charge::None);
    EXPECT_EQ(rules.StoneWeightByTier[4], 5);
    EXPECT_EQ(rules.CapacityOf(StoneType::Defense), 30);
    EXPECT_EQ(rules.Version, "0.2.0");
    EXPECT_EQ(copy.CapacityOf(StoneType::Defense), 37);
}

TEST(RulesetTest, CostsAndNames) {
    Ruleset rules;
    rules.FinisherCost = 1;
    rules.BraceCost = 2;
    rules.RestoreCost = 3;
    rules.ManaStormCost = 4;
    rules.ReweaveCost = 5;
    // Distinct costs 1 to 5 reveal any swap: the numeric order of PoolAction, the order of
    // StoneTypes::All and the cost fields must all line up.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(rules.CostOf(static_cast<PoolAction>(i)), i + 1);
        EXPECT_EQ(rules.CostOf(StoneTypes::All[static_cast<std::size_t>(i)]), i + 1);
        EXPECT_EQ(PoolActions::For(StoneTypes::All[static_cast<std::size_t>(i)]), static_cast<PoolAction>(i));
    }
    // An action outside the enum falls back to Reweave for both cost and name, whereas an unknown
    // Charge gets an empty name, the same as None.
    EXPECT_EQ(rules.CostOf(static_cast<PoolAction>(9)), 5);
    EXPECT_EQ(PoolActions::Name(static_cast<PoolAction>(9)), "Reweave");
    EXPECT_EQ(PoolActions::Name(PoolAction::ManaStorm), "Mana Storm");
    EXPECT_EQ(PoolActions::Name(Charge::None), "");
    EXPECT_EQ(PoolActions::Name(static_cast<Charge>(6)), "");
    EXPECT_EQ(PoolActions::Name(Charge::Stillness), "Stillness");
    EXPECT_EQ(rules.ContributionOf(StoneType::Arcane), 50);
    rules.RuneContributionPct = 70;
    EXPECT_EQ(rules.ContributionOf(StoneType::Attack), 70);
}

TEST(RulesetTest, CapacityNeverBelowOne) {
    Ruleset rules;
    rules.PoolCapacityExtra[3] = -100;
    EXPECT_EQ(rules.CapacityOf(StoneType::Arcane), 1);
}

TEST(RulesetTest, WeightsAndTiers) {
    Ruleset rules;
    // Tiers outside 0 to 4 clamp to the nearest end of the weight table, so 9 weighs the same as
    // tier 4 and -2 does not index before the array.
    EXPECT_EQ(rules.WeightOf(Cell::Special(StoneType::Attack, 9, BurstAxis::Row)), 5);
    EXPECT_EQ(rules.WeightOf(Cell::Special(StoneType::Attack, -2, BurstAxis::Row)), 1);
    EXPECT_EQ(rules.WeightOf(Cell::Special(StoneType::Attack, 2, BurstAxis::Row)), 3);
    EXPECT_EQ(rules.WeightOf(5, 3), 6);
    // The tier is the pattern size minus 4, capped at 4, so size 20 gives the same tier as size 8.
    const int tiers[][2] = {{4, 0}, {5, 1}, {6, 2}, {7, 3}, {8, 4}, {20, 4}};
    for (auto [size, tier] : tiers) EXPECT_EQ(rules.TierForPatternSize(size), tier) << size;
}

TEST(RulesetTest, WindowPerMove) {
    Ruleset rules;
    // Moves 0 and 1 have no window. From move 2 on the defaults give 2000 - (move - 2)^2 * 100:
    // move 5 gets 2000 - 900 = 1100, and move 6 would get 400 but is held at the floor of 500.
    const int windows[][2] = {{0, 0},    {1, 0},   {2, 2000}, {3, 1900},       {4, 1600},
                              {5, 1100}, {6, 500}, {40, 500}, {INT32_MAX, 500}};
    for (auto [move, window] : windows) EXPECT_EQ(rules.WindowMsForMove(move), window) << move;
}

TEST(RulesetTest, WindowPerMoveUnderExtremeBuilds) {
    // A build can set any step, start and floor, and a stored log any move count: the window is the
    // exact start - (move - 2)^2 x step, clamped to the floor and the 32-bit limit, without wrapping.
    struct Case {
        std::int32_t Start, Step, Floor, Move, Window;
    };
    // At move 46343 the square is 46341^2 = 2147488281, already past the 32-bit limit. With the
    // largest move and a step of 2 the product still just fits in 64 bits, but with a step at
    // either 32-bit extreme it does not. A negative step makes the window grow, so those rows test
    // the upper limit.
    const Case cases[] = {
        {.Start = 2000, .Step = 0, .Floor = 500, .Move = INT32_MAX, .Window = 2000},
        {.Start = 2000, .Step = -1, .Floor = 500, .Move = 3, .Window = 2001},
        {.Start = INT32_MAX, .Step = -1, .Floor = 500, .Move = 3, .Window = INT32_MAX},
        {.Start = 2000, .Step = INT32_MAX, .Floor = 500, .Move = 3, .Window = 500},
        {.Start = 2000, .Step = 1, .Floor = INT32_MIN, .Move = 1000, .Window = -994004},
        {.Start = 2000, .Step = 1, .Floor = INT32_MIN, .Move = 46343, .Window = INT32_MIN},
        {.Start = 2000, .Step = 1, .Floor = INT32_MIN, .Move = INT32_MAX, .Window = INT32_MIN},
        {.Start = 2000, .Step = 2, .Floor = INT32_MIN, .Move = INT32_MAX, .Window = INT32_MIN},
        {.Start = 2000, .Step = -2, .Floor = 500, .Move = INT32_MAX, .Window = INT32_MAX},
        {.Start = INT32_MIN, .Step = INT32_MIN, .Floor = 500, .Move = INT32_MAX, .Window = INT32_MAX},
        {.Start = INT32_MIN, .Step = INT32_MAX, .Floor = INT32_MIN, .Move = INT32_MAX, .Window = INT32_MIN},
        {.Start = -5, .Step = -1, .Floor = INT32_MIN, .Move = 4, .Window = -1},
    };
    for (const Case& c : cases) {
        Ruleset rules;
        rules.MoveTimerStartMs = c.Start;
        rules.MoveTimerQuadraticMs = c.Step;
        rules.MoveTimerFloorMs = c.Floor;
        EXPECT_EQ(rules.WindowMsForMove(c.Move), c.Window)
            << c.Start << " " << c.Step << " " << c.Floor << " " << c.Move;
    }
}

TEST(RulesetTest, Reach) {
    Ruleset rules;
    EXPECT_TRUE(rules.InReach(1, 1, true));
    EXPECT_TRUE(rules.InReach(-1, 0, false));
    EXPECT_FALSE(rules.InReach(0, 0, true));
    EXPECT_FALSE(rules.InReach(2, 0, true));
    rules.FirstMoveRange = 2;
    // The extended range counts only when the third argument is true; otherwise the same offset is
    // out of reach.
    EXPECT_TRUE(rules.InReach(2, 0, true));
    EXPECT_FALSE(rules.InReach(2, 0, false));
    EXPECT_FALSE(rules.InReach(2, 2, true));
    EXPECT_FALSE(rules.InReach(2, 1, true));
    rules.ReachDiagonal = true;
    EXPECT_TRUE(rules.InReach(-2, 2, true));
    // Even with ReachDiagonal set, a longer offset must lie on a straight or exact diagonal line,
    // and (2, 1) lies on neither.
    EXPECT_FALSE(rules.InReach(2, 1, true));
    // Half of INT64_MIN is a huge distance that can still be negated without overflow.
    EXPECT_FALSE(rules.InReach(INT64_MIN / 2, 0, true));
}

}  // namespace
}  // namespace Ombrel::Core
