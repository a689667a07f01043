#pragma once

#include <algorithm>
#include <cstdint>

#include "core/pct.h"
#include "core/ruleset.h"
#include "core/stone_type.h"

namespace Ombrel::Core {

// The five pools, one per stone type in StoneTypes::All order, and damage to the boss.
struct PayoutTotals {
    std::int32_t Momentum = 0;
    std::int32_t Guard = 0;
    std::int32_t Essence = 0;
    std::int32_t Mana = 0;
    std::int32_t Resonance = 0;
    std::int32_t Damage = 0;

    // A pool's amount, and adding to it.
    constexpr std::int32_t Pool(StoneType type) const {
        return const_cast<PayoutTotals*>(this)->PoolRef(type);
    }
    constexpr void AddPool(StoneType type, std::int32_t amount) { PoolRef(type) += amount; }

    // Takes what the pool holds of amount, never a negative amount, and returns what it took.
    constexpr std::int32_t Spend(StoneType type, std::int32_t amount) {
        std::int32_t& pool = PoolRef(type);
        std::int32_t taken = std::max(0, std::min(amount, pool));
        pool -= taken;
        return taken;
    }

    // Lowers each pool to its capacity; raises nothing and leaves Damage alone.
    void Clamp(const Ruleset& rules) {
        for (StoneType type : StoneTypes::All)
            PoolRef(type) = std::min(PoolRef(type), rules.CapacityOf(type));
    }
    constexpr void Clamp(std::int32_t capacity) {
        for (StoneType type : StoneTypes::All) PoolRef(type) = std::min(PoolRef(type), capacity);
    }

    // Adds another total field by field.
    constexpr void Add(const PayoutTotals& other) {
        Momentum += other.Momentum;
        Guard += other.Guard;
        Essence += other.Essence;
        Mana += other.Mana;
        Resonance += other.Resonance;
        Damage += other.Damage;
    }

    // Every field at pct percent, each rounded as the rules round percentages.
    constexpr PayoutTotals Scaled(std::int32_t pct) const {
        return PayoutTotals{Pct::Round(Momentum, pct), Pct::Round(Guard, pct),     Pct::Round(Essence, pct),
                            Pct::Round(Mana, pct),     Pct::Round(Resonance, pct), Pct::Round(Damage, pct)};
    }

    constexpr bool operator==(const PayoutTotals&) const = default;

  private:
    constexpr std::int32_t& PoolRef(StoneType type) {
        switch (type) {
            case StoneType::Attack:
                return Momentum;
            case StoneType::Defense:
                return Guard;
            case StoneType::Vitality:
                return Essence;
            case StoneType::Arcane:
                return Mana;
            default:
                return Resonance;
        }
    }
};

}  // namespace Ombrel::Core
