/*
 * Keeps the list of bound patterns and the set of locked cells in step: Bind updates both, while a
 * change through Unbind has to be followed by RebuildBoundCells.
 */
#include "core/weave_state.h"

#include <algorithm>

namespace Ombrel::Core {
namespace {

bool HoldsAny(const BoundPattern& bound, std::span<const Coord> cells) {
    return std::any_of(cells.begin(), cells.end(), [&bound](Coord c) { return bound.Pattern.Contains(c); });
}

}  // namespace

void WeaveState::Reset() {
    Bound.clear();
    BoundCells.clear();
    Fusions.clear();
    WindowMs = 0;
    MoveCount = 0;
    DeadlineTick = NeverTick;
}

void WeaveState::Bind(BoundPattern pattern) {
    // The cells are copied out first, since the move below gives the pattern away.
    BoundCells.insert(pattern.Pattern.Cells().begin(), pattern.Pattern.Cells().end());
    Bound.push_back(std::move(pattern));
}

void WeaveState::Unbind(std::span<const Coord> cells) {
    std::erase_if(Bound, [cells](const BoundPattern& bound) { return HoldsAny(bound, cells); });
}

void WeaveState::RebuildBoundCells() {
    // Starting from empty keeps a cell locked when a removed pattern shared it with one that
    // stays.
    BoundCells.clear();
    for (const BoundPattern& bound : Bound)
        BoundCells.insert(bound.Pattern.Cells().begin(), bound.Pattern.Cells().end());
    for (const ChargedFusion& fusion : Fusions) {
        BoundCells.insert(fusion.Anchor);
        BoundCells.insert(fusion.Partner);
    }
}

std::vector<BoundPattern> WeaveState::Overlapping(std::span<const Coord> cells) const {
    // These are copies, so they outlast an Unbind of the same cells.
    std::vector<BoundPattern> overlapping;
    for (const BoundPattern& bound : Bound)
        if (HoldsAny(bound, cells)) overlapping.push_back(bound);
    return overlapping;
}

}  // namespace Ombrel::Core
