/*
 * Checks the value types a board is made of, then the grid that holds them. The coordinate tests
 * fix order, hash and distance, which board walks and hashed sets rest on. The board tests build
 * grids by size or from text and compare whole boards by value, so a stray write to a single cell
 * shows up. The affliction and cell tests need no grid: they build single values and read what is
 * derived from them. No state is shared between tests, so each can run alone.
 */
#include <gtest/gtest.h>

#include <unordered_set>
#include <vector>

#include "core/board.h"
#include "core/board_text.h"
#include "core/errors.h"

namespace Ombrel::Core {
namespace {

TEST(CoordTest, OrderHashTextDistance) {
    // Rows compare before columns: (5,0) sorts ahead of (0,1) although its x is larger.
    EXPECT_LT(Coord(5, 0), Coord(0, 1));
    EXPECT_EQ(Coord(5, 0).CompareTo(Coord(0, 1)), -1);
    EXPECT_EQ(Coord(0, 1).CompareTo(Coord(5, 0)), 1);
    EXPECT_EQ(Coord(2, 2).CompareTo(Coord(2, 2)), 0);
    EXPECT_EQ(Coord(1, 2).ToString(), "(1,2)");
    EXPECT_EQ(Coord(-3, 0).ToString(), "(-3,0)");
    // x is scaled by 397 and y is merged in: 1 * 397 = 397, and y = 2 brings it to 399.
    EXPECT_EQ(Coord(1, 2).GetHashCode(), 399);
    // Wrapping arithmetic: no overflow trap, the low 32 bits kept.
    EXPECT_EQ(Coord(INT32_MAX, 0).GetHashCode(), static_cast<std::int32_t>(0x7FFFFFFFu * 397u));
    // The gaps are 2 and 1, and the answer matches the larger one, not their sum 3.
    EXPECT_EQ(Coord::Distance(Coord(0, 0), Coord(2, 1)), 2);
    EXPECT_EQ(Coord::Distance(Coord(4, 4), Coord(4, 4)), 0);
    // 2147483647 - (-2147483648) = 4294967295 does not fit in 32 bits, so the gap has to be
    // widened before the subtraction.
    EXPECT_EQ(Coord::Distance(Coord(INT32_MIN, 0), Coord(INT32_MAX, 0)), 4294967295LL);
    EXPECT_EQ(Coord(1, 1).Offset(-1, 2), Coord(0, 3));
    // Equal coordinates must also hash alike, or the repeated (1,2) would stay and the size would
    // be 3.
    std::unordered_set<Coord> set{Coord(1, 2), Coord(1, 2), Coord(2, 1)};
    EXPECT_EQ(set.size(), 2u);
}

TEST(CoordTest, MoveOffsetsInOrder) {
    // Row by row from the upper left, without (0,0). Vector equality compares positions too, so
    // reordering the offsets fails here.
    const std::vector<Coord> expected{{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    EXPECT_EQ(std::vector<Coord>(Coord::MoveOffsets.begin(), Coord::MoveOffsets.end()), expected);
}

TEST(BoardTest, AllCoordsInBoardOrder) {
    Board board(6, 6);
    // The two iterators come from separate calls, so both calls must describe the same sequence.
    std::vector<Coord> coords(board.AllCoords().begin(), board.AllCoords().end());
    ASSERT_EQ(coords.size(), 36u);
    EXPECT_EQ(coords[0], Coord(0, 0));
    EXPECT_EQ(coords[5], Coord(5, 0));
    // Index = y * width + x: entry 6 starts row 1, and entry 35 is 5 * 6 + 5.
    EXPECT_EQ(coords[6], Coord(0, 1));
    EXPECT_EQ(coords[35], Coord(5, 5));
    EXPECT_TRUE(std::is_sorted(coords.begin(), coords.end()));
    for (Coord c : board.AllCoords()) EXPECT_EQ(board[c], Cell::EmptyCell);
}

TEST(BoardTest, BadShapesThrow) {
    EXPECT_THROW(Board(0, 3), ArgumentOutOfRangeError);
    EXPECT_THROW(Board(3, -1), ArgumentOutOfRangeError);
    try {
        // Here the width is valid and the height is 0, yet the error carries "width": one
        // parameter name covers both dimensions.
        Board(3, 0);
        FAIL();
    } catch (const ArgumentOutOfRangeError& e) {
        EXPECT_EQ(e.ParamName, "width");
    }
}

TEST(BoardTest, CopyFromOtherShapeThrowsAndLeavesTarget) {
    Board target =
        BoardText::Parse("A S V M R A\nA S V M R A\nA S V M R A\nA S V M R A\nA S V M R A\nA S V M R A");
    // A deep copy taken before the failed call. The target's mixed stones make even a partial
    // overwrite visible.
    const Board before = target.Clone();
    // One column wider at the same height, so comparing heights alone would not catch it.
    Board wide(7, 6);
    try {
        target.CopyFrom(wide);
        FAIL();
    } catch (const ArgumentError& e) {
        EXPECT_STREQ(e.what(), "Boards differ in shape.");
    }
    EXPECT_EQ(target, before);
    // A new board holds just empty cells, so equality afterwards proves that the stones were
    // replaced.
    Board same(6, 6);
    target.CopyFrom(same);
    EXPECT_EQ(target, same);
}

TEST(BoardTest, SwapMovesWholeCellsAndCloneIsIndependent) {
    Board board = BoardText::Parse("A2c S\nV M");
    // Only the plain stone gets an affliction, so after the swap each cell has something of its
    // own to carry: tier and axis on one side, the threat on the other.
    board[Coord(1, 0)] = board[Coord(1, 0)].With(Affliction(AfflictionKind::Threat, 2, 900, 100));
    Board copy = board.Clone();
    board.Swap(Coord(0, 0), Coord(1, 0));
    EXPECT_EQ(board[Coord(1, 0)], Cell::Special(StoneType::Attack, 2, BurstAxis::Column));
    EXPECT_EQ(board[Coord(0, 0)].Affliction, Affliction(AfflictionKind::Threat, 2, 900, 100));
    // The clone was taken before the swap, so its (0,0) still holds the tier 2 stone without the
    // threat.
    EXPECT_EQ(copy[Coord(0, 0)].Tier, 2);
    EXPECT_FALSE(copy[Coord(0, 0)].IsStateful());
    EXPECT_TRUE(board.InBounds(Coord(1, 1)));
    // Valid indices run from 0 to size - 1, so x = 2 is already outside a board two cells wide.
    EXPECT_FALSE(board.InBounds(Coord(2, 0)));
    EXPECT_FALSE(board.InBounds(Coord(0, -1)));
}

TEST(AfflictionTest, DerivedProperties) {
    struct Case {
        AfflictionKind kind;
        StoneType answeredBy;
        bool acute, rot, clock, remote;
    };
    // None takes the fallback answers: Defense, and reachable remotely. Frozen is the one kind
    // that cannot be reached remotely. Infection both rots and has a clock, while Corruption rots
    // without one.
    const Case cases[] = {
        {.kind = AfflictionKind::None,
         .answeredBy = StoneType::Defense,
         .acute = false,
         .rot = false,
         .clock = false,
         .remote = true},
        {.kind = AfflictionKind::Threat,
         .answeredBy = StoneType::Defense,
         .acute = true,
         .rot = false,
         .clock = true,
         .remote = true},
        {.kind = AfflictionKind::ArcaneThreat,
         .answeredBy = StoneType::Arcane,
         .acute = true,
         .rot = false,
         .clock = true,
         .remote = true},
        {.kind = AfflictionKind::Infection,
         .answeredBy = StoneType::Vitality,
         .acute = false,
         .rot = true,
         .clock = true,
         .remote = true},
        {.kind = AfflictionKind::Corruption,
         .answeredBy = StoneType::Vitality,
         .acute = false,
         .rot = true,
         .clock = false,
         .remote = true},
        {.kind = AfflictionKind::Weaken,
         .answeredBy = StoneType::Rune,
         .acute = false,
         .rot = false,
         .clock = false,
         .remote = true},
        {.kind = AfflictionKind::Frozen,
         .answeredBy = StoneType::Defense,
         .acute = false,
         .rot = false,
         .clock = false,
         .remote = false},
        {.kind = AfflictionKind::Void,
         .answeredBy = StoneType::Rune,
         .acute = false,
         .rot = false,
         .clock = false,
         .remote = true},
        {.kind = AfflictionKind::Drain,
         .answeredBy = StoneType::Defense,
         .acute = false,
         .rot = false,
         .clock = false,
         .remote = true},
    };
    for (const Case& c : cases) {
        Affliction a(c.kind, 3, 50);
        SCOPED_TRACE(static_cast<int>(c.kind));
        EXPECT_EQ(a.AnsweredBy(), c.answeredBy);
        EXPECT_EQ(a.IsAcute(), c.acute);
        EXPECT_EQ(a.IsRot(), c.rot);
        EXPECT_EQ(a.HasClock(), c.clock);
        // Checked against the clock column on purpose: a reweave delays exactly the kinds that
        // have a clock.
        EXPECT_EQ(a.DelayedByReweave(), c.clock);
        EXPECT_EQ(a.ReachableRemotely(), c.remote);
        EXPECT_EQ(a.Exists(), c.kind != AfflictionKind::None);
        // The required size does not depend on the kind: level 3 gives 5 in each row, None
        // included.
        EXPECT_EQ(a.RequiredSize(), 5);
    }
    Affliction a(AfflictionKind::Threat, 1, 100, 40);
    // Only the due tick changes, from 100 to 700; kind, level and the trailing 40 are kept.
    EXPECT_EQ(a.Until(700), Affliction(AfflictionKind::Threat, 1, 700, 40));
    EXPECT_TRUE(Affliction::Hollow.IsHollow());
    EXPECT_FALSE(Affliction::None.Exists());
}

TEST(CellTest, Factories) {
    EXPECT_EQ(Cell::Void(StoneType::Rune).VoidMemory, StoneType::Rune);
    EXPECT_TRUE(Cell::Void(StoneType::Rune).IsVoid());
    // Remembering a stone type does not make a void count as a stone.
    EXPECT_FALSE(Cell::Void(StoneType::Rune).HasStone());
    EXPECT_TRUE(Cell::Special(StoneType::Rune, 1, BurstAxis::Row).IsSpecial());
    // The tier decides, not the axis: a tier 0 stone is plain even when an axis was given.
    EXPECT_FALSE(Cell::Special(StoneType::Rune, 0, BurstAxis::Row).IsSpecial());
    Cell hollow = Cell::Stone(StoneType::Vitality).With(Affliction::Hollow);
    EXPECT_TRUE(hollow.IsStateful());
    EXPECT_EQ(hollow.Cleansed(), Cell::Stone(StoneType::Vitality));
    EXPECT_EQ(StoneTypes::IndexOf(StoneType::Rune), 4);
    // A value outside the enum yields -1 rather than an error, so callers must check before
    // indexing with it.
    EXPECT_EQ(StoneTypes::IndexOf(static_cast<StoneType>(9)), -1);
    EXPECT_TRUE(StoneTypes::FeedsTheAttack(StoneType::Arcane));
    EXPECT_FALSE(StoneTypes::FeedsTheAttack(StoneType::Vitality));
    EXPECT_TRUE(StoneTypes::ContributesToSword(StoneType::Rune));
    EXPECT_FALSE(StoneTypes::ContributesToSword(StoneType::Attack));
}

}  // namespace
}  // namespace Ombrel::Core
