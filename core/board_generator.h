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

    // A fresh board without patterns that has at least one weavable move, dealt from rng.
    static Board CreateStartingBoard(const Ruleset& rules, Rng& rng);
    // Gives every empty cell a stone (one draw each) that makes no line where one can be avoided.
    static void FillWithoutPatterns(Board& board, const Ruleset& rules, Rng& rng);
    // Whether some swap of two neighbouring stones of different type or tier completes a line.
    // Ignores reach, afflictions and any open weave; the board is left as it was.
    static bool HasWeavableMove(const Board& board, const Ruleset& rules);
    // Shuffles the stones (with their afflictions) over the stone cells; false when there is no stone.
    static bool Reform(Board& board, const Ruleset& rules, Rng& rng);

    // The line tests read cells through InBounds and [], so they serve the board itself and a board
    // seen with two stones swapped (SwappedBoard) alike.

    // The cell holds a stone that stands in a row or column line of three or more of its type.
    template <typename Cells>
    static bool CompletesLineAt(const Cells& board, Coord c) {
        if (!board[c].HasStone()) return false;
        return RunLength(board, c, 1, 0) > 2 || RunLength(board, c, 0, 1) > 2;
    }
    // The length of the line of the cell's type through the cell along (dx, dy).
    template <typename Cells>
    static std::int32_t RunLength(const Cells& board, Coord c, std::int32_t dx, std::int32_t dy) {
        return StonesAlong(board, c, -dx, -dy) + 1 + StonesAlong(board, c, dx, dy);
    }
    // The consecutive cells past c, stepping by (dx, dy), that hold a stone of c's type.
    template <typename Cells>
    static std::int32_t StonesAlong(const Cells& board, Coord c, std::int32_t dx, std::int32_t dy) {
        // A zero step would count the same cell for ever.
        if (dx == 0 && dy == 0) return 0;
        const StoneType type = board[c].Type;
        std::int32_t count = 0;
        for (Coord at = c.Offset(dx, dy); board.InBounds(at); at = at.Offset(dx, dy)) {
            const Cell& cell = board[at];
            if (!cell.HasStone() || cell.Type != type) break;
            ++count;
        }
        return count;
    }
};

}  // namespace Ombrel::Core
