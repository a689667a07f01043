#include "core/pattern_finder.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/ruleset.h"

namespace Ombrel::Core {
namespace {

// Scratch state of one FindAll call, one entry per cell: its parent in a disjoint set over the cells,
// whether it lies in a run, and the chain of its set's cells. Boards of up to InlineCells
// cells (the game's hold 36) keep it on the stack; larger ones take the heap.
class Scratch {
  public:
    struct Entry {
        std::uint32_t parent;
        std::uint32_t size;  // on a root: the cells of its set
        std::uint32_t last;  // on a root: the last cell of its set met so far
        std::uint32_t next;  // the next cell of its set in board order
        bool inRun;
    };

    explicit Scratch(std::size_t n) {
        if (n > InlineCells) _heap.resize(n);
        _entries = n > InlineCells ? std::span<Entry>(_heap) : std::span<Entry>(_inline).first(n);
        for (std::uint32_t i = 0; i < n; ++i) _entries[i] = Entry{i, 0, i, i, false};
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    Entry& operator[](std::uint32_t i) { return _entries[i]; }

  private:
    static constexpr std::size_t InlineCells = 64;
    std::array<Entry, InlineCells> _inline;
    std::vector<Entry> _heap;
    std::span<Entry> _entries;
};

// Path halving: every visited entry is pointed at its grandparent.
std::uint32_t Find(Scratch& s, std::uint32_t i) {
    while (s[i].parent != i) {
        s[i].parent = s[s[i].parent].parent;
        i = s[i].parent;
    }
    return i;
}

// The smaller index stays the root, so every set's root is its first cell in board order.
void Union(Scratch& s, std::uint32_t a, std::uint32_t b) {
    std::uint32_t ra = Find(s, a);
    std::uint32_t rb = Find(s, b);
    if (ra == rb) return;
    if (ra < rb)
        s[rb].parent = ra;
    else
        s[ra].parent = rb;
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
                s[indexAt(k)].inRun = true;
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

    // Every flagged cell, in board order, is chained after the last cell met of its set, and its set's
    // root (the set's first cell) counts it; so each set lists its cells in board order and its
    // pattern's list is made once, at its size. Patterns come in the board order of their roots.
    std::size_t sets = 0;
    for (std::uint32_t i = 0; i < cells.size(); ++i) {
        if (!s[i].inRun) continue;
        Scratch::Entry& root = s[Find(s, i)];
        if (root.size++ == 0)
            ++sets;
        else
            s[root.last].next = i;
        root.last = i;
    }
    std::vector<Pattern> patterns;
    patterns.reserve(sets);
    for (std::uint32_t r = 0; r < cells.size(); ++r) {
        if (!s[r].inRun || s[r].parent != r) continue;
        std::vector<Coord> list;
        list.reserve(s[r].size);
        for (std::uint32_t i = r; list.size() < s[r].size; i = s[i].next)
            list.emplace_back(static_cast<std::int32_t>(i % across), static_cast<std::int32_t>(i / across));
        patterns.emplace_back(cells[r].Type, std::move(list));
    }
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
