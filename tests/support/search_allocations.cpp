/*
 * Replays bot runs and measures heap allocations at each decision by reading the program-wide
 * counter before and after the two searches. The player and the hint list outlive the single runs,
 * so later seeds reuse what they already hold.
 */
#include "tests/support/search_allocations.h"

#include <vector>

#include "core/heuristic_player.h"
#include "core/hint_finder.h"
#include "tools/sim/bot_run.h"

namespace Ombrel::Testing {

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
        // Read after the warm-up, whose allocations therefore stay out of the count.
        const std::int64_t before = AllocationsSoFar();
        player.Decide(session);
        Core::HintFinder::Find(&session, hints);
        const std::int64_t made = AllocationsSoFar() - before;
        ++counted.Decisions;
        counted.Allocations += made;
        // Adds one at most: five allocations at one position add 5 above and 1 here.
        counted.PositionsThatAllocated += made > 0;
    };
    // An hour of board time is far beyond where the bot falls: each run is played to its end.
    for (std::uint64_t seed : seeds)
        Sim::PlayBotRun({.Seed = seed, .Stage = 1, .MaxMs = 3600000, .AtDecision = search});
    return counted;
}

}  // namespace Ombrel::Testing
