// The bot's move search and the hint finder run at every decision point and every idle hint: after
// their first search they must not touch the heap, whatever the position.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "tests/support/search_allocations.h"

namespace Ombrel::Testing {
namespace {

TEST(SearchAllocations, TheCounterSeesEveryAllocation) {
    const std::int64_t before = AllocationsSoFar();
    const auto made = std::make_unique<int>(7);
    EXPECT_EQ(AllocationsSoFar() - before, 1) << *made;
}

TEST(SearchAllocations, TheMoveSearchAndTheHintFinderAllocateNothingOverTenWholeRuns) {
    const std::array<std::uint64_t, 10> seeds{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const SearchAllocations counted = CountSearchAllocations(seeds);
    EXPECT_GT(counted.Decisions, 1000);
    EXPECT_EQ(counted.Allocations, 0)
        << counted.PositionsThatAllocated << " of " << counted.Decisions << " positions allocated";
}

}  // namespace
}  // namespace Ombrel::Testing
