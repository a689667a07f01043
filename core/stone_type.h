#pragma once

#include <array>
#include <cstdint>

namespace Ombrel::Core {

// The five kinds of stone.
enum class StoneType : std::int32_t { Attack = 0, Defense = 1, Vitality = 2, Arcane = 3, Rune = 4 };

// The stone types in their fixed order, and what each feeds.
struct StoneTypes {
    static constexpr int Count = 5;
    // The index order of every per-type array of five in the system.
    static constexpr std::array<StoneType, Count> All{
        StoneType::Attack, StoneType::Defense, StoneType::Vitality, StoneType::Arcane, StoneType::Rune};

    // A type's place in All; -1 for a value outside it.
    static constexpr int IndexOf(StoneType type) {
        for (int i = 0; i < Count; ++i)
            if (All[static_cast<std::size_t>(i)] == type) return i;
        return -1;
    }
    // Whether the type's motes feed the attack orb.
    static constexpr bool FeedsTheAttack(StoneType type) {
        return type == StoneType::Attack || type == StoneType::Arcane || type == StoneType::Rune;
    }
    // Whether the type splits its pay between its pool and damage.
    static constexpr bool ContributesToSword(StoneType type) {
        return type == StoneType::Arcane || type == StoneType::Rune;
    }
};

}  // namespace Ombrel::Core
