/*
 * Drives a board session with moves at explicit ticks and checks the rules for moving, binding and
 * closing, plus the hint search built on top of it. Boards are written as text, so the stones a
 * move needs can be read from the rows, with x to the right and y downwards. A first accepted move
 * opens a weave, later ones add to it, and the weave then closes by a move, a request, the timer
 * or a detonation and resolves. Time enters only through the tick arguments of Submit, Advance and
 * EndWeave, so results do not depend on the wall clock. The checks read the returned outcome, the
 * live weave state, the board and the command log, which have to agree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/board_session.h"
#include "core/board_text.h"
#include "core/hint_finder.h"
#include "tests/core/fixtures.h"

namespace Ombrel::Core {
namespace {

using Testing::Known;

// One row with six separate line-making swaps, so one weave can take six moves.
constexpr const char* SixMoves = "A A S A M V V R V A S S M S R M M A M V R R S R A M V V A V";
// Each pair is from and to. The stone jumps over one foreign stone to join a pair of its own type:
// cells 5 to 8 read V V R V, and (8,0) -> (7,0) turns them into V V V R. The six groups share no
// cells, so no later swap touches a bound stone, which would force the weave closed.
const std::vector<std::pair<Coord, Coord>> SixMoveSwaps{{{3, 0}, {2, 0}},   {{8, 0}, {7, 0}},
                                                        {{13, 0}, {12, 0}}, {{18, 0}, {17, 0}},
                                                        {{23, 0}, {22, 0}}, {{29, 0}, {28, 0}}};

// Builds a session from board text with a fixed second argument, so tests using it differ only in
// board and rules. Rules are taken by value: a test may change its Ruleset afterwards without
// affecting a session already built.
BoardSession On(const char* text, std::optional<Ruleset> rules = std::nullopt) {
    return BoardSession::StartWith(BoardText::Parse(text), 7, std::move(rules));
}

// One move with the verdict and reason expected for it. The two flags at the end each change one
// rule from its default: ReachTwo raises the first move's range to 2, NoEdgePush turns off closing
// a weave by a push over the edge.
struct PreviewCase {
    std::string Name;
    const char* Text;
    bool Weaving;  // (3,0) -> (2,0) is played first
    Coord From;
    Coord To;
    MoveVerdict Verdict;
    RejectReason Reason;
    bool ReachTwo = false;
    bool NoEdgePush = false;
};

// Several cases break more than one rule, and the expected reason shows which check comes first. A
// target at INT32_MIN is both too far and off the board, yet reports OutOfRange, so range is
// tested before the target's bounds. A source off the board reports OutOfBounds even when it is
// also far away, so the source's bounds come before range.
TEST(BoardSessionPreviewTest, EachRuleDecidesInItsOrder) {
    // The dot at (1,0) is a void cell and the underscore at (0,1) to (1,1) row position is a cell
    // without a stone; the two give different reasons, VoidCell and NoStone.
    constexpr const char* Odd = R"(A . S A V M
S _ M R S R
V M R S M A)";
    // The digit after a letter is the stone's tier. A1 beside S1 gives two tier-1 specials, which
    // have no recipe, while S1 above R2 gives a tier-1 and a tier-2 special, which fuse.
    constexpr const char* Specials = R"(A1 S1 V M
M R2 A S
V M R A)";
    // The extreme coordinates guard the distance calculation: from 0 to INT32_MIN is 2147483648
    // cells, one more than a 32-bit signed integer can hold, so a narrow subtraction would
    // overflow. At reach 2 the knight move (2 across, 1 down) fails because it is neither straight
    // nor diagonal, whereas the straight move of two passes the range check and is refused only
    // for making no pattern.
    const std::vector<PreviewCase> cases{
        {.Name = "same cell",
         .Text = Known,
         .Weaving = false,
         .From = {1, 1},
         .To = {1, 1},
         .Verdict = MoveVerdict::Rejected,
         .Reason = RejectReason::SameCell},
        {.Name = "from off the board",
         .Text = Known,
         .Weaving = false,
         .From = {-1, 0},
         .To = {0, 0},
         .Verdict = MoveVerdict::Rejected,
         .Reason = RejectReason::OutOfBounds},
        {.Name = "from far off the board",
         .Text = Known,
         .Weaving = false,
         .From = {INT32_MAX, 0},
         .To = {0, 0},
         .Verdict = MoveVerdict::Rejected,
         .Reason = RejectReason::OutOfBounds},
        {.Name = "two cells at reach 1",
         .Text = Known,
         .Weaving = false,
         .From = {0, 0},
         .To = {2, 0},
         .Verdict = MoveVerdict::Rejected,
         .Reason = RejectReason::OutOfRange},
        {.Name = "extreme target",
         .Text = Known,
         .Weaving = false,
         .From = {0, 0},
         .To = {INT32_MIN, INT32_MIN},
         .Verdict = MoveVerdict::Rejected,
         .Reason = RejectReason::OutOfRange},
        {.Name = "extreme target, weaving",
         .Text = Known,
         .Weaving = true,
         .From = {5, 5},
         .To = {INT32_MIN, INT32_MAX},
         .Verdict = MoveVerdict::Rejected,
         .Reason = RejectReason::OutOfRange},
        {.Name = "knight move at reach 2",
         .Text = Known,
         .Weaving = false,
         .From = {0, 1},
         .To = {2, 2},
         .Verdict = MoveVerdict::Rejected,
         .Reason = RejectReason::OutOfRange,
         .ReachTwo = true},
        {.Name = "diagonal two without diagonal reach",
         .Text = Known,
         .Weaving = false,
         .From = {0, 1},
         .To = {2, 3},
         .Verdict = MoveVerdict::Rejected,
         .Reason = RejectReason::OutOfRange,
         .ReachTwo = true},
        {.Name = "straight two at reach 2",
         .Text = Known,
         .Weaving = false,
         .From = {5, 0},
         .To = {3, 0},
         .Verdict = MoveVerdict::Rejected,
         .Reason = RejectReason::FirstMoveMustWeave,
         .ReachTwo = true},
        {.Name = "edge push, idle",
         .Text = Known,
         .Weaving = false,
         .From = {0, 3},
         .To = {-1, 3},
         .Verdict = MoveVerdict::Rejected,
         .Reason = RejectReason::OutOfBounds},
        {.Name = "edge push, weaving",
         .Text = Known,
         .Weaving = true,
         .From = {0, 3},
         .To = {-1, 3},
         .Verdict = MoveVerdict::ForcedClose,
         .Reason = RejectReason::None},
        {.Name = "edge push, weaving, edge push off",
         .Text = Known,
         .Weaving = true,
         .From = {0, 3},
         .To = {-1, 3},
         .Verdict = MoveVerdict::Rejected,
         .Reason = RejectReason::OutOfBounds,
         .ReachTwo = false,
         .NoEdgePush = true},
        {.Name = "void source",
         .Text = Odd,
         .Weaving = false,
         .From = {1, 0},
         .To = {2, 0},
         .Verdict = MoveVerdict::Rejected,
         .Reason = RejectReason::VoidCell},
        {.Name = "void target",
         .Text = Odd,
         .Weaving = false,
         .From = {0, 0},
         .To = {1, 0},
         .Verdict = MoveVerdict::Rejected,
         .Reason = RejectReason::VoidCell},
        {.Name = "empty target",
         .Text = Odd,
         .Weaving = false,
         .From = {0, 1},
         .To = {1, 1},
         .Verdict = MoveVerdict::Rejected,
         .Reason = RejectReason::NoStone},
        {.Name = "onto a bound stone",
         .Text = Known,
         .Weaving = true,
         .From = {0, 1},
         .To = {0, 0},
         .Verdict = MoveVerdict::ForcedClose,
         .Reason = RejectReason::None},
        {.Name = "a bound stone away",
         .Text = Known,
         .Weaving = true,
         .From = {1, 0},
         .To = {1, 1},
         .Verdict = MoveVerdict::ForcedClose,
         .Reason = RejectReason::None},
        {.Name = "two tier-1 specials, idle",
         .Text = Specials,
         .Weaving = false,
         .From = {0, 0},
         .To = {1, 0},
         .Verdict = MoveVerdict::Rejected,
         .Reason = RejectReason::NoRecipe},
        {.Name = "a tier-1 and a tier-2 special",
         .Text = Specials,
         .Weaving = false,
         .From = {1, 0},
         .To = {1, 1},
         .Verdict = MoveVerdict::Fusion,
         .Reason = RejectReason::None},
        {.Name = "no pattern, idle",
         .Text = Known,
         .Weaving = false,
         .From = {0, 5},
         .To = {1, 5},
         .Verdict = MoveVerdict::Rejected,
         .Reason = RejectReason::FirstMoveMustWeave},
        {.Name = "no pattern, weaving",
         .Text = Known,
         .Weaving = true,
         .From = {0, 5},
         .To = {1, 5},
         .Verdict = MoveVerdict::ClosingMove,
         .Reason = RejectReason::None},
        {.Name = "a pattern",
         .Text = Known,
         .Weaving = false,
         .From = {3, 0},
         .To = {2, 0},
         .Verdict = MoveVerdict::Accepted,
         .Reason = RejectReason::None},
        {.Name = "a diagonal pattern",
         .Text = Known,
         .Weaving = false,
         .From = {5, 2},
         .To = {4, 3},
         .Verdict = MoveVerdict::Accepted,
         .Reason = RejectReason::None},
    };
    for (const PreviewCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Ruleset rules;
        // Only the range of the first move is raised; the range for moves inside an open weave is
        // a separate setting and keeps its default.
        if (c.ReachTwo) rules.FirstMoveRange = 2;
        if (c.NoEdgePush) rules.EdgePushClosesWeave = false;
        BoardSession session = On(c.Text, rules);
        if (c.Weaving) {
            // Opens the weave at tick 0 and binds the first three cells of the top row, which the
            // bound-stone cases then drag from or onto.
            ASSERT_EQ(session.Submit(0, {3, 0}, {2, 0}).Verdict, MoveVerdict::Accepted);
        }
        // A copy taken after the opening move, so the comparisons below measure only what Preview
        // and the refused Submit do.
        const Board before = session.Board();
        const std::size_t logged = session.Log().Commands().size();
        // Starts as a real reason, so that a case expecting None passes only if Preview writes the
        // reason on success too.
        RejectReason reason = RejectReason::FirstMoveMustWeave;
        EXPECT_EQ(session.Preview(c.From, c.To, reason), c.Verdict);
        EXPECT_EQ(reason, c.Reason);
        EXPECT_EQ(session.Board(), before);
        if (c.Verdict == MoveVerdict::Rejected) {
            // A refused move is a verdict, never an exception, and leaves no trace.
            MoveOutcome outcome = session.Submit(100, c.From, c.To);
            EXPECT_EQ(outcome.Verdict, MoveVerdict::Rejected);
            EXPECT_EQ(outcome.Reason, c.Reason);
            EXPECT_FALSE(outcome.SwapExecuted);
            // A refusal reports 0 here even while a weave is running. The deadline still in force
            // has to be read from the session, not from this outcome.
            EXPECT_EQ(outcome.DeadlineTick, 0);
            EXPECT_EQ(session.Board(), before);
            EXPECT_EQ(session.Log().Commands().size(), logged);
        }
    }
}

TEST(BoardSessionPreviewTest, FrozenStonesAndDiagonalReach) {
    BoardSession frozen = On(Known);
    // The stone on the target cell is frozen, not the one being dragged. The same swap on the
    // unfrozen board is accepted, so the frozen check alone decides, and it covers both ends of a
    // move.
    frozen.EditBoard()[{2, 0}] = frozen.Board().At(2, 0).With(Affliction(AfflictionKind::Frozen, 1, 0));
    RejectReason reason;
    EXPECT_EQ(frozen.Preview({3, 0}, {2, 0}, reason), MoveVerdict::Rejected);
    EXPECT_EQ(reason, RejectReason::FrozenStone);

    // (0,0) -> (2,2) lands the Attack stone at the end of row 2's pair: a two-cell diagonal.
    constexpr const char* Diagonal = R"(A S V
M R S
A A M)";
    Ruleset far;
    far.FirstMoveRange = 2;
    EXPECT_EQ(On(Diagonal, far).Preview({0, 0}, {2, 2}, reason), MoveVerdict::Rejected);
    EXPECT_EQ(reason, RejectReason::OutOfRange);
    // Range 2 alone allows straight moves of two cells; a diagonal of two needs this flag as well.
    far.ReachDiagonal = true;
    EXPECT_EQ(On(Diagonal, far).Preview({0, 0}, {2, 2}), MoveVerdict::Accepted);
}

// Follows one opening move through the outcome, the weave state and the log. The window runs from
// the tick of the move, not from zero: 1000 + 2000 gives the deadline 3000.
TEST(BoardSessionWeaveTest, FirstMoveBindsAndOpensTheWindow) {
    BoardSession session = On(Known);
    MoveOutcome outcome = session.Submit(1000, {3, 0}, {2, 0});
    EXPECT_EQ(outcome.Verdict, MoveVerdict::Accepted);
    EXPECT_TRUE(outcome.SwapExecuted);
    EXPECT_EQ(outcome.ActiveStone, Coord(2, 0));
    ASSERT_EQ(outcome.BoundNow.size(), 1u);
    EXPECT_EQ(outcome.BoundNow[0].Cells(), (std::vector<Coord>{{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_EQ(outcome.MoveNumber, 1);
    EXPECT_EQ(outcome.WindowMs, 2000);
    EXPECT_EQ(outcome.DeadlineTick, 3000);
    EXPECT_FALSE(outcome.WeaveEnded);
    EXPECT_FALSE(outcome.Resolution.has_value());

    const WeaveState& weave = session.Weave();
    EXPECT_TRUE(weave.IsWeaving());
    ASSERT_EQ(weave.Bound.size(), 1u);
    // The special will be made where the moved stone landed.
    EXPECT_EQ(weave.Bound[0].ForgeAt, Coord(2, 0));
    EXPECT_TRUE(weave.Bound[0].CanForge);
    EXPECT_EQ(weave.Bound[0].Axis, BurstAxis::Row);
    EXPECT_TRUE(weave.IsBound({0, 0}));
    // The stone pushed out to (3,0) took part in the swap but not in the pattern, so it stays free
    // to move.
    EXPECT_FALSE(weave.IsBound({3, 0}));
    EXPECT_EQ(session.DeadlineTick(), 3000);
    EXPECT_EQ(session.Log().Commands(),
              (std::vector<Command>{Command(1000, CommandKind::Move, {3, 0}, {2, 0})}));
}

// Move n gets 2000 - 100 * (n - 1)^2 ms, but no less than 500. The fourth gets 2000 - 900 = 1100;
// the fifth would get 400 and is held at 500. Each deadline counts from the latest move, so time
// left over from the earlier window is not added.
TEST(BoardSessionWeaveTest, EveryMoveRestartsAShrinkingWindow) {
    BoardSession session = On(SixMoves);
    // Each tick lies before the deadline set by the move before it. The tightest is the last: the
    // fifth move at 1000 runs until 1500, and the sixth comes at 1200.
    const std::vector<std::int32_t> ticks{0, 100, 300, 600, 1000, 1200};
    const std::vector<std::int32_t> windows{2000, 1900, 1600, 1100, 500, 500};
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        SCOPED_TRACE(i);
        // Shows that the weave is still open at this tick; otherwise the next Submit would start a
        // new weave and the move number would fall back to 1.
        ASSERT_EQ(session.Advance(ticks[i]), std::nullopt);
        MoveOutcome outcome = session.Submit(ticks[i], SixMoveSwaps[i].first, SixMoveSwaps[i].second);
        ASSERT_EQ(outcome.Verdict, MoveVerdict::Accepted);
        EXPECT_EQ(outcome.MoveNumber, static_cast<std::int32_t>(i) + 1);
        EXPECT_EQ(outcome.WindowMs, windows[i]);
        EXPECT_EQ(outcome.DeadlineTick, ticks[i] + windows[i]);
        EXPECT_EQ(session.Weave().WindowMs, windows[i]);
        EXPECT_EQ(session.Weave().DeadlineTick, ticks[i] + windows[i]);
    }
    EXPECT_EQ(session.Weave().Bound.size(), 6u);
    // The last move at 1200 with 500 ms ends at 1700. The deadline is inclusive: at 1699 the weave
    // is open, at 1700 it has closed.
    EXPECT_EQ(session.Advance(1699), std::nullopt);
    std::optional<MoveOutcome> closed = session.Advance(1700);
    ASSERT_TRUE(closed.has_value());
    EXPECT_EQ(closed->EndReason, WeaveEndReason::Timer);
}

TEST(BoardSessionWeaveTest, AWindowWithAHugeMoveCountStaysAtTheFloor) {
    // The square of the move count is taken in wide arithmetic: a count near the 32-bit limit neither
    // wraps into a long window nor below the floor.
    Ruleset rules;
    EXPECT_EQ(rules.WindowMsForMove(INT32_MAX), rules.MoveTimerFloorMs);
    // The window depends on the square of the moves before this one. 46342 squared is 2147580964,
    // just above the 32-bit limit of 2147483647, so this count catches a wrap to a negative
    // square, which would lengthen the window instead of shortening it.
    EXPECT_EQ(rules.WindowMsForMove(46343), rules.MoveTimerFloorMs);
}

TEST(BoardSessionWeaveTest, ExtendingABoundPatternMergesItAtTheEnd) {
    // Row 0 binds first; moving an Attack stone into (3,0) then makes a run of four through the bound ones.
    BoardSession session = On(R"(A A S A V M
S V M A S R
V M R S M A
M R V M R V)");
    ASSERT_EQ(session.Submit(0, {3, 0}, {2, 0}).Verdict, MoveVerdict::Accepted);
    // The target (3,0) holds the Defense stone displaced by the first move. It touches the bound
    // run without belonging to it, so this counts as a normal move and not as a forced close.
    MoveOutcome outcome = session.Submit(500, {3, 1}, {3, 0});
    ASSERT_EQ(outcome.Verdict, MoveVerdict::Accepted);
    EXPECT_EQ(outcome.MoveNumber, 2);
    const WeaveState& weave = session.Weave();
    // The longer run replaces the earlier entry instead of standing beside it; two entries would
    // share the cells (0,0) to (2,0).
    ASSERT_EQ(weave.Bound.size(), 1u);
    EXPECT_EQ(weave.Bound[0].Pattern.Cells(), (std::vector<Coord>{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
    // The moved stone is in the new run, so the special goes where it landed.
    EXPECT_EQ(weave.Bound[0].ForgeAt, Coord(3, 0));
    EXPECT_TRUE(weave.Bound[0].CanForge);
    // The run lies along row 0, but the stone came up from (3,1). For a straight move the axis
    // follows the direction of the move, not that of the pattern.
    EXPECT_EQ(weave.Bound[0].Axis, BurstAxis::Column);
    EXPECT_TRUE(weave.IsBound({3, 0}));
    // Three cells bound before plus the new one: the shared cells count once.
    EXPECT_EQ(weave.BoundCells.size(), 4u);
}

// The swap turns S S A S A A into S S S A A A, completing a run for each of the two stones. The
// Attack stone is the one dragged, so its run may forge at (3,0), and the Defense run made by the
// displaced stone only clears.
TEST(BoardSessionWeaveTest, ASwapMakingTwoPatternsLetsOnlyTheMovedStonesOneForge) {
    BoardSession session = On(R"(S S A S A A
V M R V M R
M R V M R V)");
    MoveOutcome outcome = session.Submit(0, {2, 0}, {3, 0});
    ASSERT_EQ(outcome.Verdict, MoveVerdict::Accepted);
    EXPECT_EQ(outcome.ActiveStone, Coord(3, 0));
    ASSERT_EQ(outcome.BoundNow.size(), 2u);
    const WeaveState& weave = session.Weave();
    ASSERT_EQ(weave.Bound.size(), 2u);
    EXPECT_EQ(weave.Bound[0].Pattern.Type(), StoneType::Defense);
    EXPECT_FALSE(weave.Bound[0].CanForge);
    EXPECT_EQ(weave.Bound[1].Pattern.Type(), StoneType::Attack);
    EXPECT_TRUE(weave.Bound[1].CanForge);
    EXPECT_EQ(weave.Bound[1].ForgeAt, Coord(3, 0));
}

// A diagonal move has no row or column direction of its own, so the axis comes from the pattern.
// (1,1) -> (0,0) completes column 0, and (5,2) -> (4,3) completes a run in row 3.
TEST(BoardSessionWeaveTest, ADiagonalMoveForgesAlongTheLineItFills) {
    BoardSession column = On(R"(S V M
A A R
A M V)");
    ASSERT_EQ(column.Submit(0, {1, 1}, {0, 0}).Verdict, MoveVerdict::Accepted);
    EXPECT_EQ(column.Weave().Bound[0].Axis, BurstAxis::Column);
    BoardSession row = On(Known);
    ASSERT_EQ(row.Submit(0, {5, 2}, {4, 3}).Verdict, MoveVerdict::Accepted);
    EXPECT_EQ(row.Weave().Bound[0].Axis, BurstAxis::Row);
    EXPECT_EQ(row.Weave().Bound[0].ForgeAt, Coord(4, 3));
}

// Opens the same weave for each case, closes it another way and then runs one shared set of
// checks, so every kind of close must leave the session equally idle. What differs is the verdict,
// whether the last swap stands, the end tick and the log.
TEST(BoardSessionCloseTest, EachWayAWeaveCloses) {
    struct CloseCase {
        std::string Name;
        // Performs the close and returns its outcome. The timer case takes it from Advance, the
        // others from the call that caused the close.
        std::function<MoveOutcome(BoardSession&)> Close;
        MoveVerdict Verdict;
        WeaveEndReason Reason;
        bool Swapped;
        std::int32_t EndTick;
        // Full log expected after the close. Moves that force a close are logged even though their
        // swap is not carried out, and a timer close adds no command.
        std::vector<Command> Logged;
    };
    const Command first(0, CommandKind::Move, {3, 0}, {2, 0});
    const std::vector<CloseCase> cases{
        {.Name = "a closing move keeps its swap",
         .Close =
             [](BoardSession& s) {
                 // This swap makes no pattern. As a first move it would be refused, but with a
                 // weave open it is carried out and ends the weave.
                 return s.Submit(500, {0, 5}, {1, 5});
             },
         .Verdict = MoveVerdict::ClosingMove,
         .Reason = WeaveEndReason::ClosingMove,
         .Swapped = true,
         .EndTick = 500,
         .Logged = {first, Command(500, CommandKind::Move, {0, 5}, {1, 5})}},
        {.Name = "dragging onto a bound stone",
         .Close =
             [](BoardSession& s) {
                 return s.Submit(500, {0, 1}, {0, 0});
             },
         .Verdict = MoveVerdict::ForcedClose,
         .Reason = WeaveEndReason::ForcedClose,
         .Swapped = false,
         .EndTick = 500,
         .Logged = {first, Command(500, CommandKind::Move, {0, 1}, {0, 0})}},
        {.Name = "a drag off the board",
         .Close =
             [](BoardSession& s) {
                 return s.Submit(600, {5, 3}, {6, 3});
             },
         .Verdict = MoveVerdict::ForcedClose,
         .Reason = WeaveEndReason::ForcedClose,
         .Swapped = false,
         .EndTick = 600,
         .Logged = {first, Command(600, CommandKind::Move, {5, 3}, {6, 3})}},
        {.Name = "a request",
         .Close = [](BoardSession& s) { return s.EndWeave(700); },
         .Verdict = MoveVerdict::Resolved,
         .Reason = WeaveEndReason::Voluntary,
         .Swapped = false,
         .EndTick = 700,
         .Logged = {first, Command(700, CommandKind::EndWeave, {0, 0}, {0, 0})}},
        {.Name = "the timer, read late",
         .Close = [](BoardSession& s) { return *s.Advance(9000); },
         .Verdict = MoveVerdict::Resolved,
         .Reason = WeaveEndReason::Timer,
         .Swapped = false,
         .EndTick = 2000,
         .Logged = {first}},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.Name);
        BoardSession session = On(Known);
        ASSERT_EQ(session.Submit(0, {3, 0}, {2, 0}).Verdict, MoveVerdict::Accepted);
        // Time passing inside the window must not close anything; 400 is well before the deadline
        // at 2000.
        ASSERT_EQ(session.Advance(400), std::nullopt);
        MoveOutcome outcome = c.Close(session);
        EXPECT_EQ(outcome.Verdict, c.Verdict);
        EXPECT_EQ(outcome.EndReason, c.Reason);
        EXPECT_TRUE(outcome.WeaveEnded);
        EXPECT_EQ(outcome.SwapExecuted, c.Swapped);
        EXPECT_EQ(outcome.WindowMs, 0);
        // After a close the deadline is Never, unlike the 0 of a refused move.
        EXPECT_EQ(outcome.DeadlineTick, BoardSession::Never);
        ASSERT_TRUE(outcome.Resolution.has_value());
        EXPECT_EQ(outcome.Resolution->Reason, c.Reason);
        // The bound row resolved: its three stones were cleared and paid into the pools.
        ASSERT_FALSE(outcome.Resolution->Steps.empty());
        const ResolutionStep& woven = outcome.Resolution->Steps[0];
        ASSERT_EQ(woven.Patterns.size(), 1u);
        EXPECT_EQ(woven.Patterns[0].Cells(), (std::vector<Coord>{{0, 0}, {1, 0}, {2, 0}}));
        EXPECT_EQ(session.WeaveCount(), 1);
        // The resolution's totals are not yet limited, while the session's pools are held to the
        // limits in the rules. They compare equal only after the same clamp, and only because this
        // is the first weave paid into the pools.
        PayoutTotals banked = outcome.Resolution->Totals;
        banked.Clamp(session.Rules());
        EXPECT_EQ(session.Totals, banked);
        EXPECT_FALSE(session.Weave().IsWeaving());
        EXPECT_EQ(session.Weave().MoveCount, 0);
        EXPECT_EQ(session.DeadlineTick(), BoardSession::Never);
        EXPECT_EQ(session.Log().Commands(), c.Logged);
        // The timer case shows that a close is dated by its deadline and not by the call that
        // noticed it: read at 9000, it still ends at 2000.
        EXPECT_EQ(session.Log().EndTick(), c.EndTick);
        // A close is handed out once. One already returned by Submit, EndWeave or Advance must not
        // come back from a later Advance.
        EXPECT_EQ(session.Advance(20000), std::nullopt);
    }
}

TEST(BoardSessionCloseTest, AForcedCloseResolvesWithoutTheSwap) {
    BoardSession session = On(Known);
    ASSERT_EQ(session.Submit(0, {3, 0}, {2, 0}).Verdict, MoveVerdict::Accepted);
    // A copy of the stone from before the close, because resolving changes the board.
    const Cell dragged = session.Board().At(0, 1);
    MoveOutcome outcome = session.Submit(300, {0, 1}, {0, 0});
    ASSERT_EQ(outcome.Verdict, MoveVerdict::ForcedClose);
    ASSERT_TRUE(outcome.Resolution.has_value());
    // Only the bound row is cleared. It lies at the top and stones fall downwards, so the refill
    // does not disturb the dragged stone one row below.
    EXPECT_EQ(outcome.Resolution->Steps[0].Cleared, (std::vector<Coord>{{0, 0}, {1, 0}, {2, 0}}));
    // The dragged stone stayed where it was: nothing above it fell past it.
    EXPECT_EQ(session.Board().At(0, 1).Type, dragged.Type);
}

TEST(BoardSessionCloseTest, EndingAWeaveThatIsNotOpenIsRefusedAndNotLogged) {
    BoardSession session = On(Known);
    MoveOutcome outcome = session.EndWeave(100);
    EXPECT_EQ(outcome.Verdict, MoveVerdict::Rejected);
    // This refusal carries no reason, so a caller has to look at the verdict and cannot take None
    // to mean success.
    EXPECT_EQ(outcome.Reason, RejectReason::None);
    EXPECT_FALSE(outcome.WeaveEnded);
    EXPECT_TRUE(session.Log().Commands().empty());
}

TEST(BoardSessionCloseTest, AMoveAfterTheWindowRanOutStartsAfresh) {
    // The window closed at 2000 before the move at 2500 was played: the move opens a weave of its own.
    // The top row's refill leaves the diagonal move at (5,2) in place.
    BoardSession session = On(Known);
    ASSERT_EQ(session.Submit(0, {3, 0}, {2, 0}).Verdict, MoveVerdict::Accepted);
    // No Advance was called after the deadline. Submit itself has to close the expired weave,
    // resolve the board and only then judge the move on the refilled board.
    MoveOutcome late = session.Submit(2500, {5, 2}, {4, 3});
    ASSERT_EQ(late.Verdict, MoveVerdict::Accepted);
    EXPECT_EQ(late.MoveNumber, 1);
    EXPECT_EQ(late.DeadlineTick, 4500);
    // The count covers closed weaves only: the first one is in it, the one just opened by the late
    // move is not.
    EXPECT_EQ(session.WeaveCount(), 1);
    EXPECT_EQ(session.Log().EndTick(), 2500);
    // Both closes reach the caller, in order, one per Advance.
    std::optional<MoveOutcome> first = session.Advance(5000);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->EndReason, WeaveEndReason::Timer);
    EXPECT_EQ(first->Resolution->Steps[0].Patterns[0].Cells(), (std::vector<Coord>{{0, 0}, {1, 0}, {2, 0}}));
    // The same tick again fetches the second close, due at 2500 + 2000 = 4500. A caller that wants
    // all of them repeats Advance until it returns nothing.
    std::optional<MoveOutcome> second = session.Advance(5000);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->Resolution->Steps[0].Patterns[0].Cells(), (std::vector<Coord>{{2, 3}, {3, 3}, {4, 3}}));
    EXPECT_EQ(session.WeaveCount(), 2);
    EXPECT_EQ(session.Advance(5000), std::nullopt);
}

// Sets a threat against the weave's deadline at 2000 and checks which comes first. Events are
// handled in order of their due ticks however late Advance is called, and on a tie at 2000 the
// detonation is taken before the timer.
TEST(BoardSessionCloseTest, ADetonationClosesTheWeaveAtItsOwnTick) {
    struct DetonationCase {
        std::string Name;
        std::int32_t ThreatDue;
        std::int32_t AdvanceTo;
        WeaveEndReason Reason;
        std::int32_t ClosedAt;
    };
    const std::vector<DetonationCase> cases{
        {.Name = "before the window's end",
         .ThreatDue = 1200,
         .AdvanceTo = 1500,
         .Reason = WeaveEndReason::Detonation,
         .ClosedAt = 1200},
        {.Name = "read much later",
         .ThreatDue = 1200,
         .AdvanceTo = 60000,
         .Reason = WeaveEndReason::Detonation,
         .ClosedAt = 1200},
        {.Name = "at the window's end: the detonation wins",
         .ThreatDue = 2000,
         .AdvanceTo = 2000,
         .Reason = WeaveEndReason::Detonation,
         .ClosedAt = 2000},
        {.Name = "after the window's end: the timer first",
         .ThreatDue = 2500,
         .AdvanceTo = 3000,
         .Reason = WeaveEndReason::Timer,
         .ClosedAt = 2000},
    };
    for (const DetonationCase& c : cases) {
        SCOPED_TRACE(c.Name);
        BoardSession session = On(Known);
        session.BeginEncounter(BossScript(), 0);
        session.EditBoard()[{5, 5}] =
            session.Board().At(5, 5).With(Affliction(AfflictionKind::Threat, 1, c.ThreatDue, 0));
        ASSERT_EQ(session.Submit(0, {3, 0}, {2, 0}).Verdict, MoveVerdict::Accepted);
        std::optional<MoveOutcome> closed = session.Advance(c.AdvanceTo);
        ASSERT_TRUE(closed.has_value());
        EXPECT_EQ(closed->EndReason, c.Reason);
        EXPECT_EQ(session.Log().EndTick(), c.ClosedAt);
        const auto detonated =
            std::find_if(session.BossEvents.begin(), session.BossEvents.end(),
                         [](const EncounterEvent& e) { return e.Kind == EncounterEventKind::Detonated; });
        // Stops the test before the iterator is dereferenced if no detonation was recorded.
        ASSERT_NE(detonated, session.BossEvents.end());
        EXPECT_EQ(detonated->Tick, c.ThreatDue);
        // Damage is the same 4 points in each case. In the last one the timer closes the weave at
        // 2000, and the same Advance to 3000 still carries out the detonation due at 2500.
        EXPECT_EQ(session.Encounter()->PlayerHp(), session.Encounter()->PlayerMaxHp() - 4);
    }
}

TEST(BoardSessionCloseTest, AClockWrittenOntoTheBoardIsSeenByTheNextAdvance) {
    // A quiet Advance only compares with the next due tick; a lesson writing a threat onto the board
    // must not be missed by it.
    BoardSession session = On(Known);
    session.BeginEncounter(BossScript(), 0);
    // Lets the session settle on its next due tick while the board holds no threat, so the threat
    // written below is something it has not yet seen.
    ASSERT_EQ(session.Advance(100), std::nullopt);
    Testing::Afflict(session.EditBoard(), {5, 5}, AfflictionKind::Threat, 1, 500);
    // No weave is open, so the detonation closes nothing and Advance returns no outcome. The event
    // list is where it shows, dated 500 and not 1000.
    ASSERT_EQ(session.Advance(1000), std::nullopt);
    ASSERT_EQ(session.BossEvents.size(), 1u);
    EXPECT_EQ(session.BossEvents[0].Kind, EncounterEventKind::Detonated);
    EXPECT_EQ(session.BossEvents[0].Tick, 500);
}

// A fusion swaps its two specials at once but keeps both on the board until the weave resolves. It
// counts as a move and starts the usual window, although it binds no pattern.
TEST(BoardSessionFusionTest, TwoSpecialsWithARecipeChargeAFusion) {
    BoardSession session = On(R"(A1 S1 V M
M1 R2 A S
V M R A)");
    MoveOutcome outcome = session.Submit(0, {1, 0}, {1, 1});
    ASSERT_EQ(outcome.Verdict, MoveVerdict::Fusion);
    ASSERT_TRUE(outcome.Recipe.has_value());
    EXPECT_EQ(outcome.Recipe->Name, "Detonator");
    EXPECT_TRUE(outcome.SwapExecuted);
    EXPECT_TRUE(outcome.BoundNow.empty());
    EXPECT_EQ(outcome.MoveNumber, 1);
    EXPECT_EQ(outcome.WindowMs, 2000);
    // With no weave open the fusion opens one, binding only its two cells.
    const WeaveState& weave = session.Weave();
    EXPECT_TRUE(weave.IsWeaving());
    EXPECT_TRUE(weave.Bound.empty());
    ASSERT_EQ(weave.Fusions.size(), 1u);
    // The anchor is the cell the dragged special landed on, and the partner is the cell it left.
    EXPECT_EQ(weave.Fusions[0].Anchor, Coord(1, 1));
    EXPECT_EQ(weave.Fusions[0].Partner, Coord(1, 0));
    EXPECT_EQ(weave.BoundCells, (std::set<Coord>{{1, 0}, {1, 1}}));
    // The tiers have changed places: the S1 now lies at (1,1) and the R2 at (1,0).
    EXPECT_EQ(session.Board().At(1, 1).Tier, 1);
    EXPECT_EQ(session.Board().At(1, 0).Tier, 2);

    // Two tier-1 specials make no recipe: with the weave open that is a forced close, which fires the fusion.
    MoveOutcome closed = session.Submit(400, {0, 0}, {0, 1});
    EXPECT_EQ(closed.Verdict, MoveVerdict::ForcedClose);
    EXPECT_FALSE(closed.SwapExecuted);
    ASSERT_TRUE(closed.Resolution.has_value());
    EXPECT_EQ(closed.Resolution->MultiplierPct, 130);
    const auto& detonations = closed.Resolution->Steps[0].Detonations;
    ASSERT_FALSE(detonations.empty());
    // The recipe comes last among the first step's detonations.
    EXPECT_EQ(detonations.back().Kind, DetonationKind::Recipe);
    EXPECT_EQ(detonations.back().Anchor, Coord(1, 1));
}

TEST(BoardSessionCloseTest, ASpecialForgedFromRotCarriesItsInfectionAsItFalls) {
    // (1,3) -> (0,3) makes a column of five through a corrupted stone; the special forged at (0,3)
    // falls to the bottom once the rest of the column is cleared.
    BoardSession session = BoardSession::StartWith(BoardText::Parse(R"(V S M R V S
A R M S R M
A M V R M V
S A R M S R
A V S V R M
A S R M V S)"),
                                                   3);
    session.BeginEncounter(BossScript(), 0);
    // Strength 2 is what the forged special must take over. The stone at (0,1) lies in the run
    // from (0,1) to (0,5) but is not the cell where the special forms, so the rot has to pass from
    // a cleared cell to the forged one.
    Testing::Afflict(session.EditBoard(), {0, 1}, AfflictionKind::Corruption, 2);
    ASSERT_EQ(session.Submit(1000, {1, 3}, {0, 3}).Verdict, MoveVerdict::Accepted);
    MoveOutcome closed = session.EndWeave(1200);
    ASSERT_TRUE(closed.Resolution.has_value());
    const ResolutionStep& woven = closed.Resolution->Steps[0];
    ASSERT_EQ(woven.Forged.size(), 1u);
    // The forge cell is recorded as it was before the fall. Clearing (0,4) and (0,5) then drops
    // the special two rows, to (0,5).
    EXPECT_EQ(woven.Forged[0].At, Coord(0, 3));
    EXPECT_EQ(woven.Forged[0].InheritedRot, 2);
    ASSERT_NE(std::find_if(woven.Falls.begin(), woven.Falls.end(),
                           [](const Fall& f) { return f.From == Coord(0, 3) && f.To == Coord(0, 5); }),
              woven.Falls.end());
    // The infection is on the special where it came to rest, not on the stone that fell into its old cell.
    const Cell special = session.Board().At(0, 5);
    EXPECT_EQ(special.Tier, 1);
    EXPECT_EQ(special.Type, StoneType::Attack);
    // The infection's clock starts when the weave closes at 1200, not at the move at 1000, and
    // 7200 lies 6000 ticks after that.
    EXPECT_EQ(special.Affliction, Affliction(AfflictionKind::Infection, 2, 7200, 1200));
    EXPECT_EQ(session.Board().At(0, 3).Affliction.Kind, AfflictionKind::None);
}

TEST(HintFinderTest, ListsEachMoverOnceInBoardOrder) {
    BoardSession session = On(Known);
    // The list starts with a stale entry, so the check below also shows that Find replaces the
    // contents instead of appending.
    std::vector<Coord> hints{{9, 9}};
    HintFinder::Find(&session, hints);
    EXPECT_EQ(hints, (std::vector<Coord>{{3, 0}, {5, 2}, {5, 4}, {5, 5}}));
    EXPECT_TRUE(HintFinder::Any(&session));

    // Once the top row is bound its stones may not move; the Defense stone swapped to (3,0) opens a
    // column for (4,1).
    ASSERT_EQ(session.Submit(0, {3, 0}, {2, 0}).Verdict, MoveVerdict::Accepted);
    HintFinder::Find(&session, hints);
    EXPECT_EQ(hints, (std::vector<Coord>{{4, 1}, {5, 2}, {5, 4}, {5, 5}}));

    // Without a session the list is emptied; the four hints from the call before must not remain.
    HintFinder::Find(nullptr, hints);
    EXPECT_TRUE(hints.empty());
    EXPECT_FALSE(HintFinder::Any(nullptr));
}

TEST(HintFinderTest, AfterTheFirstMoveTheOngoingReachCounts) {
    // (10,0) -> (8,0) is a two-cell move: out of the first move's reach, inside the later moves'.
    Ruleset rules;
    rules.MoveRange = 2;
    BoardSession session = On("A A S A M R V V S M V", rules);
    std::vector<Coord> hints;
    HintFinder::Find(&session, hints);
    // The idle session uses the first move's range, still 1 by default, so the two-cell move from
    // (10,0) is missing here although MoveRange is 2.
    EXPECT_EQ(hints, (std::vector<Coord>{{3, 0}}));
    ASSERT_EQ(session.Submit(0, {3, 0}, {2, 0}).Verdict, MoveVerdict::Accepted);
    HintFinder::Find(&session, hints);
    // With the weave open MoveRange applies: (10,0) -> (8,0) joins the V stones at 6 and 7. The
    // stone from (3,0) is now bound at (2,0) and gives no hint.
    EXPECT_EQ(hints, (std::vector<Coord>{{10, 0}}));
}

TEST(HintFinderTest, FusionsAreNoHintsAndTheMoverIsTheStoneThatMoves) {
    BoardSession session = On(R"(A1 S1 V M
M R2 A S
V M R A)");
    // The S1 and R2 at (1,0) and (1,1) could fuse on this board, so an empty result shows that
    // only pattern-making moves count as hints.
    EXPECT_FALSE(HintFinder::Any(&session));
    Board board = BoardText::Parse(Known);
    const Board before = board;
    EXPECT_EQ(HintFinder::Mover(board, {3, 0}, {2, 0}), Coord(3, 0));
    // The same swap given the other way round names the same stone. The mover is the one whose
    // arrival completes the line, here the stone from (3,0), whichever end is passed first.
    EXPECT_EQ(HintFinder::Mover(board, {2, 0}, {3, 0}), Coord(3, 0));
    EXPECT_EQ(board, before);
}

}  // namespace
}  // namespace Ombrel::Core
