/*
 * Works out which board cells a special or a fusion hits. A lone special goes by its tier through
 * CollectTierArea; a pair goes through FindRecipe, and CollectRecipeArea expands the recipe with
 * the same line, square and symbol collectors. The collectors only read the board and append to
 * the caller's list without clearing it, so several areas can be gathered into one list.
 */
#include "core/special_effects.h"

#include <algorithm>

namespace Ombrel::Core {

void SpecialEffects::CollectTierArea(const Board& board, Coord at, std::int32_t tier, StoneType type,
                                     BurstAxis axis, std::vector<Coord>& into) {
    // Below tier 2 nothing is added. The axis matters only at tier 2 and the type only from tier 4
    // up.
    if (tier == 2)
        CollectLine(board, at, axis, into);
    else if (tier == 3)
        CollectSquare(board, at, 1, into);
    else if (tier >= 4)
        // Tiers past 4 (a lesson's board, a raised tier cap) collapse like tier 4 rather than fizzle.
        CollectSymbol(board, type, into);
}

void SpecialEffects::CollectLine(const Board& board, Coord at, BurstAxis axis, std::vector<Coord>& into) {
    if (axis == BurstAxis::Row) {
        // Only the coordinate that picks the line is checked; the other is never read, so it may
        // lie off the board.
        if (at.Y < 0 || at.Y >= board.Height()) return;
        for (std::int32_t x = 0; x < board.Width(); ++x)
            if (board.At(x, at.Y).HasStone()) into.emplace_back(x, at.Y);
    } else {
        if (at.X < 0 || at.X >= board.Width()) return;
        for (std::int32_t y = 0; y < board.Height(); ++y)
            if (board.At(at.X, y).HasStone()) into.emplace_back(at.X, y);
    }
}

void SpecialEffects::CollectSquare(const Board& board, Coord at, std::int32_t radius,
                                   std::vector<Coord>& into) {
    // Clamping cuts the square at the edges: radius 1 at (0, 0) covers x and y from 0 to 1, four
    // cells instead of nine. A centre too far outside leaves a range empty, so nothing is read.
    const std::int32_t top = std::max(0, at.Y - radius);
    const std::int32_t bottom = std::min(board.Height() - 1, at.Y + radius);
    const std::int32_t left = std::max(0, at.X - radius);
    const std::int32_t right = std::min(board.Width() - 1, at.X + radius);
    for (std::int32_t y = top; y <= bottom; ++y)
        for (std::int32_t x = left; x <= right; ++x)
            if (board.At(x, y).HasStone()) into.emplace_back(x, y);
}

void SpecialEffects::CollectSymbol(const Board& board, StoneType type, std::vector<Coord>& into) {
    for (Coord c : board.AllCoords())
        if (board[c].HasStone() && board[c].Type == type) into.push_back(c);
}

void SpecialEffects::CollectBand(const Board& board, Coord at, BurstAxis axis, std::int32_t halfWidth,
                                 std::vector<Coord>& into) {
    if (axis == BurstAxis::Column) {
        for (std::int32_t x = std::max(0, at.X - halfWidth);
             x <= std::min(board.Width() - 1, at.X + halfWidth); ++x)
            CollectLine(board, Coord(x, at.Y), BurstAxis::Column, into);
    } else {
        for (std::int32_t y = std::max(0, at.Y - halfWidth);
             y <= std::min(board.Height() - 1, at.Y + halfWidth); ++y)
            CollectLine(board, Coord(at.X, y), BurstAxis::Row, into);
    }
}

void SpecialEffects::AddRange(std::vector<Coord>& into, const std::vector<Coord>& from) {
    // The two lists must be different vectors: insert may not take a range from the vector it
    // grows.
    into.insert(into.end(), from.begin(), from.end());
}

FusionRecipe SpecialEffects::Recipe(std::string name, RecipeKind kind, std::int32_t tierSum, BurstAxis axis,
                                    StoneType type) {
    FusionRecipe recipe;
    recipe.Name = std::move(name);
    recipe.Kind = kind;
    recipe.TierSum = tierSum;
    // Tier 0 collects nothing in CollectTierArea, so a HigherEffect recipe needs its real tier set
    // afterwards, as FindRecipe does.
    recipe.EffectTier = 0;
    recipe.EffectType = type;
    recipe.Axis = axis;
    recipe.CollectType = type;
    return recipe;
}

bool SpecialEffects::Fuses(const Cell& anchor, const Cell& partner) {
    // Every pair of specials fuses but two of the lowest tier.
    return anchor.IsSpecial() && partner.IsSpecial() && std::max(anchor.Tier, partner.Tier) >= 2;
}

std::optional<FusionRecipe> SpecialEffects::FindRecipe(const Cell& anchor, const Cell& partner) {
    if (!Fuses(anchor, partner)) return std::nullopt;
    const std::int32_t a = anchor.Tier;
    const std::int32_t p = partner.Tier;
    const std::int32_t low = std::min(a, p);
    const std::int32_t high = std::max(a, p);
    // On equal tiers the partner counts as the higher special.
    const Cell& higher = p < a ? anchor : partner;
    const StoneType type = higher.Type;
    // A tier-2 special lends its axis even when it is the lower one, the anchor's first. With
    // anchor tier 3 and partner tier 2, the type comes from the anchor but the axis from the
    // partner.
    const BurstAxis axis = a == 2 ? anchor.Axis : (p == 2 ? partner.Axis : higher.Axis);
    const std::int32_t sum = a + p;

    if (low == 1) {
        // The higher special's own effect goes off at the anchor's cell: tiers 1 and 3 give sum 4
        // and EffectTier 3, a square of radius 1.
        FusionRecipe recipe = Recipe("Detonator", RecipeKind::HigherEffect, sum, higher.Axis, type);
        recipe.EffectTier = high;
        return recipe;
    }
    if (low == 2) {
        if (high == 2) return Recipe("Cross Burst", RecipeKind::CrossBurst, sum, axis, type);
        if (high == 3) return Recipe("Shockwave", RecipeKind::Shockwave, sum, axis, type);
        return Recipe("Lattice Collapse", RecipeKind::LatticeCollapse, sum, axis, type);
    }
    if (low == 3) {
        if (high == 3) return Recipe("Greater Explosion", RecipeKind::GreaterExplosion, sum, axis, type);
        return Recipe("Cataclysm", RecipeKind::Cataclysm, sum, axis, type);
    }
    return Recipe("Total Collapse", RecipeKind::TotalCollapse, sum, axis, type);
}

void SpecialEffects::CollectRecipeArea(const Board& board, Coord anchor, const FusionRecipe& recipe,
                                       std::vector<Coord>& into) {
    switch (recipe.Kind) {
        case RecipeKind::HigherEffect:
            CollectTierArea(board, anchor, recipe.EffectTier, recipe.EffectType, recipe.Axis, into);
            break;
        case RecipeKind::CrossBurst:
            // The recipe's axis plays no part here, and a stone on the anchor is listed twice,
            // once by each line.
            CollectLine(board, anchor, BurstAxis::Row, into);
            CollectLine(board, anchor, BurstAxis::Column, into);
            break;
        case RecipeKind::Shockwave:
            CollectBand(board, anchor, recipe.Axis, 1, into);
            break;
        case RecipeKind::LatticeCollapse:
        case RecipeKind::Cataclysm: {
            // The stones of the type get their own list because the loop below appends to the
            // output while walking them; walking the output itself would also spread from cells an
            // earlier call left there.
            std::vector<Coord> symbols;
            CollectSymbol(board, recipe.CollectType, symbols);
            AddRange(into, symbols);
            for (Coord s : symbols) {
                if (recipe.Kind == RecipeKind::LatticeCollapse)
                    CollectLine(board, s, recipe.Axis, into);
                else
                    CollectSquare(board, s, 1, into);
            }
            break;
        }
        case RecipeKind::GreaterExplosion:
            CollectSquare(board, anchor, 2, into);
            break;
        case RecipeKind::TotalCollapse:
            for (Coord c : board.AllCoords())
                if (board[c].HasStone()) into.push_back(c);
            break;
    }
}

}  // namespace Ombrel::Core
