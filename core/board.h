#pragma once

#include <cstdint>
#include <iterator>
#include <span>
#include <vector>

#include "core/cell.h"
#include "core/coord.h"

namespace Ombrel::Core {

// Every coordinate of a board in board order: rows from the top, each row from the left.
class CoordRange {
  public:
    // Walks the coordinates in board order.
    class Iterator {
      public:
        // What the standard algorithms ask of a forward iterator.
        using value_type = Coord;
        using difference_type = std::ptrdiff_t;
        using iterator_category = std::forward_iterator_tag;

        Iterator() = default;
        // An iterator at one coordinate of a board this wide.
        Iterator(std::int32_t width, Coord at) : _width(width), _at(at) {}
        // The coordinate it stands on; ++ moves on in board order.
        Coord operator*() const { return _at; }
        Iterator& operator++() {
            if (++_at.X == _width) {
                _at.X = 0;
                ++_at.Y;
            }
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++*this;
            return old;
        }
        // Iterators meet when they stand on the same coordinate.
        bool operator==(const Iterator& other) const { return _at == other._at; }

      private:
        std::int32_t _width = 0;
        Coord _at;
    };

    // The coordinates of a board of this shape.
    CoordRange(std::int32_t width, std::int32_t height) : _width(width), _height(height) {}
    // The top-left cell, and one past the last row.
    Iterator begin() const { return Iterator(_width, Coord(0, 0)); }
    Iterator end() const { return Iterator(_width, Coord(0, _height)); }

  private:
    std::int32_t _width;
    std::int32_t _height;
};

// A Width x Height grid of cells stored row-major. Its shape never changes; stages replace
// its stones in place (CopyFrom) so every holder of a reference sees the new board.
class Board {
  public:
    // An empty board of this shape.
    Board(std::int32_t width, std::int32_t height);

    // The board's columns and rows.
    std::int32_t Width() const { return _width; }
    std::int32_t Height() const { return _height; }

    // An independent copy of every cell.
    Board Clone() const { return *this; }
    // Throws "Boards differ in shape." and leaves this board unchanged when the shapes differ.
    void CopyFrom(const Board& other);

    // Whether the cell lies on the board.
    bool InBounds(Coord c) const { return c.IsWithin(_width, _height); }

    // The indexers do not test bounds; callers test InBounds first.
    const Cell& operator[](Coord c) const { return _cells[Index(c.X, c.Y)]; }
    Cell& operator[](Coord c) { return _cells[Index(c.X, c.Y)]; }
    const Cell& At(std::int32_t x, std::int32_t y) const { return _cells[Index(x, y)]; }
    Cell& At(std::int32_t x, std::int32_t y) { return _cells[Index(x, y)]; }

    // Every coordinate in board order, for range-for loops.
    CoordRange AllCoords() const { return CoordRange(_width, _height); }
    // Every cell in board order, for scans that walk the board by index: cell (x, y) is at x + y * Width.
    std::span<const Cell> Cells() const { return _cells; }

    // Exchanges the two whole cells, afflictions included.
    void Swap(Coord a, Coord b);

    bool operator==(const Board&) const = default;

  private:
    std::size_t Index(std::int32_t x, std::int32_t y) const {
        return static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * static_cast<std::size_t>(_width);
    }

    std::int32_t _width;
    std::int32_t _height;
    std::vector<Cell> _cells;
};

}  // namespace Ombrel::Core
