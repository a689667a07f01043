#pragma once

#include <cstdint>

#include "core/board.h"
#include "core/payout_totals.h"

namespace Ombrel::Core {

// Plays a run's command log again and condenses a session's state into one number, so a
// replay can be checked against the session that played the run.
struct Echo {
    static constexpr std::uint64_t OffsetBasis = 0xcbf29ce484222325ull;

    // The board's cells in board order, then the pools, damage and weave count.
    static std::uint64_t Fingerprint(const Board& board, const PayoutTotals& totals, std::int32_t weaveCount);

    // One FNV-1a step over the value's eight bytes, lowest byte first.
    static constexpr std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
        for (int i = 0; i < 8; ++i) {
            hash ^= (value >> (8 * i)) & 0xffu;
            hash *= 0x100000001b3ull;
        }
        return hash;
    }
};

}  // namespace Ombrel::Core
