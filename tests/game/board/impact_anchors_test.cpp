/*
 * Checks when an approaching threat is announced on a small parsed board. A scan reports an acute
 * affliction while its deadline is ahead and no further off than the lead, and the scanner
 * remembers a key of cell and deadline so that later scans stay silent. A changed deadline or a
 * reset makes the same cell report again. The result list is cleared between scans so that each
 * check sees one scan's output.
 */
#include "game/board/impact_anchors.h"

#include <gtest/gtest.h>

#include <climits>

#include "core/board_text.h"

namespace Ombrel::Game {
namespace {

using Core::Affliction;
using Core::AfflictionKind;
using Core::Coord;

// With returns the changed cell rather than altering it in place, so the result has to be assigned
// back to the board.
Core::Board Afflicted(std::initializer_list<std::pair<Coord, Affliction>> marks) {
    Core::Board board = Core::BoardText::Parse("A S V\nM R A\n. S V");
    for (const auto& [cell, affliction] : marks) board[cell] = board[cell].With(affliction);
    return board;
}

TEST(ImpactAnchorsTest, AThreatIsAnnouncedOnceAsItsDeadlineComesWithinTheLead) {
    // A level-2 threat due at 5000, an arcane one due at 5000 on a torn cell, an infection (not
    // acute) due at 5000 and a level-1 threat due later.
    const Core::Board board = Afflicted({{{0, 0}, {AfflictionKind::Threat, 2, 5000}},
                                         {{0, 2}, {AfflictionKind::ArcaneThreat, 1, 5000}},
                                         {{1, 1}, {AfflictionKind::Infection, 1, 5000}},
                                         {{2, 1}, {AfflictionKind::Threat, 1, 9000}}});
    ImpactAnchors anchors;
    std::vector<ImpactAnchors::Anchor> due;
    anchors.Scan(board, 4099, 900, due);
    EXPECT_TRUE(due.empty()) << "one tick before the lead";

    // The window opens inclusively at 5000 - 900 = 4100. The infection is skipped as not acute,
    // and the threat due at 9000 is still 4900 ticks away.
    anchors.Scan(board, 4100, 900, due);
    ASSERT_EQ(due.size(), 2u) << "two threats with one deadline on different cells are two anchors";
    EXPECT_EQ(due[0].At, (Coord{0, 0}));
    EXPECT_TRUE(due[0].Heavy());
    EXPECT_EQ(due[1].At, (Coord{0, 2})) << "a torn cell's threat still counts";
    EXPECT_FALSE(due[1].Heavy());

    // The steps run from 4101 to 4997, so the silence is checked nearly up to the deadline.
    for (int tick = 4101; tick < 5000; tick += 7) {
        due.clear();
        anchors.Scan(board, tick, 900, due);
        ASSERT_TRUE(due.empty()) << "announced again at " << tick;
    }

    // A fresh scanner has no remembered keys, so the silence at 5000 comes from the window having
    // closed and not from an earlier announcement.
    ImpactAnchors late;
    due.clear();
    late.Scan(board, 5000, 900, due);
    EXPECT_TRUE(due.empty()) << "a tick at the deadline itself announces nothing";
}

TEST(ImpactAnchorsTest, ANewDeadlineOrAResetAnnouncesAgain) {
    Core::Board board = Afflicted({{{1, 0}, {AfflictionKind::Threat, 1, 3000}}});
    ImpactAnchors anchors;
    std::vector<ImpactAnchors::Anchor> due;
    anchors.Scan(board, 2500, 900, due);
    ASSERT_EQ(due.size(), 1u);

    // Pushed back by a reweave: a new key.
    board[{1, 0}] = board[{1, 0}].With(board[{1, 0}].Affliction.Until(3400));
    due.clear();
    // The new deadline of 3400 opens its window at 2500, so tick 2600 is already inside it.
    anchors.Scan(board, 2600, 900, due);
    EXPECT_EQ(due.size(), 1u);
    due.clear();
    anchors.Scan(board, 2700, 900, due);
    EXPECT_TRUE(due.empty());

    anchors.Reset();
    anchors.Scan(board, 2700, 900, due);
    EXPECT_EQ(due.size(), 1u) << "after a reset a still-due threat is announced again";
}

TEST(ImpactAnchorsTest, DeadlinesAtTheEdgeOfTheTickRangeDoNotWrap) {
    // deadline − lead in 32 bits would wrap to a huge number and never announce.
    const Core::Board board = Afflicted({{{0, 0}, {AfflictionKind::Threat, 1, INT_MIN + 100}},
                                         {{1, 0}, {AfflictionKind::Threat, 1, INT_MAX}}});
    ImpactAnchors anchors;
    std::vector<ImpactAnchors::Anchor> due;
    // The first deadline is 50 ticks ahead. Subtracting the tick from the deadline in 32 bits
    // would fail too: for the INT_MAX threat the true distance overflows and wraps to -51.
    anchors.Scan(board, INT_MIN + 50, 900, due);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].At, (Coord{0, 0}));
    due.clear();
    anchors.Scan(board, INT_MAX - 1, 900, due);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].At, (Coord{1, 0}));
    // Two cells with the same negative deadline must keep distinct keys; sign bits spilling over
    // the cell's part of a key would make them collide.
    EXPECT_NE(ImpactAnchors::Key({1, 0}, INT_MIN + 100), ImpactAnchors::Key({0, 0}, INT_MIN + 100));
}

}  // namespace
}  // namespace Ombrel::Game
