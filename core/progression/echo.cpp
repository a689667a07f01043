#include "core/progression/echo.h"

#include "core/boss_script.h"
#include "core/progression/build.h"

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

BoardSession Echo::Replay(const CommandLog& log, const std::optional<Ruleset>& rules) {
    std::optional<Ruleset> runRules = rules;
    if (!log.BuildId().empty()) runRules = Build::Parse(log.BuildId()).Apply(rules.value_or(Ruleset{}));
    BoardSession session = BoardSession::Start(log.Seed(), runRules);
    if (log.WithBoss) session.BeginEncounter(BossScript::Stage(log.StartingStage), 0);
    for (const Command& command : log.Commands()) {
        session.Advance(command.Tick);
        session.Apply(command);
    }
    session.Advance(log.EndTick());
    // The replayed session logs what it plays; touched like the run's log, the two read the same.
    session.Log().SetBuildId(log.BuildId());
    session.Log().Touch(log.EndTick());
    return session;
}

std::uint64_t Echo::Fingerprint(const BoardSession& session) {
    return Fingerprint(session.Board(), session.Totals, session.WeaveCount());
}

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
