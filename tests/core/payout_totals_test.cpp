/*
 * Covers the arithmetic of the five pools and the damage total: adding by type, spending, clamping
 * and scaling.
 */
#include <gtest/gtest.h>

#include "core/payout_totals.h"

namespace Ombrel::Core {
namespace {

TEST(PayoutTotalsTest, PoolsFollowTheirTypes) {
    PayoutTotals totals;
    for (int i = 0; i < StoneTypes::Count; ++i)
        totals.AddPool(StoneTypes::All[static_cast<std::size_t>(i)], i + 1);
    EXPECT_EQ(totals, (PayoutTotals{1, 2, 3, 4, 5, 0}));
    // A value outside the known types falls to the Rune pool, for reading as well as adding: 5 +
    // 10 = 15.
    totals.AddPool(static_cast<StoneType>(12), 10);
    EXPECT_EQ(totals.Pool(StoneType::Rune), 15);
    EXPECT_EQ(totals.Pool(static_cast<StoneType>(12)), 15);
}

TEST(PayoutTotalsTest, SpendTakesOnlyWhatIsThere) {
    PayoutTotals totals{7, 0, 0, 0, 0, 0};
    EXPECT_EQ(totals.Spend(StoneType::Attack, 12), 7);
    EXPECT_EQ(totals.Momentum, 0);
    totals.Momentum = 5;
    // A negative amount spends nothing; taken literally, it would fill the pool.
    EXPECT_EQ(totals.Spend(StoneType::Attack, -3), 0);
    EXPECT_EQ(totals.Momentum, 5);
}

TEST(PayoutTotalsTest, ClampScaleAdd) {
    Ruleset rules;
    // Raises only the second pool's limit, from 30 to 40. Clamping cuts from above alone: -4
    // stays, and damage has no limit.
    rules.PoolCapacityExtra[1] = 10;
    PayoutTotals totals{50, 50, -4, 10, 31, 99};
    totals.Clamp(rules);
    EXPECT_EQ(totals, (PayoutTotals{30, 40, -4, 10, 30, 99}));
    totals.Clamp(20);
    EXPECT_EQ(totals, (PayoutTotals{20, 20, -4, 10, 20, 99}));
    // Halves round up, for damage too: 4.5 becomes 5 and 10.5 becomes 11.
    EXPECT_EQ((PayoutTotals{1, 3, 5, 0, 0, 7}).Scaled(150), (PayoutTotals{2, 5, 8, 0, 0, 11}));
    totals.Add(PayoutTotals{1, 1, 1, 1, 1, 1});
    EXPECT_EQ(totals, (PayoutTotals{21, 21, -3, 11, 21, 100}));
}

}  // namespace
}  // namespace Ombrel::Core
