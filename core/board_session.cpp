#include "core/board_session.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "core/board_generator.h"
#include "core/pattern_finder.h"
#include "core/resolver.h"
#include "core/special_effects.h"
#include "core/swapped_board.h"
#include "core/ticks.h"

namespace Ombrel::Core {
namespace {

bool AnyContains(const std::vector<Pattern>& patterns, Coord cell) {
    return std::any_of(patterns.begin(), patterns.end(),
                       [cell](const Pattern& p) { return p.Contains(cell); });
}

// The burst axis of a special forged by this move: the move's own line, or for a diagonal move the
// line of the active stone that its patterns fill more (a tie gives the row).
BurstAxis AxisOf(Coord from, Coord to, const std::vector<Pattern>& patterns, Coord active) {
    if (from.Y == to.Y) return BurstAxis::Row;
    if (from.X == to.X) return BurstAxis::Column;
    std::int32_t inColumn = 0;
    std::int32_t inRow = 0;
    for (const Pattern& pattern : patterns) {
        if (!pattern.Contains(active)) continue;
        for (Coord c : pattern.Cells()) {
            if (c.X == active.X) ++inColumn;
            if (c.Y == active.Y) ++inRow;
        }
    }
    return inColumn > inRow ? BurstAxis::Column : BurstAxis::Row;
}

}  // namespace

BoardSession::BoardSession(std::uint64_t seed, std::optional<Ruleset> rules, const Core::Board* board)
    : _rules(rules ? std::move(*rules) : Ruleset()),
      _seed(seed),
      _board(board ? *board : [&] {
          Rng deal = Rng::ForStream(seed, RngStream::StartingBoard);
          return BoardGenerator::CreateStartingBoard(_rules, deal);
      }()),
      _log(seed, _rules.Version),
      _refill(Rng::ForStream(seed, RngStream::Refill)),
      _reshuffle(Rng::ForStream(seed, RngStream::Reshuffle)) {}

BoardSession BoardSession::Start(std::uint64_t seed, std::optional<Ruleset> rules) {
    return BoardSession(seed, std::move(rules), nullptr);
}

BoardSession BoardSession::StartWith(const Core::Board& board, std::uint64_t seed,
                                     std::optional<Ruleset> rules) {
    return BoardSession(seed, std::move(rules), &board);
}

MoveVerdict BoardSession::Preview(Coord from, Coord to) const {
    RejectReason reason;
    return Preview(from, to, reason);
}

MoveVerdict BoardSession::Preview(Coord from, Coord to, RejectReason& reason) const {
    reason = RejectReason::None;
    const auto reject = [&reason](RejectReason why) {
        reason = why;
        return MoveVerdict::Rejected;
    };
    if (from == to) return reject(RejectReason::SameCell);
    if (!_board.InBounds(from)) return reject(RejectReason::OutOfBounds);
    // Cells may come from a stored file: the distance is taken in 64 bits so no address can overflow it.
    const std::int64_t dx = static_cast<std::int64_t>(to.X) - from.X;
    const std::int64_t dy = static_cast<std::int64_t>(to.Y) - from.Y;
    if (!_rules.InReach(dx, dy, _weave.MoveCount == 0)) return reject(RejectReason::OutOfRange);
    const bool weaving = _weave.IsWeaving();
    if (!_board.InBounds(to)) {
        if (weaving && _rules.EdgePushClosesWeave) return MoveVerdict::ForcedClose;
        return reject(RejectReason::OutOfBounds);
    }
    const Cell& a = _board[from];
    const Cell& b = _board[to];
    if (a.IsVoid() || b.IsVoid()) return reject(RejectReason::VoidCell);
    if (!a.HasStone() || !b.HasStone()) return reject(RejectReason::NoStone);
    if (a.Affliction.IsFrozen() || b.Affliction.IsFrozen()) return reject(RejectReason::FrozenStone);
    if (_weave.IsBound(from) || _weave.IsBound(to)) return MoveVerdict::ForcedClose;
    if (a.IsSpecial() && b.IsSpecial()) {
        if (SpecialEffects::Fuses(a, b)) return MoveVerdict::Fusion;
        return weaving ? MoveVerdict::ForcedClose : reject(RejectReason::NoRecipe);
    }
    if (SwappedBoard(_board, from, to).MakesPattern()) return MoveVerdict::Accepted;
    return weaving ? MoveVerdict::ClosingMove : reject(RejectReason::FirstMoveMustWeave);
}

MoveOutcome BoardSession::Submit(std::int32_t tick, Coord from, Coord to) {
    CatchUp(tick);
    MoveOutcome outcome;
    outcome.From = from;
    outcome.To = to;
    outcome.ActiveStone = to;
    RejectReason reason;
    switch (Preview(from, to, reason)) {
        case MoveVerdict::Rejected:
            outcome.Verdict = MoveVerdict::Rejected;
            outcome.Reason = reason;
            return outcome;
        case MoveVerdict::ForcedClose:
            // The stones stay put: the drag touched a bound stone, left the board or joined two specials
            // that fuse into nothing.
            _log.Move(tick, from, to);
            CloseWeave(outcome, tick, WeaveEndReason::ForcedClose, MoveVerdict::ForcedClose);
            break;
        case MoveVerdict::Fusion:
            SubmitFusion(outcome, tick);
            break;
        case MoveVerdict::ClosingMove:
            // The swapped stones stay where they are and take part in the resolution.
            _board.Swap(from, to);
            outcome.SwapExecuted = true;
            _log.Move(tick, from, to);
            CloseWeave(outcome, tick, WeaveEndReason::ClosingMove, MoveVerdict::ClosingMove);
            break;
        default:
            SubmitAccepted(outcome, tick);
            break;
    }
    Settle(tick);
    return outcome;
}

void BoardSession::SubmitAccepted(MoveOutcome& outcome, std::int32_t tick) {
    const Coord from = outcome.From;
    const Coord to = outcome.To;
    _board.Swap(from, to);
    const std::array<Coord, 2> cells{from, to};
    std::vector<Pattern> patterns = PatternFinder::FindContaining(_board, cells);
    const Coord active = AnyContains(patterns, to) ? to : from;
    const BurstAxis axis = AxisOf(from, to, patterns, active);
    outcome.SwapExecuted = true;
    outcome.ActiveStone = active;
    for (const Pattern& pattern : patterns) BindOrExtend(pattern, active, pattern.Contains(active), axis);
    // Handed over whole rather than grown one pattern at a time.
    outcome.BoundNow = std::move(patterns);
    _log.Move(tick, from, to);
    Accept(outcome, tick, MoveVerdict::Accepted);
}

void BoardSession::SubmitFusion(MoveOutcome& outcome, std::int32_t tick) {
    const Coord from = outcome.From;
    const Coord to = outcome.To;
    // The recipe is read before the swap: it is the dragged special's pairing with the one it lands on.
    FusionRecipe recipe = *SpecialEffects::FindRecipe(_board[from], _board[to]);
    _board.Swap(from, to);
    _weave.Fusions.push_back(ChargedFusion{to, from, recipe});
    _weave.BoundCells.insert(to);
    _weave.BoundCells.insert(from);
    outcome.Recipe = std::move(recipe);
    outcome.SwapExecuted = true;
    outcome.ActiveStone = to;
    _log.Move(tick, from, to);
    Accept(outcome, tick, MoveVerdict::Fusion);
}

void BoardSession::BindOrExtend(const Pattern& pattern, Coord active, bool isActivePattern, BurstAxis axis) {
    std::vector<BoundPattern> overlapping = _weave.Overlapping(pattern.Cells());
    if (overlapping.empty()) {
        _weave.Bind(BoundPattern{pattern, active, isActivePattern, axis});
        return;
    }
    // The finder returns the whole connected run, old bound stones included (they cannot move), so the
    // merged entry carries only the new pattern; it forges where an earlier pattern was set to forge,
    // unless the moved stone itself is in it.
    BoundPattern merged{pattern, overlapping.front().ForgeAt, false, overlapping.front().Axis};
    for (const BoundPattern& old : overlapping) {
        if (!old.CanForge) continue;
        merged.CanForge = true;
        merged.ForgeAt = old.ForgeAt;
        merged.Axis = old.Axis;
        break;
    }
    if (isActivePattern) {
        merged.ForgeAt = active;
        merged.CanForge = true;
        merged.Axis = axis;
    }
    _weave.Unbind(pattern.Cells());
    _weave.Bind(std::move(merged));
    _weave.RebuildBoundCells();
}

void BoardSession::Accept(MoveOutcome& outcome, std::int32_t tick, MoveVerdict verdict) {
    outcome.Verdict = verdict;
    const std::int32_t n = _weave.MoveCount + 1;
    _weave.MoveCount = n;
    outcome.MoveNumber = n;
    // Every accepted move restarts the window from its own tick; the window of the n-th move is the
    // ruleset's window for move n + 1, worked in wide arithmetic so a long weave cannot overflow it.
    const std::int32_t window = _rules.WindowMsForMove(n + 1);
    _weave.WindowMs = window;
    _weave.DeadlineTick = Ticks::Add(tick, window);
    outcome.WindowMs = window;
    outcome.DeadlineTick = _weave.DeadlineTick;
}

void BoardSession::CloseWeave(MoveOutcome& outcome, std::int32_t tick, WeaveEndReason reason,
                              MoveVerdict verdict) {
    outcome.Verdict = verdict;
    outcome.WeaveEnded = true;
    outcome.EndReason = reason;
    if (_weave.IsWeaving()) {
        const std::int32_t attackTierBonus = tick < _rampageUntilTick ? 1 : 0;
        Core::Encounter* encounter = _encounter ? &*_encounter : nullptr;
        // A special forged from rotten stones carries the infection from the moment it is forged, so the
        // affliction falls and travels with the new stone.
        const auto infect = [encounter, tick](Core::Board& board, const ForgedSpecial& special) {
            if (encounter && special.InheritedRot > 0)
                encounter->InfectForged(&board, special.At, special.InheritedRot, tick);
        };
        ResolutionResult result =
            Resolver::Resolve(_board, _rules, _weave, reason, _refill, _reshuffle, attackTierBonus, infect);
        Totals.Add(result.Totals);
        Totals.Clamp(_rules);
        ++_weaveCount;
        if (encounter) {
            encounter->HitBoss(result.Totals.Damage, tick, &BossEvents);
            encounter->HitPlayer(result.DamageToPlayer, tick, &BossEvents);
            encounter->Heal(result.Healing);
        }
        outcome.Resolution = std::move(result);
    }
    _weave.Reset();
    outcome.WindowMs = 0;
    outcome.DeadlineTick = Never;
}

MoveOutcome BoardSession::EndWeave(std::int32_t tick) {
    CatchUp(tick);
    MoveOutcome outcome;
    if (!_weave.IsWeaving()) {
        outcome.Verdict = MoveVerdict::Rejected;
        return outcome;
    }
    _log.End(tick, WeaveEndReason::Voluntary);
    CloseWeave(outcome, tick, WeaveEndReason::Voluntary, MoveVerdict::Resolved);
    Settle(tick);
    return outcome;
}

std::optional<MoveOutcome> BoardSession::Advance(std::int32_t tick) {
    RunClock(tick);
    if (_clocked.empty()) return std::nullopt;
    std::optional<MoveOutcome> closed(std::move(_clocked.front()));
    _clocked.erase(_clocked.begin());
    return closed;
}

void BoardSession::RunClock(std::int32_t tick) {
    if (tick > _now) _now = tick;
    // A quiet frame: nothing falls due before the next scheduled tick.
    if (tick < _dueTick) return;
    // What falls due inside the span happens at its own tick, in time order; at one tick the boss goes
    // first, so a threat placed or detonating then is on the board the weave resolves on. "Never" is no
    // moment: nothing falls due at it, even when the clock is run all the way there. Each round leaves
    // the next due moment after the one it ran (the boss is due only after the tick it was last run to,
    // and a weave due at the moment is closed), so the moments strictly rise below Never and the walk
    // ends; a moment that failed to rise could only repeat a round already run, so it ends the walk too.
    std::int64_t last = std::numeric_limits<std::int64_t>::min();
    for (std::int32_t due = NextDue(); due != Never && due <= tick && due > last; due = NextDue()) {
        last = due;
        // The boss is run to every moment the session acts at, so what it is hit with lands at that tick.
        if (_encounter) {
            const std::size_t mark = BossEvents.size();
            AdvanceBoss(due);
            if (const std::optional<std::int32_t> at = DetonatedSince(mark); at && WeaveTimed()) {
                Close(*at, WeaveEndReason::Detonation);
                continue;
            }
        }
        if (WeaveTimed() && _weave.DeadlineTick <= due) Close(_weave.DeadlineTick, WeaveEndReason::Timer);
    }
    Reschedule();
}

void BoardSession::CatchUp(std::int32_t tick) {
    RunClock(tick);
    Settle(tick);
}

void BoardSession::Settle(std::int32_t tick) {
    if (_encounter) {
        // Runs the boss to the tick and settles at once whatever a change made there left due (a drained
        // pool emptied, a threat cleansed), rather than at some later frame.
        const std::size_t mark = BossEvents.size();
        AdvanceBoss(tick);
        if (const std::optional<std::int32_t> at = DetonatedSince(mark); at && WeaveTimed())
            Close(*at, WeaveEndReason::Detonation);
    }
    Reschedule();
}

std::optional<std::int32_t> BoardSession::DetonatedSince(std::size_t mark) const {
    for (std::size_t i = mark; i < BossEvents.size(); ++i)
        if (BossEvents[i].Kind == EncounterEventKind::Detonated) return BossEvents[i].Tick;
    return std::nullopt;
}

// The clock's own close: logged only as the end tick (it is no decision of the player's), and kept
// for Advance to hand out.
void BoardSession::Close(std::int32_t tick, WeaveEndReason reason) {
    MoveOutcome outcome;
    _log.End(tick, reason);
    CloseWeave(outcome, tick, reason, MoveVerdict::Resolved);
    _clocked.push_back(std::move(outcome));
    // What the resolution left due at this tick (an infection with no clock) is settled here too.
    if (_encounter) AdvanceBoss(tick);
}

void BoardSession::AdvanceBoss(std::int32_t tick) {
    const std::size_t mark = BossEvents.size();
    _bound.assign(_weave.BoundCells.begin(), _weave.BoundCells.end());
    _encounter->Advance(tick, _board, &BossEvents, _bound, Totals);
    // The encounter reads a copy of the pools and never writes them: a landed drain is taken here.
    for (std::size_t i = mark; i < BossEvents.size(); ++i)
        if (BossEvents[i].Kind == EncounterEventKind::Drained)
            Totals.Spend(BossEvents[i].Pool, BossEvents[i].Damage);
}

std::int32_t BoardSession::NextDue() const {
    const std::int32_t weaveDue = WeaveTimed() ? _weave.DeadlineTick : Never;
    const std::int32_t bossDue = _encounter ? _encounter->NextDueTick(_board) : Never;
    return std::min(weaveDue, bossDue);
}

void BoardSession::Reschedule() {
    _dueTick = NextDue();
}

void BoardSession::Thaw(std::int32_t tick) {
    // The board time since the session was last run went unwatched (a move's animation, a stage's
    // end); a tell that had not been spoken by then gets its full lead from now. The command is
    // logged at the tick the session stood at, so a replay that advances to each command's tick
    // thaws on the same state.
    const std::int32_t since = _now;
    if (_encounter && tick > since) {
        Settle(since);
        const std::int32_t before = _encounter->NextStepTick();
        _encounter->Thaw(tick);
        if (_encounter->NextStepTick() != before) _log.Thaw(since, tick);
    }
    CatchUp(tick);
}

void BoardSession::HitPlayer(std::int32_t tick, std::int32_t damage) {
    CatchUp(tick);
    if (!_encounter) return;
    _encounter->HitPlayer(damage, tick, &BossEvents);
    Settle(tick);
}

void BoardSession::Apply(const Command& command) {
    const std::int32_t tick = command.Tick;
    const auto typeAt = [](std::int32_t index) -> std::optional<StoneType> {
        if (index < 0 || index >= StoneTypes::Count) return std::nullopt;
        return StoneTypes::All[static_cast<std::size_t>(index)];
    };
    switch (command.Kind) {
        case CommandKind::Move:
            Submit(tick, command.From, command.To);
            break;
        case CommandKind::NextStage:
            NextStage(BossScript::Stage(command.From.X), tick);
            break;
        case CommandKind::Pool:
        case CommandKind::Charge:
            if (auto type = typeAt(command.From.X)) {
                UsePool(tick, *type, command.Kind == CommandKind::Charge);
            } else {
                CatchUp(tick);
            }
            break;
        case CommandKind::Thaw:
            RunClock(tick);
            Thaw(command.From.X);
            break;
        default:
            EndWeave(tick);
            break;
    }
}

}  // namespace Ombrel::Core
