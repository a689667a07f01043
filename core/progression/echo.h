#pragma once

#include <cstdint>

#include <optional>

#include "core/board.h"
#include "core/board_session.h"
#include "core/command_log.h"
#include "core/payout_totals.h"
#include "core/ruleset.h"

namespace Ombrel::Core {

// Plays a run's command log again and condenses a session's state into one number, so a
// replay can be checked against the session that played the run.
struct Echo {
    static constexpr std::uint64_t OffsetBasis = 0xcbf29ce484222325ull;

    // The session after the whole log has been played: its rules are the given ones (or the
    // default ruleset) rewritten by the log's build, each command is played at its tick after the
    // clock has run there, and the clock is run to the log's end. A command the session refuses is
    // refused again, as it was in the run.
    static BoardSession Replay(const CommandLog& log, const std::optional<Ruleset>& rules = std::nullopt);

    // The session's board, pools, damage and weave count as one number; afflictions, the boss
    // and the random streams' positions are not part of it.
    static std::uint64_t Fingerprint(const BoardSession& session);
    // The same from the parts, for callers that hold them apart: the cells in board order, then
    // the pools, damage and weave count.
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
