#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/board.h"
#include "core/boss_script.h"
#include "core/command_log.h"
#include "core/encounter.h"
#include "core/move_outcome.h"
#include "core/payout_totals.h"
#include "core/pool_outcome.h"
#include "core/rng.h"
#include "core/ruleset.h"
#include "core/run_score.h"
#include "core/ticks.h"
#include "core/weave_state.h"

namespace Ombrel::Core {

// One run's rules state and the only door through which the game, the lessons, the replay and
// the heuristic player change it.
//
// Replays are exact because of two rules kept by every operation here:
// - the clock runs in time order: whatever falls due inside a span (a weave's deadline, a boss step,
//   a threat's clock) happens at its own due tick, so advancing to a tick in one call or in many
//   gives the same state and the same events;
// - every operation at tick T first runs the clock to T (a thaw, which is about the time that passed
//   unwatched, first acts on the state the session was last run to), and every change made from
//   outside the core (moves, weave ends, pool uses, stage changes, thaws) is logged with its tick.
class BoardSession {
  public:
    // The tick that never comes: no deadline, nothing due.
    static constexpr std::int32_t Never = Ticks::Never;

    // A session on a starting board dealt from the seed's StartingBoard stream.
    static BoardSession Start(std::uint64_t seed, std::optional<Ruleset> rules = std::nullopt);
    // A session on the given board (the lessons' scripted boards).
    static BoardSession StartWith(const Core::Board& board, std::uint64_t seed,
                                  std::optional<Ruleset> rules = std::nullopt);

    // The run's ruleset and its board.
    const Ruleset& Rules() const { return _rules; }
    const Core::Board& Board() const { return _board; }
    // For scripted set-ups that write cells directly; the clock re-reads the board's clocks afterwards.
    Core::Board& EditBoard() {
        _dueTick = INT32_MIN;
        return _board;
    }
    const WeaveState& Weave() const { return _weave; }
    const CommandLog& Log() const { return _log; }
    // The director sets the build id and touches the end tick through this.
    CommandLog& Log() { return _log; }
    std::int32_t WeaveCount() const { return _weaveCount; }
    // None until a boss is begun. Read only: the boss is changed through the session's operations.
    const Core::Encounter* Encounter() const { return _encounter ? &*_encounter : nullptr; }
    std::int32_t StageStartTick() const { return _stageStartTick; }
    std::int32_t Stage() const { return _stage; }
    std::int32_t RampageUntilTick() const { return _rampageUntilTick; }
    // The tick the session was last run to by Advance or an operation.
    std::int32_t Clock() const { return _now; }
    // The open weave's deadline, or Never when no weave is open.
    std::int32_t DeadlineTick() const { return _weave.IsWeaving() ? _weave.DeadlineTick : Never; }

    // The verdict Submit would give; the board is only read.
    MoveVerdict Preview(Coord from, Coord to) const;
    MoveVerdict Preview(Coord from, Coord to, RejectReason& reason) const;
    MoveOutcome Submit(std::int32_t tick, Coord from, Coord to);
    MoveOutcome EndWeave(std::int32_t tick);
    // Runs the clock to tick and hands back a weave the clock closed (its window ran out or a threat
    // detonated), at most one per call, the earliest first. A weave that an operation's own run of the
    // clock closed waits here for the next call, so no resolution is ever lost.
    std::optional<MoveOutcome> Advance(std::int32_t tick);

    // Spends a pool on its action, or the whole of a full pool on its charge when charged.
    PoolOutcome UsePool(std::int32_t tick, StoneType type, bool charged);
    // Starts a fight against the script's boss at tick.
    const Core::Encounter& BeginEncounter(const BossScript& script, std::int32_t tick);
    // A fresh board and boss from the stage seed. An open weave is dropped without resolving, and a
    // weave the clock closed on the old board and not yet handed out by Advance is dropped with it.
    const Core::Encounter& NextStage(const BossScript& script, std::int32_t tick);
    std::uint64_t StageSeed(std::int32_t stage) const;
    RunScore Score(std::int32_t tick);

    // Resumes play at tick after the board time since the session was last run went unwatched (a
    // move's animation, a resolution's playback, a pause): a tell that had not been spoken by then
    // gets its full lead from tick. Logged when it moves the boss's next step, so a replay moves it too.
    void Thaw(std::int32_t tick);
    // Hits the player at the tick (a lesson's scripted hurt).
    void HitPlayer(std::int32_t tick, std::int32_t damage);

    // Calls visit(from, to) for each move that Preview accepts, in the order every move search walks:
    // stones in board order, then dy, then dx, within the reach of the weave's next move.
    template <typename Visit>
    void ForEachAcceptedMove(Visit&& visit) const {
        VisitAcceptedMoves(false, visit);
    }
    // The same, but only the moves whose target comes after their stone in board order. A move and its
    // reverse swap the same two cells, so they leave the same board and Preview accepts both or neither;
    // and the reverse is always met later in the walk. A search that judges only the board the swap
    // leaves, and keeps the first of equal moves, finds the same move among these alone.
    template <typename Visit>
    void ForEachAcceptedSwap(Visit&& visit) const {
        VisitAcceptedMoves(true, visit);
    }

    // Plays one logged command at its tick, as the run that logged it did; the replay's one dispatch.
    // A command that names no stone type is refused like any other refused use.
    void Apply(const Command& command);

    // The pools, as the weaves have filled them and the uses spent them.
    PayoutTotals Totals;
    // Boss events made by moves, weave ends and pool uses, until the director takes them.
    std::vector<EncounterEvent> BossEvents;

  private:
    BoardSession(std::uint64_t seed, std::optional<Ruleset> rules, const Core::Board* board);

    template <typename Visit>
    void VisitAcceptedMoves(bool forwardOnly, Visit& visit) const {
        std::int32_t reach = _weave.MoveCount == 0 ? _rules.FirstMoveRange : _rules.MoveRange;
        // No target lies farther than the board is wide or high, whatever reach a build grants.
        reach = std::clamp(reach, 0, std::max(_board.Width(), _board.Height()));
        for (Coord c : _board.AllCoords()) {
            if (!_board[c].HasStone()) continue;
            for (std::int32_t dy = -reach; dy <= reach; ++dy)
                for (std::int32_t dx = -reach; dx <= reach; ++dx) {
                    const Coord t = c.Offset(dx, dy);
                    if ((dx == 0 && dy == 0) || !_board.InBounds(t) || (forwardOnly && t < c)) continue;
                    if (Preview(c, t) == MoveVerdict::Accepted) visit(c, t);
                }
        }
    }

    bool WeaveTimed() const { return _weave.IsWeaving() && _weave.MoveCount > 0; }
    void RunClock(std::int32_t tick);
    // An operation at tick first catches up to it and, once done, settles there.
    void CatchUp(std::int32_t tick);
    void Settle(std::int32_t tick);
    void AdvanceBoss(std::int32_t tick);
    // The tick of the first threat that detonated among the boss events from mark on.
    std::optional<std::int32_t> DetonatedSince(std::size_t mark) const;
    void Close(std::int32_t tick, WeaveEndReason reason);
    // The next moment the clock acts at: the timed weave's deadline or the boss's next due tick; Never
    // when nothing is due.
    std::int32_t NextDue() const;
    void Reschedule();

    void Accept(MoveOutcome& outcome, std::int32_t tick, MoveVerdict verdict);
    void SubmitAccepted(MoveOutcome& outcome, std::int32_t tick);
    void SubmitFusion(MoveOutcome& outcome, std::int32_t tick);
    void BindOrExtend(const Pattern& pattern, Coord active, bool isActivePattern, BurstAxis axis);
    void CloseWeave(MoveOutcome& outcome, std::int32_t tick, WeaveEndReason reason, MoveVerdict verdict);

    void UseCharge(std::int32_t tick, PoolOutcome& outcome);
    void Dispel(std::int32_t count, PoolOutcome& outcome);

    Ruleset _rules;
    std::uint64_t _seed;
    Core::Board _board;
    WeaveState _weave;
    CommandLog _log;
    Rng _refill;
    Rng _reshuffle;
    std::optional<Core::Encounter> _encounter;
    std::int32_t _weaveCount = 0;
    std::int32_t _stageStartTick = 0;
    std::int32_t _stage = 1;
    std::int32_t _rampageUntilTick = 0;
    std::int32_t _now = 0;
    // The earliest tick at which the clock has anything to do; a quiet Advance compares and returns.
    std::int32_t _dueTick = INT32_MIN;
    // Weaves the clock closed that Advance has not yet handed out, earliest first.
    std::vector<MoveOutcome> _clocked;
    // The bound cells as the boss reads them, kept to spare an allocation per advance.
    std::vector<Coord> _bound;
};

}  // namespace Ombrel::Core
