#include "core/pattern_finder.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "core/ruleset.h"

namespace Ombrel::Core {
namespace {

// Scratch state of one FindAll call: a disjoint set over the cells and an in-run flag per cell.
struct Scratch {
    explicit Scratch(std::size_t n) : parent(n), inRun(n, 0) { std::iota(parent.begin(), parent.end(), 0u); }
    std::vector<std::uint32_t> parent;
    std::vector<std::uint8_t> inRun;
};

// Path halving: every visited entry is pointed at its grandparent.
std::uint32_t Find(Scratch& s, std::uint32_t i) {
    while (s.parent[i] != i) {
        s.parent[i] = s.parent[s.parent[i]];
        i = s.parent[i];
    }
    return i;
}

// The smaller index stays the root, so every set's root is its first cell in board order.
void Union(Scratch& s, std::uint32_t a, std::uint32_t b) {
    std::uint32_t ra = Find(s, a);
    std::uint32_t rb = Find(s, b);
    if (ra == rb) return;
    if (ra < rb)
        s.parent[rb] = ra;
    else
        s.parent[ra] = rb;
}

// One row (dx 1) or column (dy 1) from its first cell: flags every run and joins it to its first cell.
void ScanLine(const Board& board, Scratch& s, Coord start, std::int32_t dx, std::int32_t dy,
              std::int32_t length) {
    const auto width = static_cast<std::uint32_t>(board.Width());
    auto coordAt = [&](std::int32_t k) { return start.Offset(k * dx, k * dy); };
    auto indexAt = [&](std::int32_t k) {
        const Coord c = coordAt(k);
        return static_cast<std::uint32_t>(c.X) + static_cast<std::uint32_t>(c.Y) * width;
    };
    std::int32_t k = 0;
    while (k < length) {
        const Cell& head = board[coordAt(k)];
        std::int32_t end = k + 1;
        if (head.HasStone()) {
            while (end < length && board[coordAt(end)].HasStone() && board[coordAt(end)].Type == head.Type)
                ++end;
            if (end - k >= Ruleset::MinPatternSize) {
                for (std::int32_t j = k; j < end; ++j) {
                    s.inRun[indexAt(j)] = 1;
                    Union(s, indexAt(k), indexAt(j));
                }
            }
        }
        k = end;
    }
}

}  // namespace

std::vector<Pattern> PatternFinder::FindAll(const Board& board) {
    const std::int32_t width = board.Width();
    const std::int32_t height = board.Height();
    Scratch s(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::int32_t y = 0; y < height; ++y) ScanLine(board, s, Coord(0, y), 1, 0, width);
    for (std::int32_t x = 0; x < width; ++x) ScanLine(board, s, Coord(x, 0), 0, 1, height);

    // A set's list is made when its first cell (its root) is met in board order.
    constexpr std::uint32_t none = UINT32_MAX;
    std::vector<std::uint32_t> listOf(s.parent.size(), none);
    std::vector<StoneType> types;
    std::vector<std::vector<Coord>> lists;
    for (Coord c : board.AllCoords()) {
        const auto i = static_cast<std::uint32_t>(c.X) +
                       static_cast<std::uint32_t>(c.Y) * static_cast<std::uint32_t>(width);
        if (!s.inRun[i]) continue;
        const std::uint32_t root = Find(s, i);
        if (listOf[root] == none) {
            listOf[root] = static_cast<std::uint32_t>(lists.size());
            types.push_back(board[c].Type);
            lists.emplace_back();
        }
        lists[listOf[root]].push_back(c);
    }
    std::vector<Pattern> patterns;
    patterns.reserve(lists.size());
    for (std::size_t k = 0; k < lists.size(); ++k) patterns.emplace_back(types[k], std::move(lists[k]));
    return patterns;
}

std::vector<Pattern> PatternFinder::FindContaining(const Board& board, std::span<const Coord> cells) {
    std::vector<Pattern> all = FindAll(board);
    std::vector<Pattern> kept;
    for (Pattern& pattern : all)
        if (std::any_of(cells.begin(), cells.end(), [&](Coord c) { return pattern.Contains(c); }))
            kept.push_back(std::move(pattern));
    return kept;
}

bool PatternFinder::HasAnyPattern(const Board& board) {
    return !FindAll(board).empty();
}

}  // namespace Ombrel::Core
