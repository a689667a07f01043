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

TEST(PayoutCalculatorTest, ForGroupSplitsWeightByType) {
    const std::vector<GroupCase> cases{
        {StoneType::Attack, 5, 5, 5},  {StoneType::Arcane, 5, 3, 1},   {StoneType::Rune, 3, 2, 1},
        {StoneType::Defense, 4, 4, 0}, {StoneType::Vitality, 7, 7, 0}, {StoneType::Arcane, 1, 1, 0},
        {StoneType::Rune, 9, 5, 2},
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
