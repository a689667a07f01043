/*
 * Derives costs, capacities, pay weights, forge tiers, move windows and reach from the tunables.
 * The methods change nothing, so a result depends only on the ruleset's current values and the
 * arguments.
 */
#include "core/ruleset.h"

#include <algorithm>

namespace Ombrel::Core {

std::int32_t Ruleset::CostOf(PoolAction action) const {
    switch (action) {
        case PoolAction::Finisher:
            return FinisherCost;
        case PoolAction::Brace:
            return BraceCost;
        case PoolAction::Restore:
            return RestoreCost;
        case PoolAction::ManaStorm:
            return ManaStormCost;
        default:
            return ReweaveCost;
    }
}

std::int32_t Ruleset::CostOf(StoneType type) const {
    return CostOf(PoolActions::For(type));
}

std::int32_t Ruleset::CapacityOf(StoneType type) const {
    // Added in 64 bits so that a large extra is clamped rather than wrapped.
    std::int64_t capacity = static_cast<std::int64_t>(PoolCapacity) +
                            PoolCapacityExtra[static_cast<std::size_t>(StoneTypes::IndexOf(type))];
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(capacity, 1, INT32_MAX));
}

Charge Ruleset::ChargeOf(StoneType type) const {
    return Charges[static_cast<std::size_t>(StoneTypes::IndexOf(type))];
}

std::int32_t Ruleset::ContributionOf(StoneType type) const {
    return type == StoneType::Arcane ? ArcaneContributionPct : RuneContributionPct;
}

std::int32_t Ruleset::WeightOf(const Cell& cell) const {
    const auto last = static_cast<std::int32_t>(StoneWeightByTier.size()) - 1;
    // A tier outside the table takes the nearest entry.
    return StoneWeightByTier[static_cast<std::size_t>(std::clamp(cell.Tier, 0, last))];
}

std::int32_t Ruleset::WeightOf(std::int32_t whole, std::int32_t hollow) const {
    // Only the hollow part is cut, rounding down: whole 2 and hollow 3 at 50 percent give 2 + 1 =
    // 3.
    return static_cast<std::int32_t>(whole + (static_cast<std::int64_t>(hollow) * WeakenedPayPct) / 100);
}

std::int32_t Ruleset::TierForPatternSize(std::int32_t size) const {
    if (size < SpecialForgeSize) return 0;
    // With the defaults, size 5 gives tier 1, size 6 tier 2, and size 8 or more tier 4.
    return std::min(size - SpecialForgeSize + 1, MaxTier);
}

std::int32_t Ruleset::WindowMsForMove(std::int32_t moveNumber) const {
    if (moveNumber < 2) return 0;
    // A build may set any step, and a stored log any move count: the square of a 32-bit count fits 64
    // bits, and a shrink beyond 2^62 ms lies past either end of the clamp, so nothing can overflow.
    const std::int64_t n = static_cast<std::int64_t>(moveNumber) - 2;
    const std::int64_t square = n * n;
    const std::int64_t step = MoveTimerQuadraticMs;
    constexpr std::int64_t Beyond = std::int64_t{1} << 62;
    if (step != 0 && square > Beyond / (step < 0 ? -step : step))
        return step > 0 ? MoveTimerFloorMs : INT32_MAX;
    // By default move 2 leaves 2000 ms, move 5 leaves 2000 - 9 * 100 = 1100, and move 6 would
    // leave 400, so the floor of 500 holds.
    const std::int64_t window = MoveTimerStartMs - square * step;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(window, MoveTimerFloorMs, INT32_MAX));
}

bool Ruleset::InReach(std::int64_t dx, std::int64_t dy, bool firstMove) const {
    std::int64_t ax = dx < 0 ? -dx : dx;
    std::int64_t ay = dy < 0 ? -dy : dy;
    std::int64_t m = std::max(ax, ay);
    if (m == 0) return false;
    if (m > (firstMove ? FirstMoveRange : MoveRange)) return false;
    // All eight neighbours pass whatever ReachDiagonal says; a longer move must be straight or, if
    // allowed, exactly diagonal, so 2 by 1 always fails.
    if (m == 1) return true;
    return dx == 0 || dy == 0 || (ax == ay && ReachDiagonal);
}

}  // namespace Ombrel::Core
