#pragma once

#include <vector>

#include "core/board.h"
#include "core/coord.h"

namespace Ombrel::Core {

class BoardSession;

// Finds the stones worth dragging: each stone whose move would be accepted into the weave.
// Fusions, closing moves and forced closes are never hints.
class HintFinder {
  public:
    // Fills into with the movers, each once, in board order of first discovery; empty without a session.
    static void Find(const BoardSession* session, std::vector<Coord>& into);
    static bool Any(const BoardSession* session);
    // The stone that moves into the pattern the swap from -> to makes: from when a pattern through the
    // swap holds to, else to. The board is only read.
    static Coord Mover(const Board& board, Coord from, Coord to);
};

}  // namespace Ombrel::Core
