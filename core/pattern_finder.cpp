#include "core/pattern_finder.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <numeric>

#include "core/ruleset.h"

namespace Ombrel::Core {
namespace {

constexpr std::uint32_t NoPattern = UINT32_MAX;

// Scratch state of one FindAll call: a disjoint set over the cells, an in-run flag per cell and, per set
// root, the number of its pattern. It lives in a buffer on the stack that holds it for boards of up to a
// few hundred cells (the game's hold 36), and takes the heap only beyond that.
class Scratch {
  public:
    explicit Scratch(std::size_t n)
        : _arena(_buffer.data(), _buffer.size()),
          parent(n, &_arena),
          inRun(n, 0, &_arena),
          patternOf(n, NoPattern, &_arena) {
        std::iota(parent.begin(), parent.end(), 0u);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

  private:
    alignas(std::uint32_t) std::array<std::byte, 1024> _buffer;
    std::pmr::monotonic_buffer_resource _arena;

  public:
    std::pmr::vector<std::uint32_t> parent;
    std::pmr::vector<std::uint8_t> inRun;
    std::pmr::vector<std::uint32_t> patternOf;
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

// One line of the board, length cells from the cell at index first, one step apart (1 along a row,
// the width down a column): flags every run and joins it to its first cell. Whether it found a run.
bool ScanLine(std::span<const Cell> cells, Scratch& s, std::uint32_t first, std::uint32_t step,
              std::int32_t length) {
    const auto indexAt = [&](std::int32_t k) { return first + static_cast<std::uint32_t>(k) * step; };
    bool found = false;
    std::int32_t k = 0;
    while (k < length) {
        const Cell& head = cells[indexAt(k)];
        std::int32_t end = k + 1;
        if (head.HasStone())
            while (end < length && cells[indexAt(end)].HasStone() && cells[indexAt(end)].Type == head.Type)
                ++end;
        if (end - k >= Ruleset::MinPatternSize) {
            found = true;
            const std::uint32_t root = indexAt(k);
            for (; k < end; ++k) {
                s.inRun[indexAt(k)] = 1;
                Union(s, root, indexAt(k));
            }
        }
        k = end;
    }
    return found;
}

}  // namespace

std::vector<Pattern> PatternFinder::FindAll(const Board& board) {
    const std::int32_t width = board.Width();
    const std::int32_t height = board.Height();
    Scratch s(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const std::span<const Cell> cells = board.Cells();
    const auto across = static_cast<std::uint32_t>(width);
    bool anyRun = false;
    for (std::int32_t y = 0; y < height; ++y)
        anyRun |= ScanLine(cells, s, static_cast<std::uint32_t>(y) * across, 1, width);
    for (std::int32_t x = 0; x < width; ++x)
        anyRun |= ScanLine(cells, s, static_cast<std::uint32_t>(x), across, height);
    if (!anyRun) return {};

    // A set's pattern is numbered when its first cell (its root) is met in board order. Its cells are
    // counted first, so that each pattern's list is made once, at its size.
    std::pmr::vector<StoneType> types(s.parent.get_allocator());
    std::pmr::vector<std::size_t> sizes(s.parent.get_allocator());
    for (std::uint32_t i = 0; i < cells.size(); ++i) {
        if (!s.inRun[i]) continue;
        std::uint32_t& pattern = s.patternOf[Find(s, i)];
        if (pattern == NoPattern) {
            pattern = static_cast<std::uint32_t>(types.size());
            types.push_back(cells[i].Type);
            sizes.push_back(0);
        }
        ++sizes[pattern];
    }
    std::pmr::vector<std::vector<Coord>> lists(types.size(), s.parent.get_allocator());
    for (std::size_t k = 0; k < lists.size(); ++k) lists[k].reserve(sizes[k]);
    for (std::uint32_t i = 0; i < cells.size(); ++i) {
        if (!s.inRun[i]) continue;
        const auto x = static_cast<std::int32_t>(i % across);
        const auto y = static_cast<std::int32_t>(i / across);
        lists[s.patternOf[Find(s, i)]].emplace_back(x, y);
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
