#include "core/hint_finder.h"

#include <algorithm>

#include "core/board_session.h"

namespace Ombrel::Core {

void HintFinder::Find(BoardSession* session, std::vector<Coord>& into) {
    into.clear();
    if (!session) return;
    const Ruleset& rules = session->Rules();
    Board& board = session->_board;
    std::int32_t reach = session->Weave().MoveCount == 0 ? rules.FirstMoveRange : rules.MoveRange;
    // No target lies farther than the board is wide or high, whatever reach a build grants.
    reach = std::clamp(reach, 0, std::max(board.Width(), board.Height()));
    for (Coord c : board.AllCoords()) {
        if (!board[c].HasStone()) continue;
        for (std::int32_t dy = -reach; dy <= reach; ++dy) {
            for (std::int32_t dx = -reach; dx <= reach; ++dx) {
                if (dx == 0 && dy == 0) continue;
                const Coord t = c.Offset(dx, dy);
                if (!board.InBounds(t) || session->Preview(c, t) != MoveVerdict::Accepted) continue;
                const Coord mover = Mover(board, c, t);
                if (std::find(into.begin(), into.end(), mover) == into.end()) into.push_back(mover);
            }
        }
    }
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
