#pragma once

#include <cstdint>
#include <string>

#include "core/cell.h"
#include "core/stone_type.h"

namespace Ombrel::Core {

// What a fusion of two specials does.
enum class RecipeKind : std::int32_t {
    HigherEffect = 0,
    CrossBurst = 1,
    Shockwave = 2,
    LatticeCollapse = 3,
    GreaterExplosion = 4,
    Cataclysm = 5,
    TotalCollapse = 6,
};

// What two specials swapped into each other fire; made anew by every SpecialEffects::FindRecipe.
struct FusionRecipe {
    // The recipe's name, its kind, and what its effect reaches.
    std::string Name;
    RecipeKind Kind = RecipeKind::HigherEffect;
    std::int32_t TierSum = 0;     // both tiers: raises the weave multiplier
    std::int32_t EffectTier = 0;  // HigherEffect only: the higher tier, whose area it clears
    StoneType EffectType = StoneType::Attack;
    BurstAxis Axis = BurstAxis::Row;            // the line or band direction
    StoneType CollectType = StoneType::Attack;  // the type LatticeCollapse and Cataclysm hit

    bool operator==(const FusionRecipe&) const = default;
};

}  // namespace Ombrel::Core
