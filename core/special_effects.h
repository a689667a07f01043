#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/fusion_recipe.h"

namespace Ombrel::Core {

// A special forged by the woven step of a resolution.
struct ForgedSpecial {
    // Where the special was forged, its type, tier and axis, and the size of its pattern.
    Coord At;
    StoneType Type = StoneType::Attack;
    std::int32_t Tier = 0;
    BurstAxis Axis = BurstAxis::Row;
    std::int32_t FromPatternSize = 0;
    // The highest corruption level among the pattern's cells; the session re-infects the special with it.
    std::int32_t InheritedRot = 0;
    // Forged on a hollow stone, whose Weaken it kept.
    bool Hollow = false;

    bool operator==(const ForgedSpecial&) const = default;
};

// What went off.
enum class DetonationKind : std::int32_t {
    LineBurst = 0,         // a tier-2 special
    Explosion = 1,         // tier 3
    ResonantCollapse = 2,  // tier 4 and above
    Recipe = 3,            // a fusion
};

// One special that detonated, or one fusion that fired.
struct Detonation {
    // What went off, and where.
    DetonationKind Kind = DetonationKind::LineBurst;
    Coord Anchor;
    std::int32_t Tier = 0;  // the special's tier, or the recipe's tier sum
    StoneType Type = StoneType::Attack;
    std::string RecipeName;      // empty for a tier detonation
    std::vector<Coord> Cleared;  // each once, in board order

    bool operator==(const Detonation&) const = default;
};

// The areas that specials and fusions hit. Every list holds only cells with stones, in a fixed order;
// a cell may be listed more than once, and the caller takes each once.
class SpecialEffects {
  public:
    // The area of a special of a tier going off at a cell.
    static void CollectTierArea(const Board& board, Coord at, std::int32_t tier, StoneType type,
                                BurstAxis axis, std::vector<Coord>& into);
    // The row or column through a cell.
    static void CollectLine(const Board& board, Coord at, BurstAxis axis, std::vector<Coord>& into);
    // The square of a radius around a cell.
    static void CollectSquare(const Board& board, Coord at, std::int32_t radius, std::vector<Coord>& into);
    // Every stone of a type.
    static void CollectSymbol(const Board& board, StoneType type, std::vector<Coord>& into);
    // A band of rows or columns around a cell.
    static void CollectBand(const Board& board, Coord at, BurstAxis axis, std::int32_t halfWidth,
                            std::vector<Coord>& into);
    // Appends one list of cells to another.
    static void AddRange(std::vector<Coord>& into, const std::vector<Coord>& from);

    // Whether two cells are specials whose tiers form a recipe; what FindRecipe would find, without
    // making it (a move search asks this of every pair of specials).
    static bool Fuses(const Cell& anchor, const Cell& partner);
    // The fusion of the dragged special (anchor) dropped on another (partner); none unless they Fuse.
    static std::optional<FusionRecipe> FindRecipe(const Cell& anchor, const Cell& partner);
    static FusionRecipe Recipe(std::string name, RecipeKind kind, std::int32_t tierSum, BurstAxis axis,
                               StoneType type);
    static void CollectRecipeArea(const Board& board, Coord anchor, const FusionRecipe& recipe,
                                  std::vector<Coord>& into);
};

}  // namespace Ombrel::Core
