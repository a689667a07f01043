#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

namespace Ombrel::Core {

// A cell address: X is the column (0 at the left), Y the row (0 at the top).
struct Coord {
    std::int32_t X = 0;
    std::int32_t Y = 0;

    constexpr Coord() = default;
    // The cell in column x, row y.
    constexpr Coord(std::int32_t x, std::int32_t y) : X(x), Y(y) {}

    // The cell dx columns and dy rows away.
    constexpr Coord Offset(std::int32_t dx, std::int32_t dy) const { return Coord(X + dx, Y + dy); }

    // Whether the cell lies on a width x height grid. A negative coordinate wraps to a large unsigned
    // one, so one comparison per axis tests both ends.
    constexpr bool IsWithin(std::int32_t width, std::int32_t height) const {
        return static_cast<std::uint32_t>(X) < static_cast<std::uint32_t>(width) &&
               static_cast<std::uint32_t>(Y) < static_cast<std::uint32_t>(height);
    }

    // Chebyshev distance, in 64 bits so addresses read from a file cannot overflow it.
    static constexpr std::int64_t Distance(Coord a, Coord b) {
        std::int64_t dx = static_cast<std::int64_t>(a.X) - b.X;
        std::int64_t dy = static_cast<std::int64_t>(a.Y) - b.Y;
        if (dx < 0) dx = -dx;
        if (dy < 0) dy = -dy;
        return dx > dy ? dx : dy;
    }

    // Whether both address the same cell.
    constexpr bool Equals(Coord other) const { return X == other.X && Y == other.Y; }
    constexpr bool operator==(const Coord&) const = default;

    // Row-major: by Y, then by X. This is the board order every scan of the rules uses.
    constexpr int CompareTo(Coord other) const {
        if (Y != other.Y) return Y < other.Y ? -1 : 1;
        if (X != other.X) return X < other.X ? -1 : 1;
        return 0;
    }
    constexpr std::strong_ordering operator<=>(const Coord& other) const {
        int c = CompareTo(other);
        return c < 0 ? std::strong_ordering::less
                     : (c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
    }

    // The hash of the address, the same on every platform.
    constexpr std::int32_t GetHashCode() const {
        return static_cast<std::int32_t>((static_cast<std::uint32_t>(X) * 397u) ^
                                         static_cast<std::uint32_t>(Y));
    }

    // The address as "(x,y)", for messages and test output.
    std::string ToString() const { return "(" + std::to_string(X) + "," + std::to_string(Y) + ")"; }

    // The eight neighbour offsets; every neighbour search of the rules walks them in this order.
    static const std::array<Coord, 8> MoveOffsets;
};

// Row by row from the top left, as the board order runs.
inline constexpr std::array<Coord, 8> Coord::MoveOffsets{Coord(-1, -1), Coord(0, -1), Coord(1, -1),
                                                         Coord(-1, 0),  Coord(1, 0),  Coord(-1, 1),
                                                         Coord(0, 1),   Coord(1, 1)};

}  // namespace Ombrel::Core

// Lets coordinates key the standard hashed containers.
template <>
struct std::hash<Ombrel::Core::Coord> {
    std::size_t operator()(Ombrel::Core::Coord c) const noexcept {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(c.GetHashCode()));
    }
};
