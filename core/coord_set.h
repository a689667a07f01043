#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/board.h"
#include "core/coord.h"

namespace Ombrel::Core {

// A set of cells of one board, kept as one flag per cell so that membership costs nothing and
// walking the set gives its cells in board order, the order every list of the rules is sorted in.
class CoordSet {
  public:
    // An empty set for a board of this shape.
    CoordSet(std::int32_t width, std::int32_t height) : _width(width), _height(height) {
        const std::size_t cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        if (cells > InlineCells) _heapFlags.assign(cells, 0);
    }
    // An empty set shaped like the board.
    explicit CoordSet(const Board& board) : CoordSet(board.Width(), board.Height()) {}

    // Adds the cell; false when it was there already or lies off the board.
    bool Add(Coord c) {
        if (!InBounds(c)) return false;
        auto& flag = Flags()[Index(c)];
        if (flag) return false;
        flag = 1;
        ++_count;
        return true;
    }
    // Adds every cell of the other set, a set of a board of the same shape.
    void AddAll(const CoordSet& other) {
        std::uint8_t* flags = Flags();
        const std::uint8_t* theirs = other.Flags();
        const std::size_t cells = static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height);
        for (std::size_t i = 0; i < cells; ++i) {
            if (!theirs[i] || flags[i]) continue;
            flags[i] = 1;
            ++_count;
        }
    }
    bool Contains(Coord c) const { return InBounds(c) && Flags()[Index(c)] != 0; }
    std::size_t Count() const { return _count; }
    bool Empty() const { return _count == 0; }

    // The cells in board order.
    std::vector<Coord> ToList() const {
        std::vector<Coord> cells;
        cells.reserve(_count);
        const std::uint8_t* flag = Flags();
        for (std::int32_t y = 0; y < _height; ++y)
            for (std::int32_t x = 0; x < _width; ++x, ++flag)
                if (*flag) cells.emplace_back(x, y);
        return cells;
    }

  private:
    bool InBounds(Coord c) const { return c.IsWithin(_width, _height); }
    std::size_t Index(Coord c) const {
        return static_cast<std::size_t>(c.X) +
               static_cast<std::size_t>(c.Y) * static_cast<std::size_t>(_width);
    }

    // Sets are made and dropped in every resolution step: the flags of a board of up to this many
    // cells (the game's hold 36) are kept inline, without the heap.
    static constexpr std::size_t InlineCells = 64;

    std::uint8_t* Flags() { return _heapFlags.empty() ? _inlineFlags.data() : _heapFlags.data(); }
    const std::uint8_t* Flags() const { return _heapFlags.empty() ? _inlineFlags.data() : _heapFlags.data(); }

    std::int32_t _width;
    std::int32_t _height;
    std::array<std::uint8_t, InlineCells> _inlineFlags{};
    std::vector<std::uint8_t> _heapFlags;
    std::size_t _count = 0;
};

}  // namespace Ombrel::Core
