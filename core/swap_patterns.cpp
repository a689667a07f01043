#include "core/swap_patterns.h"

#include <algorithm>
#include <utility>

#include "core/board_generator.h"
#include "core/ruleset.h"

namespace Ombrel::Core {

void SwapPatterns::Gather(const SwappedBoard& board) {
    const std::size_t cellCount =
        static_cast<std::size_t>(board.Width()) * static_cast<std::size_t>(board.Height());
    if (_takenIn.size() != cellCount) {
        _takenIn.assign(cellCount, 0);
        _gather = 0;
        // Two patterns never hold more cells than the board: the list never grows past this.
        _cells.reserve(cellCount);
        _takenWith.reserve(cellCount);
    }
    if (++_gather == 0) {
        std::fill(_takenIn.begin(), _takenIn.end(), 0);
        _gather = 1;
    }
    _cells.clear();
    _takenWith.clear();
    _count = 0;
    GatherFrom(board, board.A());
    GatherFrom(board, board.B());
    // The finder lists patterns by their first cells in board order.
    if (_count == 2 && _cells[_found[1].Begin] < _cells[_found[0].Begin]) std::swap(_found[0], _found[1]);
}

void SwapPatterns::GatherFrom(const SwappedBoard& board, Coord seed) {
    if (Taken(board, seed) || !board[seed].HasStone()) return;
    const std::size_t begin = _cells.size();
    // The seed stands in a line exactly when a run through it takes cells.
    TakeRun(board, seed, Line::Row);
    TakeRun(board, seed, Line::Column);
    if (_cells.size() == begin) return;
    // A cell taken with its row run already has that whole row in the pattern: only its column can add
    // more, and the other way round.
    for (std::size_t k = begin; k < _cells.size(); ++k)
        TakeRun(board, _cells[k], _takenWith[k] == Line::Row ? Line::Column : Line::Row);
    Found& found = _found[_count++];
    found.Type = board[seed].Type;
    found.Begin = begin;
    found.Size = _cells.size() - begin;
    std::sort(_cells.begin() + static_cast<std::ptrdiff_t>(begin), _cells.end());
}

void SwapPatterns::TakeRun(const SwappedBoard& board, Coord c, Line line) {
    const std::int32_t dx = line == Line::Row ? 1 : 0;
    const std::int32_t dy = 1 - dx;
    const std::int32_t back = BoardGenerator::StonesAlong(board, c, -dx, -dy);
    const std::int32_t length = back + 1 + BoardGenerator::StonesAlong(board, c, dx, dy);
    if (length < Ruleset::MinPatternSize) return;
    const Coord first = c.Offset(-back * dx, -back * dy);
    for (std::int32_t k = 0; k < length; ++k) {
        const Coord at = first.Offset(k * dx, k * dy);
        std::uint32_t& takenIn = _takenIn[IndexOf(board, at)];
        if (takenIn == _gather) continue;
        takenIn = _gather;
        _cells.push_back(at);
        _takenWith.push_back(line);
    }
}

}  // namespace Ombrel::Core
