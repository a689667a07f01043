#include "core/hint_finder.h"

#include <algorithm>

#include "core/board_session.h"
#include "core/swapped_board.h"

namespace Ombrel::Core {

void HintFinder::Find(const BoardSession* session, std::vector<Coord>& into) {
    into.clear();
    if (!session) return;
    // Room for every stone at once, so a later search with more movers than any before still allocates
    // nothing.
    const Board& board = session->Board();
    into.reserve(static_cast<std::size_t>(board.Width()) * static_cast<std::size_t>(board.Height()));
    session->ForEachAcceptedMove([&](Coord from, Coord to) {
        const Coord mover = Mover(session->Board(), from, to);
        if (std::find(into.begin(), into.end(), mover) == into.end()) into.push_back(mover);
    });
}

bool HintFinder::Any(const BoardSession* session) {
    bool any = false;
    if (session) session->ForEachAcceptedMove([&any](Coord, Coord) { any = true; });
    return any;
}

Coord HintFinder::Mover(const Board& board, Coord from, Coord to) {
    // A pattern through the swap holds to exactly when the stone that lands on to stands in a line.
    return SwappedBoard(board, from, to).CompletesLineAt(to) ? from : to;
}

}  // namespace Ombrel::Core
