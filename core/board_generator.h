#pragma once

#include <cstdint>

#include "core/board.h"
#include "core/rng.h"
#include "core/ruleset.h"

namespace Ombrel::Core {

// Deals starting boards, tells whether a board has a weavable swap, and re-forms a board that has none.
// The generator passed in is the caller's: a fresh StartingBoard stream per deal, the run's Reshuffle
// stream for re-forms.
class BoardGenerator {
  public:
    // A deal is retried until it has a weavable swap, up to this many deals; the last is kept regardless.
    static constexpr int MaxDeals = 64;
    // A re-form shuffles until the board has no pattern and a weavable swap, up to this many rounds.
    static constexpr int MaxReformRounds = 64;

    static Board CreateStartingBoard(const Ruleset& rules, Rng& rng);
    // Gives every empty cell a stone (one draw each) that makes no line where one can be avoided.
    static void FillWithoutPatterns(Board& board, const Ruleset& rules, Rng& rng);
    // Whether some swap of two neighbouring stones of different type or tier completes a line.
    // Ignores reach, afflictions and any open weave; the board is left as it was.
    static bool HasWeavableMove(const Board& board, const Ruleset& rules);
    // Shuffles the stones (with their afflictions) over the stone cells; false when there is no stone.
    static bool Reform(Board& board, const Ruleset& rules, Rng& rng);
    static bool CompletesLineAt(const Board& board, Coord c);
    static std::int32_t RunLength(const Board& board, Coord c, std::int32_t dx, std::int32_t dy);
};

}  // namespace Ombrel::Core
