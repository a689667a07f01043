/*
 * Plays a boss fight from start to end without a display, one fixed-length turn at a time, and
 * sums it up in a RunResult. In each turn the clock advances, wanted pools are spent, and then the
 * best-scoring swap is submitted or the open weave is ended. The recorder looks at the session
 * after each of these steps, so the run stops as soon as the fight is over. Move choice and pool
 * choice read only the session, the player's settings and Now, which has to hold the current tick
 * before a pool decision.
 */
#include "core/heuristic_player.h"

#include <algorithm>
#include <limits>

#include "core/boss_script.h"
#include "core/swapped_board.h"

namespace Ombrel::Core {
namespace {

// Stands for "no deadline" and "no sample yet", so that the first real value wins any minimum
// taken against it.
constexpr std::int32_t Never = std::numeric_limits<std::int32_t>::max();

// A kind's name, or its number when no kind has it.
std::string KindLabel(AfflictionKind kind) {
    const std::string_view name = KindName(kind);
    return name.empty() ? std::to_string(static_cast<int>(kind)) : std::string(name);
}

// A pool is lit once it holds at least the cost the rules set for its type.
bool IsLit(const BoardSession& session, StoneType type) {
    return session.Totals.Pool(type) >= session.Rules().CostOf(type);
}

// The running tallies of one headless run.
class Recorder {
  public:
    // Keeps references only, so the session and the result must outlive the recorder.
    Recorder(BoardSession& session, RunResult& result) : _session(session), _result(result) {}

    // A move that leaves the weave open has no resolution and adds nothing, so outcomes can be
    // passed in unchecked. Cause is overwritten by each later loss, so it ends up naming the last
    // one recorded.
    void Account(const MoveOutcome& outcome) {
        if (!outcome.Resolution) return;
        ++_result.Weaves;
        _result.DamageDealt += outcome.Resolution->Totals.Damage;
        if (outcome.Resolution->DamageToPlayer > 0) {
            _result.Cause = "undersized answer";
            _result.LostToAnswers += outcome.Resolution->DamageToPlayer;
        }
    }

    void DrainEvents() {
        for (const EncounterEvent& e : _session.BossEvents) {
            switch (e.Kind) {
                case EncounterEventKind::Detonated:
                    _result.LostToDetonation += e.Damage;
                    _result.Cause = "detonation " + KindLabel(e.Affliction) + " " + std::to_string(e.Level);
                    break;
                case EncounterEventKind::Rotted:
                    _result.LostToRot += e.Damage;
                    _result.Cause = "rot toll";
                    break;
                case EncounterEventKind::WaveBroken:
                    ++_result.Waves;
                    break;
                case EncounterEventKind::Drained:
                    _result.Drained += e.Damage;
                    break;
                default:
                    break;
            }
        }
        // Without this the next call would count the same events again.
        _session.BossEvents.clear();
    }

    // Keeps the worst value seen at each check; a peak that comes and goes between two checks is
    // not recorded.
    void WatchBoard() {
        _result.MinPlayerHp = std::min(_result.MinPlayerHp, _session.Encounter()->PlayerHp());
        std::int32_t frozen = 0, hollow = 0, rot = 0, voids = 0;
        const Board& board = _session.Board();
        for (Coord c : board.AllCoords()) {
            const Affliction& a = board[c].Affliction;
            frozen += a.IsFrozen();
            hollow += a.IsHollow();
            rot += a.IsRot();
            voids += a.Kind == AfflictionKind::Void;
        }
        _result.MostFrozen = std::max(_result.MostFrozen, frozen);
        _result.MostHollow = std::max(_result.MostHollow, hollow);
        _result.MostRot = std::max(_result.MostRot, rot);
        _result.MostVoids = std::max(_result.MostVoids, voids);
    }

    // Drains and watches; true (with the result finished) when the fight is over.
    bool Over(std::int32_t tick) {
        // Events are drained before the end is tested, so the blow that ends the fight still
        // reaches the tallies and Cause.
        DrainEvents();
        WatchBoard();
        const Encounter& fight = *_session.Encounter();
        if (!fight.Over()) return false;
        _result.End = fight.BossDown() ? RunEnd::Won : RunEnd::Lost;
        Finish(tick);
        return true;
    }

    // Fills in the closing figures but not End, which the caller sets.
    void Finish(std::int32_t tick) {
        const Encounter& fight = *_session.Encounter();
        _result.Ticks = tick;
        _result.BossHpLeft = fight.BossHp();
        _result.Escalation = fight.Escalation();
        _result.Score = _session.Score(tick).Damage;
        if (_result.MinPlayerHp == Never) _result.MinPlayerHp = fight.PlayerHp();
    }

  private:
    BoardSession& _session;
    RunResult& _result;
};

// One pattern's part of a move's score, added in the order the weights are listed.
template <typename Cells>
void AddPatternScore(float& score, const Cells& board, const Ruleset& rules, StoneType type,
                     std::span<const Coord> cells, const std::optional<Affliction>& urgent) {
    // For example, a pattern of three over an acute affliction that needs three scores 3 + 12 =
    // 15; if the affliction needs four, it scores 3 - 8 = -5. The forging bonus and the urgent
    // bonus come on top.
    const auto size = static_cast<std::int32_t>(cells.size());
    score += static_cast<float>(size);
    if (size >= rules.SpecialForgeSize) score += 3;
    for (Coord c : cells) {
        const Affliction& a = board[c].Affliction;
        if (!a.Exists() || a.IsHollow()) continue;
        if (size >= a.RequiredSize())
            score += a.IsAcute() ? 12.0f : 6.0f;
        else if (a.IsAcute())
            score -= 8;
    }
    // This bonus goes by stone type alone: the pattern need not touch the urgent affliction, and
    // each pattern of the answering type earns it.
    if (urgent && !urgent->IsFrozen() && type == urgent->AnsweredBy()) {
        const std::int32_t needed = urgent->Level > 0 ? urgent->RequiredSize() : rules.AnswerBaseCost;
        if (size >= needed) score += urgent->IsAcute() ? 14.0f : 5.0f;
    }
}

}  // namespace

std::optional<Affliction> HeuristicPlayer::MostUrgent(const Board& board) {
    std::optional<Affliction> best;
    std::int32_t bestKey = Never;
    for (Coord c : board.AllCoords()) {
        const Cell& cell = board[c];
        if (!(cell.HasStone() || cell.IsVoid()) || !cell.Affliction.Exists()) continue;
        // Afflictions without a clock get a key just below Never, which puts them behind earlier
        // deadlines. The strict comparison keeps the first one met on a tie.
        const std::int32_t key = cell.Affliction.HasClock() ? cell.Affliction.DeadlineTick : Never - 1;
        if (!best || key < bestKey) {
            best = cell.Affliction;
            bestKey = key;
        }
    }
    return best;
}

// Uses the same weights as BestMove, for patterns that already exist as objects.
float HeuristicPlayer::Score(const Board& board, const BoardSession& session,
                             std::span<const Pattern> patterns, const std::optional<Affliction>& urgent) {
    float score = 0;
    for (const Pattern& pattern : patterns)
        AddPatternScore(score, board, session.Rules(), pattern.Type(), pattern.Cells(), urgent);
    return score;
}

std::optional<HeuristicPlayer::Move> HeuristicPlayer::BestMove(const BoardSession& session) const {
    // Each move is judged on the board as its swap would leave it, read without writing the live board.
    const Board& board = session.Board();
    const Ruleset& rules = session.Rules();
    // Taken once from the live board, so all candidate swaps are judged against the same threat.
    const std::optional<Affliction> urgent = MostUrgent(board);
    std::optional<Move> best;
    // Starting below every finite score lets a move with a negative score still be chosen when
    // nothing better is accepted.
    float bestScore = -std::numeric_limits<float>::infinity();
    // A move's reverse leaves the same board and so scores the same; met later, it could never win.
    session.ForEachAcceptedSwap([&](Coord a, Coord b) {
        const SwappedBoard swapped(board, a, b);
        // Overwrites the player's shared buffer even though this method is const, so one player
        // must not search on two threads at once.
        _swapPatterns.Gather(swapped);
        float score = 0;
        for (std::size_t k = 0; k < _swapPatterns.Count(); ++k)
            AddPatternScore(score, swapped, rules, _swapPatterns.Type(k), _swapPatterns.Cells(k), urgent);
        if (score > bestScore) {
            bestScore = score;
            best = Move{a, b};
        }
    });
    return best;
}

// The order of the tests is the priority: healing, answering a drain, bracing, reweaving, then the
// two damage pools. A need whose pool is not lit falls through to the next test.
std::optional<StoneType> HeuristicPlayer::WantsPool(const BoardSession& session) const {
    const Encounter* fight = session.Encounter();
    if (fight == nullptr || fight->Over()) return std::nullopt;
    if (static_cast<float>(fight->PlayerHp()) <= RestoreBelow * static_cast<float>(fight->PlayerMaxHp()) &&
        IsLit(session, StoneType::Vitality))
        return StoneType::Vitality;
    // The difference is taken in 64 bits. With the default 3000 ms, a deadline at tick 10000 is
    // answered from tick 7000 on.
    if (fight->Draining() && IsLit(session, fight->DrainPool()) &&
        static_cast<std::int64_t>(fight->DrainDeadlineTick()) - Now <= DrainWithinMs)
        return fight->DrainPool();

    // One pass over the acute stones finds both whether a plain threat stands and which deadline
    // comes first.
    bool plainThreat = false;
    std::int64_t soonest = Never;
    const Board& board = session.Board();
    for (Coord c : board.AllCoords()) {
        const Cell& cell = board[c];
        if (!cell.HasStone() || !cell.Affliction.IsAcute()) continue;
        plainThreat |= cell.Affliction.Kind == AfflictionKind::Threat;
        soonest = std::min<std::int64_t>(soonest, cell.Affliction.DeadlineTick);
    }
    // Blocks already held make another brace unnecessary, so the pool is kept.
    if (plainThreat && fight->Blocks() == 0 && IsLit(session, StoneType::Defense)) return StoneType::Defense;
    if (soonest != Never && soonest - Now <= ReweaveWithinMs && IsLit(session, StoneType::Rune))
        return StoneType::Rune;
    if (IsLit(session, StoneType::Attack)) return StoneType::Attack;
    if (IsLit(session, StoneType::Arcane)) return StoneType::Arcane;
    return std::nullopt;
}

// Makes one decision and leaves the session as it is. It does not set Now, so the caller must do
// that first.
HeuristicPlayer::Decision HeuristicPlayer::Decide(const BoardSession& session) const {
    Decision decision;
    if (const std::optional<StoneType> type = WantsPool(session)) {
        decision.What = Decision::Act::Spend;
        decision.Pool = *type;
        return decision;
    }
    const WeaveState& weave = session.Weave();
    if (!weave.IsWeaving() || weave.MoveCount < MovesPerWeave) {
        if (const std::optional<Move> move = NextMove(session)) {
            decision.What = Decision::Act::Move;
            decision.Move = *move;
            return decision;
        }
        // With no move and no open weave there is nothing to end, so the decision stays Wait.
        if (!weave.IsWeaving()) return decision;
    }
    decision.What = Decision::Act::EndWeave;
    return decision;
}

RunResult HeuristicPlayer::Play(std::int32_t stage, std::uint64_t seed) {
    BoardSession session = BoardSession::Start(seed, Ruleset());
    session.BeginEncounter(BossScript::TheReader(), 0);
    // Stage 3, for example, begins the first encounter and then steps through stages 2 and 3; a
    // stage of 1 or less plays the first encounter.
    for (std::int32_t s = 2; s <= stage; ++s) session.NextStage(BossScript::Stage(s), 0);
    return Play(session);
}

RunResult HeuristicPlayer::Play(BoardSession& session) {
    RunResult result;
    result.MinPlayerHp = Never;
    // The recorder dereferences the encounter unchecked, so a session without one has to leave
    // here.
    if (session.Encounter() == nullptr) {
        result.End = RunEnd::Timeout;
        return result;
    }
    Recorder record(session, result);
    std::int32_t tick = 0;
    for (;;) {
        tick += ReactionMs;
        if (std::optional<MoveOutcome> outcome = session.Advance(tick)) record.Account(*outcome);
        if (record.Over(tick)) return result;

        Now = tick;
        // Each use can change what is wanted next, so the question is asked anew, at most five
        // times a turn.
        for (int uses = 0; uses < 5; ++uses) {
            const std::optional<StoneType> type = WantsPool(session);
            if (!type) break;
            const PoolOutcome used = session.UsePool(tick, *type, false);
            if (!used.Used) break;
            switch (used.Action) {
                case PoolAction::Brace:
                    ++result.Braces;
                    break;
                case PoolAction::Restore:
                    ++result.Restores;
                    break;
                case PoolAction::Reweave:
                    ++result.Reweaves;
                    break;
                default:
                    ++result.Finishers;
                    break;
            }
        }
        if (record.Over(tick)) return result;

        // At the default settings the limit is met on turn 667, at tick 600300, after that turn's
        // pools are spent.
        if (tick >= TimeoutMs) {
            result.End = RunEnd::Timeout;
            record.Finish(tick);
            return result;
        }

        if (const std::optional<Move> move = BestMove(session)) {
            const MoveOutcome outcome = session.Submit(tick, move->From, move->To);
            ++result.Moves;
            // A move that closed the weave already carries its resolution; otherwise the weave is
            // ended here once it holds enough moves.
            if (outcome.Resolution)
                record.Account(outcome);
            else if (session.Weave().IsWeaving() && session.Weave().MoveCount >= MovesPerWeave)
                record.Account(session.EndWeave(tick));
        } else if (!session.Weave().IsWeaving()) {
            result.End = RunEnd::Stuck;
            record.Finish(tick);
            return result;
        } else {
            // No swap is accepted but a weave is open, so it is ended and the next turn searches
            // again.
            record.Account(session.EndWeave(tick));
        }
        if (record.Over(tick)) return result;
    }
}

}  // namespace Ombrel::Core
