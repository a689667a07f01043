/*
 * Pins which cells the pattern finder joins and in which order it reports them. Boards are written
 * as text, and found patterns are turned back into text of the form "type: cells", so one string
 * comparison checks type, cells and order together. Cells are (column, row) and board order goes
 * row by row. The table feeds the parameterized test; the tests after it cover afflictions, the
 * search limited to given cells, and the Pattern type.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/board_text.h"
#include "core/pattern_finder.h"
#include "tests/core/fixtures.h"

namespace Ombrel::Core {
namespace {

using Testing::PatternTexts;

// One row of the table. The name becomes part of the test's name, so it must be unique and use
// only letters, digits and underscores; an empty patterns list means that nothing may be found.
struct FindCase {
    const char* name;
    const char* board;
    std::vector<std::string> patterns;
};

class FindAllTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindAllTest, FindsJoinedRunsInBoardOrder) {
    const FindCase& c = GetParam();
    Board board = BoardText::Parse(c.board);
    EXPECT_EQ(PatternTexts(PatternFinder::FindAll(board)), c.patterns) << c.board;
    // The yes-or-no query must agree with the full search on each board, including those without a
    // pattern.
    EXPECT_EQ(PatternFinder::HasAnyPattern(board), !c.patterns.empty());
}

// In CrossAtMiddles the middle row and the middle column are runs of three that share (1,1), which
// gives one pattern of 3 + 3 - 1 = 5 cells. LargeBoardInterleavedSets has 9 x 8 = 72 cells, enough
// to pass the limit of 64.
INSTANTIATE_TEST_SUITE_P(
    Boards, FindAllTest,
    ::testing::Values(
        FindCase{.name = "CrossAtMiddles",
                 .board = "S A S S\n"
                          "A A A S\n"
                          "S A S V",
                 .patterns = {"A: (1,0) (0,1) (1,1) (2,1) (1,2)"}},
        FindCase{.name = "CornerL",
                 .board = "A S S\n"
                          "A S V\n"
                          "A A A",
                 .patterns = {"A: (0,0) (0,1) (0,2) (1,2) (2,2)"}},
        FindCase{.name = "Block",
                 .board = "V V V\nV V V\nV V V",
                 .patterns = {"V: (0,0) (1,0) (2,0) (0,1) (1,1) (2,1) (0,2) (1,2) (2,2)"}},
        // Side by side is not joined: only a shared cell joins runs.
        FindCase{.name = "StackedRowsStayApart",
                 .board = "M M M S\n"
                          "M M M V",
                 .patterns = {"M: (0,0) (1,0) (2,0)", "M: (0,1) (1,1) (2,1)"}},
        FindCase{.name = "RowOfSix",
                 .board = "R R R R R R",
                 .patterns = {"R: (0,0) (1,0) (2,0) (3,0) (4,0) (5,0)"}},
        FindCase{.name = "VoidBreaksRun", .board = "A A . A A", .patterns = {}},
        FindCase{.name = "EmptyBreaksRun", .board = "A _ A A S", .patterns = {}},
        // Specials count as their type whatever their tier and axis.
        FindCase{.name = "SpecialsCount", .board = "A2 A A4c S", .patterns = {"A: (0,0) (1,0) (2,0)"}},
        // (5,0) comes before (0,1) in board order; a column run's first cell gives its place.
        FindCase{.name = "OrderByFirstCell",
                 .board = "S V S V S A\n"
                          "V V V S V A\n"
                          "S S M V S A",
                 .patterns = {"A: (5,0) (5,1) (5,2)", "V: (0,1) (1,1) (2,1)"}},
        // A chain of runs linked by shared cells is one pattern.
        FindCase{.name = "ChainJoins",
                 .board = "A A A S\n"
                          "S V A S\n"
                          "V A A A\n"
                          "S V S S",
                 .patterns = {"A: (0,0) (1,0) (2,0) (2,1) (1,2) (2,2) (3,2)"}},
        // Past 64 cells the scratch state leaves the stack; the two A columns take
        // turns in board order, and each keeps only its own cells.
        FindCase{.name = "LargeBoardInterleavedSets",
                 .board = "A V A V S V S V S\n"
                          "A S A S V S V S V\n"
                          "A V A V S V S V S\n"
                          "V S V S V S V S V\n"
                          "S V S V S V S V S\n"
                          "V S V S V S V S V\n"
                          "S V S V S V S V S\n"
                          "V S V S V S M M M",
                 .patterns = {"A: (0,0) (0,1) (0,2)", "A: (2,0) (2,1) (2,2)", "M: (6,7) (7,7) (8,7)"}}),
    [](const auto& instance) { return std::string(instance.param.name); });

// The table's cases run under the suite name Boards/FindAllTest, so this plain test can use
// FindAllTest without a clash.
TEST(FindAllTest, AfflictionsDoNotBreakRuns) {
    Board board = BoardText::Parse("S S S\nA V A");
    Testing::Afflict(board, Coord(0, 0), AfflictionKind::Frozen, 1);
    Testing::Afflict(board, Coord(1, 0), AfflictionKind::Weaken, 0);
    EXPECT_EQ(PatternTexts(PatternFinder::FindAll(board)),
              (std::vector<std::string>{"S: (0,0) (1,0) (2,0)"}));
}

TEST(FindContainingTest, KeepsPatternsThroughGivenCellsOnce) {
    Board board = BoardText::Parse(
        "A A A S\n"
        "V S V S\n"
        "M M M S");
    // Both cells lie in the same row of A, which must be reported once and not once per cell. The
    // M row holds neither cell and is left out.
    const std::vector<Coord> swap{Coord(0, 0), Coord(1, 0)};
    EXPECT_EQ(PatternTexts(PatternFinder::FindContaining(board, swap)),
              (std::vector<std::string>{"A: (0,0) (1,0) (2,0)"}));
    // The result follows board order, not the order of the cells given: the S column begins at
    // (3,0), before the M row at (0,2), and is listed once although two of its cells are asked
    // for.
    const std::vector<Coord> both{Coord(3, 2), Coord(1, 2), Coord(3, 0)};
    EXPECT_EQ(PatternTexts(PatternFinder::FindContaining(board, both)),
              (std::vector<std::string>{"S: (3,0) (3,1) (3,2)", "M: (0,2) (1,2) (2,2)"}));
    EXPECT_TRUE(PatternFinder::FindContaining(board, std::vector<Coord>{Coord(0, 1)}).empty());
}

TEST(PatternTest, SortsCellsAndTestsMembership) {
    // The constructor sorts by row first, so (3,0) goes before (0,1), and drops the repeated
    // (3,0): four coordinates given, three cells kept.
    Pattern pattern(StoneType::Rune, {Coord(0, 2), Coord(3, 0), Coord(0, 1), Coord(3, 0)});
    EXPECT_EQ(Testing::PatternText(pattern), "R: (3,0) (0,1) (0,2)");
    EXPECT_EQ(pattern.Size(), 3);
    EXPECT_TRUE(pattern.Contains(Coord(0, 1)));
    EXPECT_FALSE(pattern.Contains(Coord(1, 0)));
}

}  // namespace
}  // namespace Ombrel::Core
