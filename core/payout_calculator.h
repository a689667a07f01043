#pragma once

#include <cstdint>

#include "core/payout_totals.h"
#include "core/ruleset.h"
#include "core/stone_type.h"

namespace Ombrel::Core {

// The pay of one group of stones of one type: a pattern, or the stones of one type that blasts cleared.
struct PayoutEntry {
    // The group's type, size and weight, and what it pays into its pool and as damage.
    StoneType Type = StoneType::Attack;
    std::int32_t StoneCount = 0;
    std::int32_t Weight = 0;
    std::int32_t PoolGain = 0;
    std::int32_t Damage = 0;
    // Set by the resolver when the group's pattern answered remotely: the entry then adds nothing.
    bool Answered = false;

    bool operator==(const PayoutEntry&) const = default;
};

// What groups of stones pay.
class PayoutCalculator {
  public:
    // Attack pays its weight into its pool and as damage; Arcane and Rune split it, half
    // (rounded down) going to damage at their contribution; Defense and Vitality only fill their pools.
    static PayoutEntry ForGroup(const Ruleset& rules, StoneType type, std::int32_t stoneCount,
                                std::int32_t weight);
    static void Apply(PayoutTotals& totals, const PayoutEntry& entry);
};

}  // namespace Ombrel::Core
