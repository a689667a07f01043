/*
 * Creates a board's cells, and replaces or exchanges them in place. The shape is set once, at
 * construction, and CopyFrom refuses any other.
 */
#include "core/board.h"

#include <utility>

#include "core/errors.h"

namespace Ombrel::Core {

Board::Board(std::int32_t width, std::int32_t height) : _width(width), _height(height) {
    if (width <= 0 || height <= 0) throw ArgumentOutOfRangeError("width");
    // Both sides are widened first, so the product is not worked out in 32 bits.
    _cells.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Cell::EmptyCell);
}

void Board::CopyFrom(const Board& other) {
    if (other._width != _width || other._height != _height)
        throw ArgumentError("other", "Boards differ in shape.");
    _cells = other._cells;
}

void Board::Swap(Coord a, Coord b) {
    std::swap((*this)[a], (*this)[b]);
}

}  // namespace Ombrel::Core
