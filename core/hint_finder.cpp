#include "core/hint_finder.h"

#include <algorithm>

#include "core/board_session.h"
#include "core/swapped_board.h"

namespace Ombrel::Core {

void HintFinder::Find(BoardSession* session, std::vector<Coord>& into) {
    into.clear();
    if (!session) return;
    session->ForEachAcceptedMove([&](Coord from, Coord to) {
        const Coord mover = Mover(session->Board(), from, to);
        if (std::find(into.begin(), into.end(), mover) == into.end()) into.push_back(mover);
    });
}

bool HintFinder::Any(BoardSession* session) {
    std::vector<Coord> hints;
    Find(session, hints);
    return !hints.empty();
}

Coord HintFinder::Mover(const Board& board, Coord from, Coord to) {
    // A pattern through the swap holds to exactly when the stone that lands on to stands in a line.
    return SwappedBoard(board, from, to).CompletesLineAt(to) ? from : to;
}

}  // namespace Ombrel::Core
