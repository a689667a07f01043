#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/coord.h"
#include "core/stone_type.h"
#include "core/swapped_board.h"

namespace Ombrel::Core {

// The patterns a swap makes through its two cells: exactly what PatternFinder::FindContaining lists for
// the swapped board and the two cells, in the same order, each with its type and its cells in board
// order. They are gathered by walking out from the two cells along the runs that join them, so the rest
// of the board is never scanned, on buffers that are kept from one swap to the next: once they have
// grown to the board, a gather allocates nothing.
class SwapPatterns {
  public:
    // Replaces what the last call gathered with the patterns through the view's two swapped cells.
    void Gather(const SwappedBoard& board);

    // At most two: one through each swapped cell, or one through both.
    std::size_t Count() const { return _count; }
    StoneType Type(std::size_t k) const { return _found[k].Type; }
    std::span<const Coord> Cells(std::size_t k) const {
        return std::span<const Coord>(_cells).subspan(_found[k].Begin, _found[k].Size);
    }

  private:
    struct Found {
        StoneType Type = StoneType::Attack;
        std::size_t Begin = 0;
        std::size_t Size = 0;
    };

    enum class Line : std::uint8_t { Row, Column };

    // The connected pattern through the seed, unless the seed stands in no line or was gathered already.
    void GatherFrom(const SwappedBoard& board, Coord seed);
    // Takes the cells of the row or column line through c not taken yet, when the line is long enough
    // to be a run.
    void TakeRun(const SwappedBoard& board, Coord c, Line line);
    bool Taken(const SwappedBoard& board, Coord c) const { return _takenIn[IndexOf(board, c)] == _gather; }
    static std::size_t IndexOf(const SwappedBoard& board, Coord c) {
        return static_cast<std::size_t>(c.X) +
               static_cast<std::size_t>(c.Y) * static_cast<std::size_t>(board.Width());
    }

    // Per cell, the number of the gather that took it: a new gather needs no clearing.
    std::vector<std::uint32_t> _takenIn;
    std::uint32_t _gather = 0;
    std::vector<Coord> _cells;
    // Beside each cell while a pattern is gathered: the line it was taken with.
    std::vector<Line> _takenWith;
    std::array<Found, 2> _found;
    std::size_t _count = 0;
};

}  // namespace Ombrel::Core
