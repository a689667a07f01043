#pragma once

#include <span>
#include <vector>

#include "core/board.h"
#include "core/pattern.h"

namespace Ombrel::Core {

// Finds the patterns of a board: row and column runs of three or more stones of one type, runs
// that share a cell joined into one pattern. Tier, axis and affliction play no part.
class PatternFinder {
  public:
    // Every pattern, in the board order of their first cells.
    static std::vector<Pattern> FindAll(const Board& board);
    // The patterns of FindAll that hold at least one of the cells, in FindAll order, each once.
    static std::vector<Pattern> FindContaining(const Board& board, std::span<const Coord> cells);
    static bool HasAnyPattern(const Board& board);
};

}  // namespace Ombrel::Core
