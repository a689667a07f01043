#pragma once
// Counts the allocations of the bot's move search and the hint finder over whole simulated runs (with
// allocation_counter.cpp linked in).

#include <cstdint>
#include <span>

#include "tests/support/allocation_counter.h"

namespace Ombrel::Testing {

struct SearchAllocations {
    // The decision points met, and what the two searches allocated at them after the first.
    std::int64_t Decisions = 0;
    std::int64_t Allocations = 0;
    // The positions at which either search allocated.
    std::int64_t PositionsThatAllocated = 0;
};

// Plays a whole run from stage 1 for each seed, as the simulator does, and at every decision point
// runs the bot's decision and the hint finder on the position (each warmed once, on the first point of
// the first run), counting what they allocate.
SearchAllocations CountSearchAllocations(std::span<const std::uint64_t> seeds);

}  // namespace Ombrel::Testing
