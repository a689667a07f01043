#pragma once

#include <cstdint>
#include <set>
#include <span>
#include <vector>

#include "core/cell.h"
#include "core/coord.h"
#include "core/fusion_recipe.h"
#include "core/pattern.h"

namespace Ombrel::Core {

// Why a weave closed.
enum class WeaveEndReason : std::int32_t {
    Voluntary = 0,
    Timer = 1,
    ClosingMove = 2,
    ForcedClose = 3,
    Detonation = 4,
};

// A pattern the weave holds, with where and how its special will be forged.
struct BoundPattern {
    // The bound pattern, and where and how it may forge a special.
    Core::Pattern Pattern;
    Coord ForgeAt;
    bool CanForge = false;
    BurstAxis Axis = BurstAxis::Row;
};

// A fusion charged into the weave: the dragged special now lies on Anchor, its partner on Partner.
struct ChargedFusion {
    // The two specials fused and the recipe charged.
    Coord Anchor;
    Coord Partner;
    FusionRecipe Recipe;
};

// The open weave.
struct WeaveState {
    // The deadline of a weave that is not open.
    static constexpr std::int32_t NeverTick = 2147483647;

    std::vector<BoundPattern> Bound;  // in the order bound; a merged pattern goes to the end
    std::set<Coord> BoundCells;       // cells of bound patterns and charged fusions: they may not move
    std::vector<ChargedFusion> Fusions;
    std::int32_t MoveCount = 0;
    std::int32_t DeadlineTick = NeverTick;
    std::int32_t WindowMs = 0;

    // Whether a weave is open, and whether a cell is bound by it.
    bool IsWeaving() const { return !Bound.empty() || !Fusions.empty(); }
    bool IsBound(Coord cell) const { return BoundCells.contains(cell); }

    // Back to idle: nothing bound or charged, no window.
    void Reset();
    // Appends the pattern and adds its cells to BoundCells.
    void Bind(BoundPattern pattern);
    // Removes every bound pattern that holds one of the cells; BoundCells is left for RebuildBoundCells.
    void Unbind(std::span<const Coord> cells);
    // BoundCells anew: the cells of every bound pattern, then both cells of every charged fusion.
    void RebuildBoundCells();
    // The bound patterns, in Bound order, that hold at least one of the cells.
    std::vector<BoundPattern> Overlapping(std::span<const Coord> cells) const;
};

}  // namespace Ombrel::Core
