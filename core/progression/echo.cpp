#include "core/progression/echo.h"

namespace Ombrel::Core {

namespace {

// Signed values widen with their sign, unsigned ones without, so the fingerprint is the same
// on every platform whatever the enumerations' underlying types.
constexpr std::uint64_t Signed(std::int32_t value) {
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
}
constexpr std::uint64_t Unsigned(std::uint32_t value) {
    return value;
}

}  // namespace

std::uint64_t Echo::Fingerprint(const Board& board, const PayoutTotals& totals, std::int32_t weaveCount) {
    std::uint64_t hash = OffsetBasis;
    for (Coord at : board.AllCoords()) {
        const Cell& cell = board[at];
        hash = Mix(hash, static_cast<std::uint8_t>(cell.State));
        hash = Mix(hash, Signed(static_cast<std::int32_t>(cell.Type)));
        hash = Mix(hash, Signed(cell.Tier));
        hash = Mix(hash, static_cast<std::uint8_t>(cell.Axis));
    }
    for (std::int32_t value : {totals.Momentum, totals.Guard, totals.Essence, totals.Mana, totals.Resonance,
                               totals.Damage, weaveCount})
        hash = Mix(hash, Unsigned(static_cast<std::uint32_t>(value)));
    return hash;
}

}  // namespace Ombrel::Core
