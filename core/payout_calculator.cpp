/*
 * Turns a group's weight into pool gain and damage by stone type, then adds the entry to the
 * running totals.
 */
#include "core/payout_calculator.h"

#include "core/pct.h"

namespace Ombrel::Core {

PayoutEntry PayoutCalculator::ForGroup(const Ruleset& rules, StoneType type, std::int32_t stoneCount,
                                       std::int32_t weight) {
    PayoutEntry entry;
    entry.Type = type;
    entry.StoneCount = stoneCount;
    entry.Weight = weight;
    // Rounds down, and the pool takes the remainder: an Arcane or Rune weight of 7 gives 4 to the
    // pool and bases damage on 3.
    const std::int32_t half = weight / 2;
    switch (type) {
        case StoneType::Attack:
            entry.PoolGain = weight;
            entry.Damage = Pct::Round(weight, rules.AttackDamagePct);
            break;
        case StoneType::Arcane:
            entry.PoolGain = weight - half;
            entry.Damage = Pct::Round(half, rules.ArcaneContributionPct);
            break;
        case StoneType::Rune:
            entry.PoolGain = weight - half;
            entry.Damage = Pct::Round(half, rules.RuneContributionPct);
            break;
        default:
            entry.PoolGain = weight;
            break;
    }
    return entry;
}

void PayoutCalculator::Apply(PayoutTotals& totals, const PayoutEntry& entry) {
    // An answered entry adds neither pool nor damage, though its figures stay in the entry.
    if (entry.Answered) return;
    totals.AddPool(entry.Type, entry.PoolGain);
    totals.Damage += entry.Damage;
}

}  // namespace Ombrel::Core
