#pragma once

#include <cstdint>

#include "core/board.h"
#include "core/board_generator.h"
#include "core/coord.h"

namespace Ombrel::Core {

// A board seen as it would stand once the whole cells on A and B traded places, read without writing
// the board. A move search judges each candidate swap on it by the lines through the two cells alone,
// with no copy of the board and nothing to swap back.
class SwappedBoard {
  public:
    // The board with the cells on a and b traded, for as long as the board lives.
    SwappedBoard(const Core::Board& board, Coord a, Coord b)
        : _board(board), _a(a), _b(b), _cellA(&board[a]), _cellB(&board[b]) {}

    // The two swapped cells and the board's shape, as the line tests read them.
    Coord A() const { return _a; }
    Coord B() const { return _b; }
    std::int32_t Width() const { return _board.Width(); }
    std::int32_t Height() const { return _board.Height(); }
    bool InBounds(Coord c) const { return _board.InBounds(c); }
    // Does not test bounds, like the board's own indexer.
    const Cell& operator[](Coord c) const {
        const Cell* cell = &_board[c];
        return cell == _cellA ? *_cellB : cell == _cellB ? *_cellA : *cell;
    }

    // Whether a line of three or more runs through a cell once swapped.
    bool CompletesLineAt(Coord c) const { return BoardGenerator::CompletesLineAt(*this, c); }
    // Whether some pattern would run through either swapped cell (what FindContaining on the swapped
    // board through the two cells would find anything for).
    bool MakesPattern() const { return CompletesLineAt(_a) || CompletesLineAt(_b); }

  private:
    const Core::Board& _board;
    Coord _a;
    Coord _b;
    // The two swapped cells as they lie on the board: a read that lands on one gives the other.
    const Cell* _cellA;
    const Cell* _cellB;
};

}  // namespace Ombrel::Core
