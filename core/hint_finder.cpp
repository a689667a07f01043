#include "core/hint_finder.h"

#include <algorithm>

#include "core/board_session.h"

namespace Ombrel::Core {

void HintFinder::Find(BoardSession* session, std::vector<Coord>& into) {
    into.clear();
    if (!session) return;
    session->ForEachAcceptedMove([&](Coord from, Coord to) {
        const Coord mover = Mover(session->_board, from, to);
        if (std::find(into.begin(), into.end(), mover) == into.end()) into.push_back(mover);
    });
}

bool HintFinder::Any(BoardSession* session) {
    std::vector<Coord> hints;
    Find(session, hints);
    return !hints.empty();
}

Coord HintFinder::Mover(Board& board, Coord from, Coord to) {
    const std::vector<Pattern> patterns = BoardSession::PatternsOfSwap(board, from, to);
    const bool intoTo = std::any_of(patterns.begin(), patterns.end(), [to](const Pattern& p) { return p.Contains(to); });
    return intoTo ? from : to;
}

}  // namespace Ombrel::Core
