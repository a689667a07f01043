/*
 * Pins down the tutorial content in Lessons: its lessons and their steps, board texts, scripted
 * moves, goals, ruleset and practice boss. Steps are checked twice, first as data, with goals and
 * marks flattened to short strings and compared with a table, then by playing each scripted swap
 * on a parsed board and asking PatternFinder what it made. The tables address lessons and steps by
 * position, so reordering or inserting one means updating several tables together. Enum values
 * appear in the expected strings as plain integers, which ties those strings to the enumerators'
 * order too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/board_text.h"
#include "core/pattern_finder.h"
#include "core/progression/lessons.h"

namespace Ombrel::Core {
namespace {

using K = AfflictionKind;

TEST(LessonsTest, FourLessonsInOrderFindableByExactId) {
    struct Case {
        std::string id, title;
        std::size_t steps;
    };
    const std::vector<Case> cases = {{.id = "weaving", .title = "Weaving", .steps = 4},
                                     {.id = "threats", .title = "Threats", .steps = 5},
                                     {.id = "pools", .title = "Pools", .steps = 4},
                                     {.id = "locks", .title = "Locks", .steps = 2}};
    // Fatal on purpose: the loop below indexes All() by the table's positions, so a shorter list
    // must stop the test here.
    ASSERT_EQ(Lessons::All().size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Lesson& lesson = Lessons::All()[i];
        SCOPED_TRACE(cases[i].id);
        EXPECT_EQ(lesson.Id, cases[i].id);
        EXPECT_EQ(lesson.Title, cases[i].title);
        EXPECT_FALSE(lesson.Line.empty());
        EXPECT_EQ(lesson.Steps.size(), cases[i].steps);
        for (const LessonStep& step : lesson.Steps) EXPECT_FALSE(step.Caption.empty());
        // Compares addresses, not contents: Find has to hand back the very element stored in
        // All(), not a copy of it.
        EXPECT_EQ(Lessons::Find(cases[i].id), &lesson);
    }
    EXPECT_EQ(&Lessons::All(), &Lessons::All());
    // Lookup neither folds case nor trims: the title's capital W, a trailing space and the empty
    // string each yield nullptr.
    EXPECT_EQ(Lessons::Find("Weaving"), nullptr);
    EXPECT_EQ(Lessons::Find("weaving "), nullptr);
    EXPECT_EQ(Lessons::Find(""), nullptr);
}

// The board texts are what a new player sees first: each is a 6 x 6 board with no pattern already
// standing, and only the cells the lesson is about differ from plain stones.
TEST(LessonsTest, EveryBoardTextIsASixBySixBoardWithNothingStanding) {
    struct Case {
        std::string_view name, text;
    };
    const std::vector<Case> cases = {
        {.name = "Base", .text = Lessons::Base},           {.name = "Weaving1", .text = Lessons::Weaving1},
        {.name = "Weaving4", .text = Lessons::Weaving4},   {.name = "Guard3", .text = Lessons::Guard3},
        {.name = "Guard4", .text = Lessons::Guard4},       {.name = "Vitality3", .text = Lessons::Vitality3},
        {.name = "Vitality4", .text = Lessons::Vitality4}, {.name = "Rune3", .text = Lessons::Rune3},
        {.name = "Rune3Torn", .text = Lessons::Rune3Torn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        const Board board = BoardText::Parse(c.text);
        ASSERT_EQ(board.Width(), 6);
        ASSERT_EQ(board.Height(), 6);
        EXPECT_FALSE(PatternFinder::HasAnyPattern(board));
        // The round trip requires each text to be written exactly as Format writes it, so a change
        // of spacing or line breaks fails even when the parsed board is the same.
        EXPECT_EQ(BoardText::Format(board), c.text);
        std::string odd;
        for (Coord at : board.AllCoords()) {
            const Cell& cell = board[at];
            // Collects position and cell text of whatever is not a plain stone: an empty cell, a
            // special or a stateful one. For Weaving4 the result is "(3,1)A2", for Rune3Torn
            // "(4,3).", and for the other boards it stays empty.
            if (!cell.HasStone() || cell.IsSpecial() || cell.IsStateful())
                odd += at.ToString() + BoardText::FormatCell(cell);
        }
        const std::string expected = c.name == "Weaving4" ? "(3,1)A2" : c.name == "Rune3Torn" ? "(4,3)." : "";
        EXPECT_EQ(odd, expected);
    }
    const Board weaving4 = BoardText::Parse(Lessons::Weaving4);
    // The short text "A2" does not spell out the burst axis, so the whole cell is compared here,
    // Row included.
    EXPECT_EQ(weaving4[Coord(3, 1)], Cell::Special(StoneType::Attack, 2, BurstAxis::Row));
    const Board torn = BoardText::Parse(Lessons::Rune3Torn);
    // The torn cell prints as a bare "."; the stone type it remembers does not show in that text
    // and needs its own check.
    EXPECT_EQ(torn[Coord(4, 3)].VoidMemory, StoneType::Attack);
}

// Flattens a step's marks, pools and hurt into one comparable string, in stored order. A mark of
// kind 1, level 1 at (2,1) with a 600000 ms clock becomes "1/1(2,1)@600000 ". Marks and pools each
// end in a space but hurt does not, hence "poolV=12 hurt12" in the table.
std::string MarksText(const LessonStep& step) {
    std::string out;
    for (const Mark& m : step.Marks)
        out += std::to_string(static_cast<int>(m.Kind)) + "/" + std::to_string(m.Level) + m.At.ToString() +
               "@" + std::to_string(m.ClockMs) + " ";
    for (const auto& [type, amount] : step.Pools)
        out += "pool" + std::string(1, BoardText::Letter(type)) + "=" + std::to_string(amount) + " ";
    if (step.Hurt != 0) out += "hurt" + std::to_string(step.Hurt);
    return out;
}

// Goal, amount and kind are written for every step, while the pool letter appears just for PoolLit
// and the action number just for PoolUsed. For other goals those two fields are left out and so
// not compared.
std::string GoalText(const LessonStep& step) {
    std::string out = std::to_string(static_cast<int>(step.Goal)) + " amount" + std::to_string(step.Amount) +
                      " kind" + std::to_string(static_cast<int>(step.Kind));
    if (step.Goal == GoalKind::PoolLit) out += " pool" + std::string(1, BoardText::Letter(step.Pool));
    if (step.Goal == GoalKind::PoolUsed) out += " action" + std::to_string(static_cast<int>(step.Action));
    return out;
}

// Per step: its board, its move, its goal, and its marks, pools and hurt.
TEST(LessonsTest, EveryStepHasItsBoardMoveGoalAndMarks) {
    struct Expected {
        std::string_view board;  // empty: keeps the board
        std::string move, goal, marks;
    };
    // Outer rows follow the order of All(), inner rows the order of Steps. Nearly all mark clocks
    // are 600000 ms, ten minutes; the exception is the Vitality4 step with 2500 ms, which has no
    // move to make.
    const std::vector<std::vector<Expected>> cases = {
        {
            {Lessons::Weaving1, "(2,0)(2,1)", "0 amount0 kind0", ""},
            {"", "(3,2)(3,1)", "1 amount4 kind0", ""},
            {"", "(5,2)(4,1)", "2 amount1 kind0", ""},
            {Lessons::Weaving4, "(2,0)(2,1)", "3 amount0 kind0", ""},
        },
        {
            {Lessons::Guard3, "(1,0)(1,1)", "4 amount0 kind1", "1/1(2,1)@600000 "},
            {Lessons::Guard4, "(2,0)(2,1)", "4 amount0 kind1", "1/2(1,4)@600000 "},
            {Lessons::Vitality3, "(1,0)(1,1)", "4 amount0 kind3", "3/1(2,1)@600000 "},
            {Lessons::Vitality4, "", "5 amount0 kind0", "3/1(3,1)@2500 "},
            {"", "(1,0)(1,1)", "4 amount0 kind4", ""},
        },
        {
            {Lessons::Guard3, "(1,0)(1,1)", "6 amount0 kind0 poolS", "poolS=9 "},
            {"", "", "7 amount0 kind0 action1", ""},
            {Lessons::Rune3, "(1,0)(1,1)", "4 amount0 kind5", "5/0(4,3)@600000 5/0(5,4)@600000 "},
            {Lessons::Base, "", "7 amount0 kind0 action2", "poolV=12 hurt12"},
        },
        {
            {Lessons::Rune3, "(1,0)(1,1)", "4 amount0 kind6", "6/1(2,1)@600000 "},
            {Lessons::Rune3Torn, "(1,0)(1,1)", "4 amount0 kind7", "7/0(4,3)@600000 "},
        },
    };
    ASSERT_EQ(Lessons::All().size(), cases.size());
    for (std::size_t l = 0; l < cases.size(); ++l) {
        const Lesson& lesson = Lessons::All()[l];
        ASSERT_EQ(lesson.Steps.size(), cases[l].size()) << lesson.Id;
        for (std::size_t s = 0; s < cases[l].size(); ++s) {
            const LessonStep& step = lesson.Steps[s];
            const Expected& e = cases[l][s];
            SCOPED_TRACE(lesson.Id + " step " + std::to_string(s + 1));
            EXPECT_EQ(step.KeepsBoard(), e.board.empty());
            // value_or turns a missing board into empty text, matching the table's notation for a
            // step that keeps the board.
            EXPECT_EQ(step.Board.value_or(""), e.board);
            EXPECT_EQ(step.HasMove(), !e.move.empty());
            // From and To are dereferenced only once HasMove is true, since both may be unset.
            EXPECT_EQ(step.HasMove() ? step.From->ToString() + step.To->ToString() : "", e.move);
            EXPECT_EQ(GoalText(step), e.goal);
            EXPECT_EQ(MarksText(step), e.marks);
        }
    }
}

// Played on plain swaps (the moves of a weave are not resolved between them), each scripted move
// makes, through its own cells, a pattern of the size its step is about.
TEST(LessonsTest, EveryScriptedMoveMakesThePatternItsStepTeaches) {
    // Expected pattern size per step, with 0 standing for a step that has no move.
    const std::vector<std::vector<std::int32_t>> sizes = {
        {3, 4, 5, 4}, {3, 4, 3, 0, 4}, {3, 0, 3, 0}, {3, 3}};
    for (std::size_t l = 0; l < sizes.size(); ++l) {
        const Lesson& lesson = Lessons::All()[l];
        // Lives outside the step loop so that a step which keeps its board continues from the
        // earlier swaps. In the first lesson, three swaps in a row on Weaving1 give sizes 3, 4 and
        // 5.
        Board board(6, 6);
        for (std::size_t s = 0; s < lesson.Steps.size(); ++s) {
            const LessonStep& step = lesson.Steps[s];
            SCOPED_TRACE(lesson.Id + " step " + std::to_string(s + 1));
            // Must come before the check for a missing move: the fourth step of the second lesson
            // loads Vitality4 without a swap, and the fifth plays on that board.
            if (!step.KeepsBoard()) board = BoardText::Parse(*step.Board);
            if (!step.HasMove()) {
                EXPECT_EQ(sizes[l][s], 0);
                continue;
            }
            board.Swap(*step.From, *step.To);
            const Coord cells[] = {*step.From, *step.To};
            // Nothing is cleared between swaps, so earlier patterns may still stand; searching
            // only through the two swapped cells keeps the result to what this move made.
            const std::vector<Pattern> made = PatternFinder::FindContaining(board, cells);
            ASSERT_EQ(made.size(), 1u);
            EXPECT_EQ(made[0].Size(), sizes[l][s]);
            EXPECT_TRUE(made[0].Contains(*step.To) || made[0].Contains(*step.From));
        }
    }
}

// The first step scripts (2,0)(2,1). The pair passes in either order, while sharing just one cell
// with it, or naming the same cell twice, is refused.
TEST(LessonsTest, AStepAllowsOnlyItsScriptedMoveEitherWayRound) {
    const LessonStep& first = Lessons::All()[0].Steps[0];
    struct Case {
        Coord a, b;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {.a = {2, 0}, .b = {2, 1}, .allowed = true},  {.a = {2, 1}, .b = {2, 0}, .allowed = true},
        {.a = {2, 0}, .b = {3, 0}, .allowed = false}, {.a = {2, 0}, .b = {2, 0}, .allowed = false},
        {.a = {1, 0}, .b = {1, 1}, .allowed = false}, {.a = {2, 1}, .b = {3, 1}, .allowed = false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(first.Allows(c.a, c.b), c.allowed) << c.a.ToString() << c.b.ToString();

    const LessonStep& brace = Lessons::All()[2].Steps[1];
    ASSERT_FALSE(brace.HasMove());
    EXPECT_FALSE(brace.Allows(Coord(0, 0), Coord(0, 0)));
    // This is the move scripted by the step just before; it is refused here because a step without
    // a move allows no swap.
    EXPECT_FALSE(brace.Allows(Coord(1, 0), Coord(1, 1)));

    // With only From set the step counts as having no move, so both ends are needed before a swap
    // can be allowed.
    LessonStep half;
    half.From = Coord(1, 0);
    EXPECT_FALSE(half.HasMove());
    EXPECT_FALSE(half.Allows(Coord(1, 0), Coord(0, 0)));
}

TEST(LessonsTest, TheLessonWindowStartsAtSixSecondsAndShrinksToThree) {
    const Ruleset rules = Lessons::Rules();
    // The window after the n-th move of a weave.
    const std::vector<std::pair<std::int32_t, std::int32_t>> windows = {
        {1, 6000}, {2, 5700}, {3, 4800}, {4, 3300}, {5, 3000}, {6, 3000}, {40, 3000}};
    // The window after move n is the one granted for move n + 1, hence the offset. The drops are
    // 300, 900 and 1500 ms, then from n = 5 the value holds at 3000, still so at n = 40.
    for (const auto& [n, ms] : windows) EXPECT_EQ(rules.WindowMsForMove(n + 1), ms) << n;

    // Nothing else moves from the defaults, and each call is a fresh ruleset.
    const Ruleset plain;
    EXPECT_EQ(rules.Version, plain.Version);
    EXPECT_EQ(rules.FirstMoveRange, plain.FirstMoveRange);
    EXPECT_EQ(rules.Charges, plain.Charges);
    EXPECT_EQ(rules.BraceCost, plain.BraceCost);
    EXPECT_EQ(rules.PoolCapacity, plain.PoolCapacity);
    Ruleset changed = Lessons::Rules();
    changed.MoveTimerStartMs = 1;
    EXPECT_EQ(Lessons::Rules().MoveTimerStartMs, 6000);
}

// The boss carries no steps of its own; the marks a lesson shows are listed in its LessonStep
// entries. Renaming the local object must not alter what the next call to Loom returns.
TEST(LessonsTest, ThePracticeBossHasNoScriptAndIsFreshEachTime) {
    BossScript loom = Lessons::Loom();
    EXPECT_EQ(loom.Name, "The Loom");
    EXPECT_EQ(loom.MaxHp, 999);
    EXPECT_EQ(loom.PlayerMaxHp, 30);
    EXPECT_TRUE(loom.Steps.empty());
    EXPECT_EQ(loom.SpreadStrength, 1);
    EXPECT_EQ(loom.CorruptionDamage, 1);
    EXPECT_EQ(loom.CorruptionTickMs, 1500);
    EXPECT_FALSE(loom.Endless);
    EXPECT_FALSE(loom.Scored);
    loom.Name = "changed";
    EXPECT_EQ(Lessons::Loom().Name, "The Loom");
}

}  // namespace
}  // namespace Ombrel::Core
