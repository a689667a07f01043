#include "tests/support/search_allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "core/heuristic_player.h"
#include "core/hint_finder.h"
#include "tools/sim/bot_run.h"

namespace {

std::atomic<std::int64_t> allocations{0};

}  // namespace

// The replacements pair malloc with free; GCC, seeing the two inlined, takes them for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Every form that the deletes below may free (std::stable_sort's buffer takes the nothrow one), so that
// nothing of the sanitizers' own allocator meets this free.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size) {
    if (void* p = operator new(size, std::nothrow)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace Ombrel::Testing {

std::int64_t AllocationsSoFar() {
    return allocations.load(std::memory_order_relaxed);
}

SearchAllocations CountSearchAllocations(std::span<const std::uint64_t> seeds) {
    SearchAllocations counted;
    Core::HeuristicPlayer player;
    std::vector<Core::Coord> hints;
    bool warm = false;
    auto search = [&](const Core::BoardSession& session, std::int32_t tick) {
        player.Now = tick;
        if (!warm) {
            player.Decide(session);
            Core::HintFinder::Find(&session, hints);
            warm = true;
        }
        const std::int64_t before = AllocationsSoFar();
        player.Decide(session);
        Core::HintFinder::Find(&session, hints);
        const std::int64_t made = AllocationsSoFar() - before;
        ++counted.Decisions;
        counted.Allocations += made;
        counted.PositionsThatAllocated += made > 0;
    };
    // An hour of board time is far beyond where the bot falls: each run is played to its end.
    for (std::uint64_t seed : seeds)
        Sim::PlayBotRun({.Seed = seed, .Stage = 1, .MaxMs = 3600000, .AtDecision = search});
    return counted;
}

}  // namespace Ombrel::Testing
