/*
 * Checks how the weight of a group becomes pool gain and damage, and how the resulting entry is
 * added to running totals. ForGroup computes an entry from the rules alone; Apply then changes the
 * totals unless the entry is marked as answered.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/payout_calculator.h"

namespace Ombrel::Core {
namespace {

struct GroupCase {
    StoneType type;
    std::int32_t weight;
    std::int32_t poolGain;
    std::int32_t damage;
};

// Attack gives its full weight to both pool and damage, Defense and Vitality only to the pool.
// Arcane and Rune put half into the pool, rounded up: 5 gives 3, 9 gives 5.
TEST(PayoutCalculatorTest, ForGroupSplitsWeightByType) {
    const std::vector<GroupCase> cases{
        {.type = StoneType::Attack, .weight = 5, .poolGain = 5, .damage = 5},
        {.type = StoneType::Arcane, .weight = 5, .poolGain = 3, .damage = 1},
        {.type = StoneType::Rune, .weight = 3, .poolGain = 2, .damage = 1},
        {.type = StoneType::Defense, .weight = 4, .poolGain = 4, .damage = 0},
        {.type = StoneType::Vitality, .weight = 7, .poolGain = 7, .damage = 0},
        {.type = StoneType::Arcane, .weight = 1, .poolGain = 1, .damage = 0},
        {.type = StoneType::Rune, .weight = 9, .poolGain = 5, .damage = 2},
    };
    for (const GroupCase& c : cases) {
        PayoutEntry entry = PayoutCalculator::ForGroup(Ruleset(), c.type, 3, c.weight);
        EXPECT_EQ(entry.PoolGain, c.poolGain) << static_cast<int>(c.type) << " weight " << c.weight;
        EXPECT_EQ(entry.Damage, c.damage) << static_cast<int>(c.type) << " weight " << c.weight;
        EXPECT_EQ(entry.StoneCount, 3);
        EXPECT_EQ(entry.Weight, c.weight);
        EXPECT_FALSE(entry.Answered);
    }
    Ruleset rules;
    rules.AttackDamagePct = 150;
    rules.ArcaneContributionPct = 100;
    // 3 x 150 percent is 4.5, rounded up to 5. Of Arcane's 5 the pool takes 3, and at 100 percent
    // the other 2 all become damage; Rune ignores that setting.
    EXPECT_EQ(PayoutCalculator::ForGroup(rules, StoneType::Attack, 3, 3).Damage, 5);
    EXPECT_EQ(PayoutCalculator::ForGroup(rules, StoneType::Arcane, 3, 5).Damage, 2);
    EXPECT_EQ(PayoutCalculator::ForGroup(rules, StoneType::Rune, 3, 5).Damage, 1);
}

TEST(PayoutCalculatorTest, ApplyAddsUnlessAnswered) {
    PayoutTotals totals;
    PayoutEntry entry = PayoutCalculator::ForGroup(Ruleset(), StoneType::Rune, 4, 4);
    PayoutCalculator::Apply(totals, entry);
    EXPECT_EQ(totals, (PayoutTotals{0, 0, 0, 0, 2, 1}));
    entry.Answered = true;
    PayoutCalculator::Apply(totals, entry);
    EXPECT_EQ(totals, (PayoutTotals{0, 0, 0, 0, 2, 1}));
}

}  // namespace
}  // namespace Ombrel::Core
