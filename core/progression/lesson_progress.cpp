/*
 * Turns the current lesson step into a playable session and judges what happens there against that
 * step's goal. Begin and Place write to the session alone, and the Note calls only answer yes or
 * no; the index moves just in Advance, Rewind and Restore, so a caller must call Advance itself
 * once a goal is met. A step is placed after its board is in the session, because marks are
 * written onto the cells found there.
 */
#include "core/progression/lesson_progress.h"

#include <algorithm>

#include "core/board_text.h"
#include "core/encounter_event.h"
#include "core/errors.h"
#include "core/progression/lessons.h"
#include "core/ticks.h"

namespace Ombrel::Core {

namespace {

// An outcome without a Resolution gives false, whatever the test.
bool AnyStep(const MoveOutcome& outcome, auto&& test) {
    return outcome.Resolution && std::ranges::any_of(outcome.Resolution->Steps, test);
}

// Bound and Extended read the weave the session holds after the move, while the forge, detonation
// and answer goals read what the outcome says was resolved.
bool MetBy(const LessonStep& step, const MoveOutcome& outcome, const BoardSession& session) {
    switch (step.Goal) {
        case GoalKind::Bound:
            return outcome.Verdict == MoveVerdict::Accepted && !session.Weave().Bound.empty();
        case GoalKind::Extended:
            return outcome.Verdict == MoveVerdict::Accepted &&
                   std::ranges::any_of(session.Weave().Bound, [&](const BoundPattern& b) {
                       // Any bound pattern may qualify, not just the one the move touched: with
                       // Amount 4, sizes 4 and up pass and 3 fails.
                       return b.Pattern.Size() >= step.Amount;
                   });
        case GoalKind::Forged:
            return AnyStep(outcome, [&](const ResolutionStep& s) {
                return std::ranges::any_of(s.Forged,
                                           [&](const ForgedSpecial& f) { return f.Tier >= step.Amount; });
            });
        case GoalKind::Detonated:
            return AnyStep(outcome, [](const ResolutionStep& s) { return !s.Detonations.empty(); });
        case GoalKind::Answered:
            // A broken or jumped answer is the boss's win, not the lesson's.
            return AnyStep(outcome, [&](const ResolutionStep& s) {
                return std::ranges::any_of(s.Answers, [&](const AnswerEvent& a) {
                    return a.Kind == step.Kind && a.Shortfall == 0 &&
                           (a.How == AnswerHow::Matched || a.How == AnswerHow::Remote);
                });
            });
        case GoalKind::PoolLit:
            // Compares the pool's total, not its gain, so a pool that was already full passes on
            // the next outcome that carries a resolution.
            return outcome.Resolution.has_value() &&
                   session.Totals.Pool(step.Pool) >= session.Rules().CostOf(step.Pool);
        // No move meets these two; NoteBoard and the pool overload of Note judge them.
        case GoalKind::Corrupted:
        case GoalKind::PoolUsed:
            return false;
    }
    return false;
}

}  // namespace

bool LessonProgress::Done() const {
    return _index >= StepCount();
}

// The pointer leads into _lesson, so it lasts as long as this object, but after Advance it still
// shows the old step.
const LessonStep* LessonProgress::Step() const {
    return Done() ? nullptr : &_lesson.Steps[static_cast<std::size_t>(_index)];
}

std::int32_t LessonProgress::Anchor() const {
    if (Done()) return _index;
    // Stops before 0 because step 0 is the fallback anyway. With boards on steps 0 and 3, index 2
    // gives 0 and index 3 gives 3.
    for (std::int32_t i = _index; i >= 1; --i)
        if (!_lesson.Steps[static_cast<std::size_t>(i)].KeepsBoard()) return i;
    return 0;
}

std::optional<BoardSession> LessonProgress::Begin(std::int32_t tick, std::uint64_t seed) const {
    const LessonStep* step = Step();
    if (!step || step->KeepsBoard()) return std::nullopt;
    BoardSession session = BoardSession::StartWith(BoardText::Parse(*step->Board), seed, Lessons::Rules());
    session.BeginEncounter(Lessons::Loom(), tick);
    return session;
}

void LessonProgress::Place(BoardSession& session, std::int32_t tick) const {
    const LessonStep* step = Step();
    if (!step) return;
    Core::Board& board = session.EditBoard();
    // Checks every mark before the next loop writes one, so a mark off the board throws with no
    // cell, pool or hit applied.
    for (const Mark& mark : step->Marks) {
        if (!board.InBounds(mark.At)) throw ArgumentOutOfRangeError("mark");
    }
    for (const Mark& mark : step->Marks) {
        // Hollow takes neither level nor clock; the other kinds get a deadline ClockMs after tick.
        const Affliction affliction =
            mark.Kind == AfflictionKind::Weaken
                ? Affliction::Hollow
                : Affliction(mark.Kind, mark.Level, Ticks::Add(tick, mark.ClockMs), tick);
        Cell cell = board[mark.At];
        // A torn cell remembers a stone type. One that is already torn hands on its old memory
        // instead of its current Type.
        if (mark.Kind == AfflictionKind::Void) cell = Cell::Void(cell.IsVoid() ? cell.VoidMemory : cell.Type);
        board[mark.At] = cell.With(affliction);

        EncounterEvent placed;
        placed.Kind = EncounterEventKind::Placed;
        placed.Tick = tick;
        placed.At = mark.At;
        placed.Affliction = mark.Kind;
        placed.Level = mark.Level;
        session.BossEvents.push_back(placed);
    }
    // AddPool takes a change, so the difference is passed: a pool at 4 with a target of 9 gets 5,
    // one at 12 gets -3.
    for (const auto& [type, amount] : step->Pools)
        session.Totals.AddPool(type, amount - session.Totals.Pool(type));
    // Unlike the pools, the hit is dealt again if the same step is placed twice.
    if (step->Hurt > 0) session.HitPlayer(tick, step->Hurt);
}

bool LessonProgress::Allows(Coord a, Coord b) const {
    const LessonStep* step = Step();
    return step && step->Allows(a, b);
}

bool LessonProgress::Note(const MoveOutcome& outcome, const BoardSession& session) const {
    const LessonStep* step = Step();
    return step && MetBy(*step, outcome, session);
}

bool LessonProgress::Note(const PoolOutcome& outcome) const {
    const LessonStep* step = Step();
    return step && outcome.Used && step->Goal == GoalKind::PoolUsed && outcome.Action == step->Action;
}

// One corrupted cell is enough.
bool LessonProgress::NoteBoard(const Core::Board& board) const {
    const LessonStep* step = Step();
    if (!step || step->Goal != GoalKind::Corrupted) return false;
    for (Coord c : board.AllCoords())
        if (board[c].Affliction.Kind == AfflictionKind::Corruption) return true;
    return false;
}

void LessonProgress::Advance() {
    if (!Done()) ++_index;
}

// The returned index can serve as Restore's target after a new session is begun at the anchor.
std::int32_t LessonProgress::Rewind() {
    const std::int32_t old = _index;
    _index = Anchor();
    return old;
}

// Begin is not called here, so the session must already hold the anchor's board. Steps between the
// anchor and the index Rewind returned bring no board of their own, which is why one session can
// serve them all. The target step itself is not placed.
std::int32_t LessonProgress::Restore(BoardSession& session, std::int32_t tick, std::int32_t target) {
    while (_index < target) {
        const LessonStep* step = Step();
        if (!step || !step->HasMove()) break;
        // Marks go down before the move, since an Answered goal needs them on the board when it
        // resolves.
        Place(session, tick);
        // A move that misses its goal has still been played on the session; only the index stays
        // behind.
        if (!Note(session.Submit(tick, *step->From, *step->To), session)) break;
        ++_index;
    }
    return _index;
}

}  // namespace Ombrel::Core
