#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "core/board.h"
#include "core/coord_set.h"
#include "core/resolution_result.h"
#include "core/rng.h"
#include "core/ruleset.h"
#include "core/weave_state.h"

namespace Ombrel::Core {

// Resolves a closed weave on the live board: the woven step, then cascades, then totals and a re-form
// of a board left without a weavable swap. Every draw comes from the two generators passed in, in a
// fixed order (each step's refill column by column, then the re-form), so a stored run replays exactly.
class Resolver {
  public:
    // The most cascades one resolution runs.
    static constexpr std::int32_t MaxCascades = 64;

    // Called for each special as it is placed, before the board falls, so that whatever it does to the
    // new special's cell (an inherited infection) falls and travels with the stone.
    using ForgeHook = std::function<void(Board&, const ForgedSpecial&)>;

    // What the woven step yields beside its record: the tier sum of the fusions it fired.
    struct WovenStep {
        ResolutionStep Step;
        std::int32_t FusedTierSum = 0;
    };

    // attackTierBonus raises the tier that Attack patterns forge (1 while Rampage lasts).
    static ResolutionResult Resolve(Board& board, const Ruleset& rules, const WeaveState& weave,
                                    WeaveEndReason reason, Rng& refillRng, Rng& reshuffleRng,
                                    std::int32_t attackTierBonus, const ForgeHook& onForged = {});

    // The steps of a resolution, exposed for the tests and the benchmarks.
    static WovenStep ResolveWovenStep(Board& board, const Ruleset& rules, const WeaveState& weave,
                                      Rng& refillRng, std::int32_t attackTierBonus,
                                      const ForgeHook& onForged = {});
    // The patterns become the step's record.
    static ResolutionStep ResolveCascadeStep(Board& board, const Ruleset& rules,
                                             std::vector<Pattern> patterns, std::int32_t index,
                                             Rng& refillRng);
    // Takes the cells of an area that a blast clears into effectCells and the detonation's Cleared list:
    // not immune, not consumed by a pattern, not afflicted (afflicted stones survive blasts), not taken yet.
    static void AbsorbArea(const Board& board, const std::vector<Coord>& area, const CoordSet& immune,
                           const CoordSet& consumed, CoordSet& effectCells, Detonation& detonation);
    // One payout per stone type among the cells, in StoneTypes::All order.
    static void AddGroupedPayouts(const Board& board, const Ruleset& rules, const CoordSet& cells,
                                  ResolutionStep& step);
    static void FinishStep(Board& board, const Ruleset& rules, ResolutionStep& step, const CoordSet& consumed,
                           const CoordSet& effectCells);
    static void SettleBoard(Board& board, const Ruleset& rules, ResolutionStep& step, Rng& refillRng);
    // Drops every stone, afflictions and all, to the lowest free slot of its column; voids stay put.
    static void ApplyGravity(Board& board, std::vector<Fall>& falls);
    // Fills every empty cell, column by column from the left, each column from the top: one draw each.
    static void Refill(Board& board, Rng& refillRng, std::vector<Spawn>& spawns, const Ruleset& rules);
    // Whether spawn weights favour some type over another.
    static bool Leans(std::span<const std::int32_t> weights);
    static StoneType Draw(Rng& rng, std::span<const std::int32_t> weights);
};

}  // namespace Ombrel::Core
