#pragma once

#include <algorithm>
#include <compare>
#include <cstdint>
#include <vector>

#include "core/coord.h"
#include "core/stone_type.h"

namespace Ombrel::Core {

// One pattern on the board: a stone type and its cells, each once, in board order.
// Immutable once made; the weave and the resolution records share copies of it.
class Pattern {
  public:
    // A pattern of a type over its cells, kept in board order.
    Pattern(StoneType type, std::vector<Coord> cells) : _type(type), _cells(std::move(cells)) {
        std::sort(_cells.begin(), _cells.end());
        _cells.erase(std::unique(_cells.begin(), _cells.end()), _cells.end());
    }

    // The type of the stone on the first cell.
    StoneType Type() const { return _type; }
    const std::vector<Coord>& Cells() const { return _cells; }
    std::int32_t Size() const { return static_cast<std::int32_t>(_cells.size()); }
    bool Contains(Coord c) const { return std::binary_search(_cells.begin(), _cells.end(), c); }

    bool operator==(const Pattern&) const = default;
    std::strong_ordering operator<=>(const Pattern&) const = default;

  private:
    StoneType _type;
    std::vector<Coord> _cells;
};

}  // namespace Ombrel::Core
