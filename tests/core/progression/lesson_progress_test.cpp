/*
 * Plays the tutorial's lessons against real sessions and checks what each step sets up and what
 * meets its goal. A LessonProgress holds the place in one lesson: Begin makes a session for a step
 * with its own board, Place then puts the step's marks, pools and damage into it, and the outcomes
 * of Submit, Advance and UsePool go back through Note or NoteBoard. Only the caller moves on, with
 * Advance, and steps that keep the board go on in the same session. Rewind and Restore lead back
 * after a missed step. Ticks are milliseconds passed in by the tests, so every deadline can be hit
 * exactly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/board_session.h"
#include "core/board_text.h"
#include "core/errors.h"
#include "core/progression/lesson_progress.h"
#include "core/progression/lessons.h"
#include "tests/core/fixtures.h"

namespace Ombrel::Core {
namespace {

using K = AfflictionKind;

// Hands out a reference into the shared table without a range check; the index has to be that of
// an existing lesson.
const Lesson& LessonAt(std::size_t index) {
    return Lessons::All()[index];
}

// A progress standing on the given step (an index from 0).
LessonProgress At(std::size_t lesson, std::int32_t index) {
    LessonProgress progress(LessonAt(lesson));
    // Advance does not ask whether the goal was met, so a step can be reached without playing
    // those before it. The board those steps would have left is then missing too, and a test that
    // needs it has to build it.
    for (std::int32_t i = 0; i < index; ++i) progress.Advance();
    return progress;
}

// Every affliction on the board, in board order, as "kind/level(x,y)deadline:start".
std::string AfflictionsText(const Board& board) {
    std::string out;
    for (Coord c : board.AllCoords()) {
        const Affliction& a = board[c].Affliction;
        if (!a.Exists()) continue;
        // Kinds are written as numbers. "3/1(3,1)14500:12000 " is kind 3 at level 1 on column 3,
        // row 1, with its deadline at 14500 and its start at 12000. The space after each entry
        // belongs to the expected text.
        out += std::to_string(static_cast<int>(a.Kind)) + "/" + std::to_string(a.Level) + c.ToString() +
               std::to_string(a.DeadlineTick) + ":" + std::to_string(a.StartTick) + " ";
    }
    return out;
}

std::string EventsText(const std::vector<EncounterEvent>& events) {
    std::string out;
    // Same idea for events: "1@12000(2,1)3/1 " is event kind 1 at tick 12000 on (2,1), about
    // affliction kind 3 at level 1.
    for (const EncounterEvent& e : events)
        out += std::to_string(static_cast<int>(e.Kind)) + "@" + std::to_string(e.Tick) + e.At.ToString() +
               std::to_string(static_cast<int>(e.Affliction)) + "/" + std::to_string(e.Level) + " ";
    return out;
}

// Every step that brings its own board, begun and placed at a tick as the tutorial does: this is
// the first thing a new player sees, so board, marks, pools, health and boss are checked whole.
TEST(LessonProgressTest, EveryStartingBoardIsPlacedExactlyAsScripted) {
    // A start other than 0 shows whether deadlines are counted from the moment of placing; with 0,
    // a forgotten offset would go unnoticed.
    constexpr std::int32_t tick = 12000;
    // One starting board and all that Place should have done to it. Pools not named are expected
    // to be zero, since the totals are compared as a whole.
    struct Expected {
        std::size_t lesson;
        std::int32_t index;
        std::string afflictions, events;
        PayoutTotals pools;
        std::int32_t playerHp;
    };
    // Most clocks run 600000 ms, from 12000 to 612000, and so do not run out during a step. The
    // mark at index 3 of the second lesson has only 2500 ms, because there the expiry is the
    // lesson. Entries with 0:0 have no clock. A health of 18 is the full 30 less the step's 12
    // damage.
    const std::vector<Expected> cases = {
        {.lesson = 0, .index = 0, .afflictions = "", .events = "", .pools = {}, .playerHp = 30},
        {.lesson = 0, .index = 3, .afflictions = "", .events = "", .pools = {}, .playerHp = 30},
        {.lesson = 1,
         .index = 0,
         .afflictions = "1/1(2,1)612000:12000 ",
         .events = "1@12000(2,1)1/1 ",
         .pools = {},
         .playerHp = 30},
        {.lesson = 1,
         .index = 1,
         .afflictions = "1/2(1,4)612000:12000 ",
         .events = "1@12000(1,4)1/2 ",
         .pools = {},
         .playerHp = 30},
        {.lesson = 1,
         .index = 2,
         .afflictions = "3/1(2,1)612000:12000 ",
         .events = "1@12000(2,1)3/1 ",
         .pools = {},
         .playerHp = 30},
        {.lesson = 1,
         .index = 3,
         .afflictions = "3/1(3,1)14500:12000 ",
         .events = "1@12000(3,1)3/1 ",
         .pools = {},
         .playerHp = 30},
        {.lesson = 2, .index = 0, .afflictions = "", .events = "", .pools = {.Guard = 9}, .playerHp = 30},
        {.lesson = 2,
         .index = 2,
         .afflictions = "5/0(4,3)0:0 5/0(5,4)0:0 ",
         .events = "1@12000(4,3)5/0 1@12000(5,4)5/0 ",
         .pools = {},
         .playerHp = 30},
        {.lesson = 2, .index = 3, .afflictions = "", .events = "", .pools = {.Essence = 12}, .playerHp = 18},
        {.lesson = 3,
         .index = 0,
         .afflictions = "6/1(2,1)612000:12000 ",
         .events = "1@12000(2,1)6/1 ",
         .pools = {},
         .playerHp = 30},
        {.lesson = 3,
         .index = 1,
         .afflictions = "7/0(4,3)612000:12000 ",
         .events = "1@12000(4,3)7/0 ",
         .pools = {},
         .playerHp = 30},
    };
    // Counts the steps that bring their own board, so that a new one without a row in the table
    // makes the test fail.
    std::size_t ownBoards = 0;
    for (const Lesson& lesson : Lessons::All())
        for (const LessonStep& step : lesson.Steps) ownBoards += step.KeepsBoard() ? 0 : 1;
    EXPECT_EQ(ownBoards, cases.size());

    for (const Expected& c : cases) {
        LessonProgress progress = At(c.lesson, c.index);
        SCOPED_TRACE(progress.Lesson().Id + " step " + std::to_string(c.index + 1));
        std::optional<BoardSession> session = progress.Begin(tick, Lessons::Seed);
        ASSERT_TRUE(session.has_value());
        progress.Place(*session, tick);

        // The comparison is exact, so a step's board text has to be written just as Format would
        // write it.
        EXPECT_EQ(BoardText::Format(session->Board()), *progress.Step()->Board);
        EXPECT_EQ(AfflictionsText(session->Board()), c.afflictions);
        EXPECT_EQ(EventsText(session->BossEvents), c.events);
        EXPECT_EQ(session->Totals, c.pools);
        EXPECT_FALSE(session->Weave().IsWeaving());
        // The lessons have their own rules; this start value is the window that a first move is
        // given.
        EXPECT_EQ(session->Rules().MoveTimerStartMs, 6000);
        ASSERT_NE(session->Encounter(), nullptr);
        EXPECT_EQ(session->Encounter()->Script.Name, "The Loom");
        EXPECT_EQ(session->Encounter()->BossHp(), 999);
        EXPECT_EQ(session->Encounter()->PlayerHp(), c.playerHp);
        EXPECT_EQ(session->StageStartTick(), tick);

        // The practice boss never acts: two quiet seconds change nothing on the board.
        const Board placed = session->Board();
        // The shortest clock in the table is 2500 ms, so within 2000 ms no mark runs out, and any
        // change would have to come from the boss.
        const std::size_t events = session->BossEvents.size();
        EXPECT_FALSE(session->Advance(tick + 2000).has_value());
        EXPECT_EQ(session->Board(), placed);
        EXPECT_EQ(session->BossEvents.size(), events);
    }
}

TEST(LessonProgressTest, ATornMarkKeepsTheVoidAndWhatItRemembers) {
    LessonProgress progress = At(3, 1);
    std::optional<BoardSession> session = progress.Begin(0, Lessons::Seed);
    ASSERT_TRUE(session);
    progress.Place(*session, 0);
    // This step's board already has the void in its text, with Attack as its memory. Placing the
    // mark on it must not overwrite that memory.
    const Cell& torn = session->Board()[Coord(4, 3)];
    EXPECT_TRUE(torn.IsVoid());
    EXPECT_EQ(torn.VoidMemory, StoneType::Attack);
    EXPECT_EQ(torn.Affliction.Kind, K::Void);
    EXPECT_EQ(torn.Affliction.Level, 0);
    EXPECT_EQ(session->BossEvents.size(), 1u);

    // On a stone, a torn mark tears the cell and remembers the stone that stood there.
    LessonStep step;
    // Setting a board makes this a step with its own board, which is what lets Begin return a
    // session for the custom lesson.
    step.Board = std::string(Lessons::Rune3);
    step.Goal = GoalKind::Answered;
    Mark tear;
    tear.At = Coord(4, 3);
    tear.Kind = K::Void;
    tear.Level = 0;
    step.Marks = {tear};
    LessonProgress custom(Lesson{"custom", "Custom", "", {step}});
    std::optional<BoardSession> other = custom.Begin(0, Lessons::Seed);
    custom.Place(*other, 0);
    EXPECT_TRUE(other->Board()[Coord(4, 3)].IsVoid());
    // The memory is now Vitality and not the Attack of the first case, so it was read from the
    // stone on the cell.
    EXPECT_EQ(other->Board()[Coord(4, 3)].VoidMemory, StoneType::Vitality);
}

TEST(LessonProgressTest, PlacingSetsPoolsExactlyAndHurtsThePlayer) {
    LessonProgress progress = At(2, 3);
    std::optional<BoardSession> session = progress.Begin(0, Lessons::Seed);
    ASSERT_TRUE(session);
    // The pool named by the step is set and not added to: 29 becomes 12, neither 41 nor 29.
    // Momentum is not named and keeps its 5. The player loses 12 of 30 health.
    session->Totals.Essence = 29;
    session->Totals.Momentum = 5;
    progress.Place(*session, 100);
    EXPECT_EQ(session->Totals.Essence, 12);
    EXPECT_EQ(session->Totals.Momentum, 5);
    EXPECT_EQ(session->Encounter()->PlayerHp(), 18);

    // Without a boss the pools are still set; there is no one to hurt.
    BoardSession bare =
        BoardSession::StartWith(BoardText::Parse(Lessons::Base), Lessons::Seed, Lessons::Rules());
    // The same step is placed on a session that never began an encounter, so its damage has to be
    // passed over without a failure.
    progress.Place(bare, 100);
    EXPECT_EQ(bare.Totals.Essence, 12);
    EXPECT_EQ(bare.Encounter(), nullptr);
}

TEST(LessonProgressTest, AMarkOffTheBoardIsRefusedBeforeAnythingIsPlaced) {
    LessonStep step;
    step.Board = std::string(Lessons::Base);
    Mark inside;
    inside.At = Coord(0, 0);
    inside.Kind = K::Threat;
    Mark outside = inside;
    outside.At = Coord(6, 0);
    // The good mark comes first in the list. If marks were checked one at a time while being
    // placed, it would already be on the board when the second one throws, so the empty board and
    // event list prove that all are checked beforehand.
    step.Marks = {inside, outside};
    LessonProgress progress(Lesson{"custom", "Custom", "", {step}});
    std::optional<BoardSession> session = progress.Begin(0, Lessons::Seed);
    EXPECT_THROW(progress.Place(*session, 0), ArgumentOutOfRangeError);
    EXPECT_EQ(AfflictionsText(session->Board()), "");
    EXPECT_TRUE(session->BossEvents.empty());
}

TEST(LessonProgressTest, BeginStartsNothingOnAKeptBoardOrWhenDone) {
    // Index 1 of the first lesson and index 4 of the second keep the board of the step before, so
    // there is nothing to start. Index 4 of the first lesson is past its four steps. An empty
    // result therefore does not tell a kept board from a finished lesson.
    EXPECT_FALSE(At(0, 1).Begin(0, Lessons::Seed).has_value());
    EXPECT_FALSE(At(1, 4).Begin(0, Lessons::Seed).has_value());
    EXPECT_FALSE(At(0, 4).Begin(0, Lessons::Seed).has_value());
    EXPECT_TRUE(At(0, 0).Begin(0, Lessons::Seed).has_value());
}

// Plays the current step as the tutorial runs it and as the step means it to be played: the
// scripted move, then the weave's window running out; for a step without a move the board's clock
// or the step's pool. Returns what met the goal ("move", "clock", "board", "pool") or "".
std::string PlayStep(LessonProgress& progress, std::optional<BoardSession>& session, std::int32_t& tick) {
    // Dereferences the current step, so the lesson must not be done yet.
    const LessonStep& step = *progress.Step();
    // A step that keeps the board goes on in the session that the caller passed back in, with any
    // weave still open.
    if (!step.KeepsBoard()) session = progress.Begin(tick, Lessons::Seed);
    progress.Place(*session, tick);
    tick += 700;
    if (step.HasMove()) {
        const MoveOutcome moved = session->Submit(tick, *step.From, *step.To);
        // Some goals are met by the move alone, as soon as the pattern is bound. The others are
        // judged only when the weave has closed and been resolved, so the code goes on to the
        // clock.
        if (progress.Note(moved, *session)) return "move";
        if (moved.Verdict != MoveVerdict::Accepted) return "";
        // Jumping straight to the deadline closes the weave by time. The tick belongs to the
        // caller, so the next step begins from here and not in the past.
        tick = session->DeadlineTick();
        const std::optional<MoveOutcome> closed = session->Advance(tick);
        return closed && progress.Note(*closed, *session) ? "clock" : "";
    }
    if (step.Goal == GoalKind::Corrupted) {
        // Looks at the board every 100 ms for up to 10 seconds, well beyond the 2500 ms clock of
        // this kind of step. The limit ends the loop if the goal is not met.
        for (std::int32_t end = tick + 10000; tick < end; tick += 100) {
            session->Advance(tick);
            if (progress.NoteBoard(session->Board())) return "board";
        }
        return "";
    }
    // The cast relies on pool actions and stone types being numbered alike, so that an action's
    // number is also that of the type whose pool pays for it.
    const PoolOutcome used = session->UsePool(tick, static_cast<StoneType>(step.Action), false);
    return progress.Note(used) ? "pool" : "";
}

TEST(LessonProgressTest, EachLessonIsCompletedByItsScriptedPlay) {
    // One row per lesson and one word per step. The first two steps of the first lesson are met by
    // the move itself, so the third still plays into the same open weave.
    const std::vector<std::vector<std::string>> expected = {
        {"move", "move", "clock", "clock"},
        {"clock", "clock", "clock", "board", "clock"},
        {"clock", "pool", "clock", "pool"},
        {"clock", "clock"},
    };
    for (std::size_t l = 0; l < expected.size(); ++l) {
        LessonProgress progress(LessonAt(l));
        std::optional<BoardSession> session;
        std::int32_t tick = 1000;
        std::vector<std::string> met;
        while (!progress.Done()) {
            met.push_back(PlayStep(progress, session, tick));
            // After a failed step the later ones would be played on a board they do not expect, so
            // the walk stops and the shorter list shows where.
            if (met.back().empty()) break;
            progress.Advance();
        }
        EXPECT_EQ(met, expected[l]) << progress.Lesson().Id;
        EXPECT_TRUE(progress.Done());
        EXPECT_EQ(progress.Step(), nullptr);
        ASSERT_TRUE(session);
        EXPECT_FALSE(session->Encounter()->PlayerDown()) << progress.Lesson().Id;
    }
}

// The weaving lesson move by move: the window restarts from each move and shrinks, the row grows
// to four and five, and the five forge a special where the moved stone landed.
TEST(LessonProgressTest, TheWeavingLessonBindsExtendsAndForgesInOneWeave) {
    // The three moves come at 1000, 2000 and 3000, each inside the window opened by the move
    // before, so all of them belong to one weave.
    LessonProgress progress(LessonAt(0));
    std::optional<BoardSession> session = progress.Begin(0, Lessons::Seed);
    progress.Place(*session, 0);
    struct Move {
        std::int32_t tick, window;
        std::size_t longest;
    };
    const std::vector<Move> moves = {{.tick = 1000, .window = 6000, .longest = 3},
                                     {.tick = 2000, .window = 5700, .longest = 4},
                                     {.tick = 3000, .window = 4800, .longest = 5}};
    for (const Move& m : moves) {
        const LessonStep& step = *progress.Step();
        const MoveOutcome outcome = session->Submit(m.tick, *step.From, *step.To);
        SCOPED_TRACE(m.tick);
        EXPECT_EQ(outcome.Verdict, MoveVerdict::Accepted);
        EXPECT_EQ(outcome.WindowMs, m.window);
        EXPECT_EQ(outcome.DeadlineTick, m.tick + m.window);
        // The row that grows stays a single bound pattern. A second entry would mean that the
        // longer row had been counted beside the shorter one.
        ASSERT_EQ(session->Weave().Bound.size(), 1u);
        EXPECT_EQ(static_cast<std::size_t>(session->Weave().Bound[0].Pattern.Size()), m.longest);
        // Three and four meet their goals when bound. The step with five needs its special to be
        // forged, and that happens only at resolution, so Note answers false here and true after
        // the clock has run out.
        EXPECT_EQ(progress.Note(outcome, *session), m.longest < 5);
        if (m.longest < 5) progress.Advance();
    }
    // The last move came at 3000 with a window of 4800, so the weave is still open at 7799 and
    // closes at 7800 exactly.
    EXPECT_FALSE(session->Advance(7799).has_value());
    const std::optional<MoveOutcome> closed = session->Advance(7800);
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->EndReason, WeaveEndReason::Timer);
    ASSERT_FALSE(closed->Resolution->Steps[0].Forged.empty());
    // The special stands at the cell where the last moved stone landed, not at an end of the row.
    EXPECT_EQ(closed->Resolution->Steps[0].Forged[0].At, Coord(4, 1));
    EXPECT_EQ(closed->Resolution->Steps[0].Forged[0].Tier, 1);
    EXPECT_TRUE(progress.Note(*closed, *session));
}

TEST(LessonProgressTest, TheFarThreatIsAnsweredFromElsewhereAndTheRotTurnsOnTime) {
    {
        LessonProgress progress = At(1, 1);
        std::optional<BoardSession> session = progress.Begin(0, Lessons::Seed);
        progress.Place(*session, 0);
        // The pattern made by this move does not touch the threat on (1,4), so the answer has to
        // be counted as remote.
        session->Submit(100, Coord(2, 0), Coord(2, 1));
        const std::optional<MoveOutcome> closed = session->Advance(session->DeadlineTick());
        ASSERT_TRUE(closed);
        const std::vector<AnswerEvent>& answers = closed->Resolution->Steps[0].Answers;
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].At, Coord(1, 4));
        EXPECT_EQ(answers[0].How, AnswerHow::Remote);
        EXPECT_TRUE(progress.Note(*closed, *session));
    }
    {
        LessonProgress progress = At(1, 3);
        std::optional<BoardSession> session = progress.Begin(0, Lessons::Seed);
        progress.Place(*session, 0);
        // The change comes on the deadline itself: nothing at 2499, done at 2500.
        session->Advance(2499);
        EXPECT_FALSE(progress.NoteBoard(session->Board()));
        session->Advance(2500);
        EXPECT_TRUE(progress.NoteBoard(session->Board()));
        EXPECT_EQ(session->Board()[Coord(3, 1)].Affliction.Kind, K::Corruption);
        // The first infection on (3,1) has become corruption, so the one counted here stands on
        // another cell: when the clock runs out, the mark also spreads.
        EXPECT_EQ(Encounter::Count(session->Board(), K::Infection), 1);
    }
}

// A move that is not the one the step teaches, or that falls short of it, does not meet the goal.
TEST(LessonProgressTest, GoalsAreNotMetByTheWrongPlay) {
    // When scripted is set, from and to are not used and stay empty. The change in before is made
    // after Place, so it overrides what the step has put there.
    struct Case {
        std::string name;
        std::size_t lesson;
        std::int32_t index;
        // Changes the placed session before the step's scripted move; may be empty.
        std::function<void(BoardSession&)> before;
        bool scripted;  // play the scripted move; else the alternative move
        Coord from, to;
    };
    // The cases come close to their goals on purpose. Three stones stand against a threat raised
    // to level 2, which needs four. The guard pool begins at 8 instead of the step's 9. The frost
    // is taken off (2,1) and put on (5,5), away from the line that the move completes.
    const std::vector<Case> cases = {
        {.name = "a refused first move",
         .lesson = 0,
         .index = 0,
         .before = nullptr,
         .scripted = false,
         .from = {0, 0},
         .to = {1, 0}},
        {.name = "a weave of three against four",
         .lesson = 0,
         .index = 1,
         .before = nullptr,
         .scripted = false,
         .from = {2, 0},
         .to = {2, 1}},
        {.name = "a threat whose price is four, met by three",
         .lesson = 1,
         .index = 0,
         .before =
             [](BoardSession& s) { Testing::Afflict(s.EditBoard(), Coord(2, 1), K::Threat, 2, 600000); },
         .scripted = true,
         .from = {},
         .to = {}},
        {.name = "an infection answered where corruption is asked",
         .lesson = 1,
         .index = 4,
         .before =
             [](BoardSession& s) { Testing::Afflict(s.EditBoard(), Coord(3, 1), K::Infection, 1, 600000); },
         .scripted = true,
         .from = {},
         .to = {}},
        {.name = "a guard pool one short",
         .lesson = 2,
         .index = 0,
         .before = [](BoardSession& s) { s.Totals.Guard = 8; },
         .scripted = true,
         .from = {},
         .to = {}},
        {.name = "a frost off the line",
         .lesson = 3,
         .index = 0,
         .before =
             [](BoardSession& s) {
                 Board& b = s.EditBoard();
                 // Cleansed returns the cell without its affliction, which has to be stored back;
                 // the frost would otherwise stand in both places.
                 b[Coord(2, 1)] = b[Coord(2, 1)].Cleansed();
                 Testing::Afflict(b, Coord(5, 5), K::Frozen, 1);
             },
         .scripted = true,
         .from = {},
         .to = {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LessonProgress progress = At(c.lesson, c.index);
        // The anchor is the index of the latest step that brings its own board. Two progresses are
        // used: the one at the anchor builds the session, the one at the tested step judges the
        // play.
        const std::size_t anchor = static_cast<std::size_t>(progress.Anchor());
        LessonProgress board = At(c.lesson, static_cast<std::int32_t>(anchor));
        std::optional<BoardSession> session = board.Begin(0, Lessons::Seed);
        board.Place(*session, 0);
        // A kept board is reached by the scripted moves before it.
        if (c.scripted && anchor < static_cast<std::size_t>(c.index) &&
            LessonAt(c.lesson).Steps[anchor].HasMove())
            board.Restore(*session, 0, c.index);
        progress.Place(*session, 0);
        // Calling an empty std::function throws, so cases without a change are skipped.
        if (c.before) c.before(*session);
        const LessonStep& step = *progress.Step();
        const MoveOutcome moved =
            c.scripted ? session->Submit(100, *step.From, *step.To) : session->Submit(100, c.from, c.to);
        EXPECT_FALSE(progress.Note(moved, *session));
        // A refused move opens no weave and leaves nothing to close. After an accepted one the
        // goal is checked a second time at resolution, because some goals are only judged there.
        if (session->Weave().IsWeaving()) {
            const std::optional<MoveOutcome> closed = session->Advance(session->DeadlineTick());
            ASSERT_TRUE(closed);
            EXPECT_FALSE(progress.Note(*closed, *session));
        }
    }
}

TEST(LessonProgressTest, PoolAndBoardGoalsAreMetOnlyByTheirOwnKind) {
    LessonProgress restore = At(2, 3);
    std::optional<BoardSession> session = restore.Begin(0, Lessons::Seed);
    restore.Place(*session, 0);
    // Gives the guard pool enough for a real use, so that the refusal to count it comes from the
    // wrong kind of pool and not from a failed use.
    session->Totals.Guard = 12;
    EXPECT_FALSE(restore.Note(session->UsePool(10, StoneType::Defense, false)));
    EXPECT_FALSE(restore.Note(session->UsePool(20, StoneType::Vitality, true)));  // no charge: refused
    // The step teaches a pool and has no move, so no move is allowed.
    EXPECT_FALSE(restore.Allows(Coord(1, 0), Coord(1, 1)));
    // A resolved outcome made by hand, with an empty resolution, is enough to show that weave
    // results do not count for a pool goal.
    MoveOutcome resolved;
    resolved.Verdict = MoveVerdict::Resolved;
    resolved.Resolution = ResolutionResult();
    EXPECT_FALSE(restore.Note(resolved, *session));
    const PoolOutcome healed = session->UsePool(30, StoneType::Vitality, false);
    // The step left the player at 18, so healing 12 brings back the full 30.
    EXPECT_EQ(healed.Healed, 12);
    EXPECT_EQ(session->Encounter()->PlayerHp(), 30);
    EXPECT_TRUE(restore.Note(healed));
    // A refused use of the right pool does not count.
    EXPECT_FALSE(restore.Note(session->UsePool(40, StoneType::Vitality, false)));

    // A move never meets a pool or board goal, and a pool use never a move goal.
    Board corrupted = BoardText::Parse(Lessons::Vitality4);
    Testing::Afflict(corrupted, Coord(0, 0), K::Corruption, 1);
    Board infected = BoardText::Parse(Lessons::Vitality4);
    Testing::Afflict(infected, Coord(0, 0), K::Infection, 1, 100);
    LessonProgress watch = At(1, 3);
    EXPECT_TRUE(watch.NoteBoard(corrupted));
    // The goal asks for the corruption that has already set in; an infection still running its
    // clock is not enough.
    EXPECT_FALSE(watch.NoteBoard(infected));
    // The next step wants the corruption answered, so merely seeing it on the board does not meet
    // that goal.
    EXPECT_FALSE(At(1, 4).NoteBoard(corrupted));
    EXPECT_FALSE(At(0, 0).Note(healed));
}

TEST(LessonProgressTest, AnchorAndRewindGoBackToTheLastOwnBoard) {
    struct Case {
        std::size_t lesson;
        std::int32_t index, anchor;
    };
    // In the first lesson, indexes 0 to 2 share one board and lead back to 0, while index 3 has
    // its own. Past the last step there is nothing to go back to, and the anchor is the index
    // itself.
    const std::vector<Case> cases = {
        {.lesson = 0, .index = 0, .anchor = 0}, {.lesson = 0, .index = 1, .anchor = 0},
        {.lesson = 0, .index = 2, .anchor = 0}, {.lesson = 0, .index = 3, .anchor = 3},
        {.lesson = 1, .index = 4, .anchor = 3}, {.lesson = 1, .index = 2, .anchor = 2},
        {.lesson = 2, .index = 1, .anchor = 0}, {.lesson = 3, .index = 1, .anchor = 1},
        {.lesson = 0, .index = 4, .anchor = 4}, {.lesson = 3, .index = 2, .anchor = 2},
    };
    for (const Case& c : cases) {
        LessonProgress progress = At(c.lesson, c.index);
        SCOPED_TRACE(progress.Lesson().Id + " index " + std::to_string(c.index));
        EXPECT_EQ(progress.Anchor(), c.anchor);
        // Rewind returns the index it left, which is the target that Restore needs to play up to
        // the missed step again.
        EXPECT_EQ(progress.Rewind(), c.index);
        EXPECT_EQ(progress.Index(), c.anchor);
    }
}

TEST(LessonProgressTest, RestoreReplaysTheScriptedMovesUpToTheMissedStep) {
    // Back to the weaving lesson's third step: both earlier moves are played again, the weave open.
    LessonProgress weaving(LessonAt(0));
    std::optional<BoardSession> session = weaving.Begin(5000, Lessons::Seed);
    // Both moves are played at tick 5000, so the deadline follows from the second move's window:
    // 5000 + 5700 = 10700.
    EXPECT_EQ(weaving.Restore(*session, 5000, 2), 2);
    EXPECT_EQ(weaving.Index(), 2);
    EXPECT_EQ(session->Weave().MoveCount, 2);
    ASSERT_EQ(session->Weave().Bound.size(), 1u);
    EXPECT_EQ(session->Weave().Bound[0].Pattern.Size(), 4);
    EXPECT_EQ(session->DeadlineTick(), 5000 + 5700);
    // Replayed moves go into the log like a player's own, so these two are part of the session's
    // record.
    EXPECT_EQ(session->Log().Commands().size(), 2u);
    // Already there: nothing more is played.
    EXPECT_EQ(weaving.Restore(*session, 5000, 1), 2);
    EXPECT_EQ(session->Log().Commands().size(), 2u);

    // A step without a move stops the replay, even with the target beyond it.
    LessonProgress threats = At(1, 3);
    std::optional<BoardSession> rot = threats.Begin(0, Lessons::Seed);
    // The step at index 3 waits for the clock and has no move to play, so the result is 3 and the
    // log stays empty.
    EXPECT_EQ(threats.Restore(*rot, 0, 4), 3);
    EXPECT_TRUE(rot->Log().Commands().empty());

    // A move whose goal needs the weave resolved stops there, its move played.
    LessonProgress pools(LessonAt(2));
    std::optional<BoardSession> guard = pools.Begin(0, Lessons::Seed);
    // The result is 0 because the first goal is met only when the weave resolves, and Restore
    // leaves the weave open. Guard is still at the step's 9, since the bound pattern has not paid
    // out.
    EXPECT_EQ(pools.Restore(*guard, 0, 3), 0);
    EXPECT_EQ(guard->Weave().MoveCount, 1);
    EXPECT_EQ(guard->Totals.Guard, 9);
}

// Through all four lessons, step by step: what is done and what comes next, and nothing past the end.
TEST(LessonProgressTest, ProgressWalksEachLessonToItsEnd) {
    for (const Lesson& lesson : Lessons::All()) {
        LessonProgress progress(lesson);
        SCOPED_TRACE(lesson.Id);
        for (std::size_t i = 0; i < lesson.Steps.size(); ++i) {
            EXPECT_EQ(progress.Index(), static_cast<std::int32_t>(i));
            EXPECT_FALSE(progress.Done());
            ASSERT_NE(progress.Step(), nullptr);
            EXPECT_EQ(progress.Step()->Caption, lesson.Steps[i].Caption);
            progress.Advance();
        }
        EXPECT_TRUE(progress.Done());
        EXPECT_EQ(progress.Step(), nullptr);
        // One step too many must change nothing: the index stays at the number of steps and does
        // not run on.
        progress.Advance();
        EXPECT_EQ(progress.Index(), static_cast<std::int32_t>(lesson.Steps.size()));
        EXPECT_EQ(progress.Anchor(), progress.Index());
        EXPECT_EQ(progress.Rewind(), progress.Index());
        EXPECT_FALSE(progress.Allows(Coord(1, 0), Coord(1, 1)));
        EXPECT_FALSE(progress.NoteBoard(BoardText::Parse(Lessons::Base)));
        PoolOutcome used;
        // A successful use made by hand would meet a Restore goal, so the refusal shows that a
        // finished lesson has no goal left.
        used.Used = true;
        used.Action = PoolAction::Restore;
        EXPECT_FALSE(progress.Note(used));
        std::optional<BoardSession> none = progress.Begin(0, Lessons::Seed);
        EXPECT_FALSE(none.has_value());
        BoardSession session = BoardSession::StartWith(BoardText::Parse(Lessons::Base), 7, Lessons::Rules());
        // Placing on a finished lesson has no step to read and must leave the session as it is.
        progress.Place(session, 0);
        EXPECT_TRUE(session.BossEvents.empty());
        // A target far beyond the end has to stop at the last index as well, with nothing played.
        EXPECT_EQ(progress.Restore(session, 0, 99), progress.Index());
    }
}

}  // namespace
}  // namespace Ombrel::Core
