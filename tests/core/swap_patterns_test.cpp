/*
 * Holds the quick swap searches to the answers of a slow, plain one. `SwappedBoard` reads a board
 * as if two cells had traded places, and `SwapPatterns` gathers the patterns through those cells
 * from that view. The reference swaps the cells on a real copy and asks `PatternFinder`.
 * Hand-written cases first pin down both sides, random boards then compare them swap by swap, and
 * at last the player and the hint finder are compared with full scans over positions of played
 * sessions.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/board_session.h"
#include "core/board_text.h"
#include "core/heuristic_player.h"
#include "core/hint_finder.h"
#include "core/pattern_finder.h"
#include "core/rng.h"
#include "core/swap_patterns.h"
#include "core/swapped_board.h"
#include "tests/core/fixtures.h"

namespace Ombrel::Core {
namespace {

using Testing::PatternText;
using Testing::PatternTexts;

// What the finder lists for the board with the two cells swapped, through those two cells.
std::vector<std::string> FinderTexts(Board board, Coord a, Coord b) {
    // `board` is taken by value, so this swap does not reach the caller's board.
    board.Swap(a, b);
    const Coord through[] = {a, b};
    return PatternTexts(PatternFinder::FindContaining(board, through));
}

// The gatherer is the caller's and is used again from call to call. Patterns left over from an
// earlier `Gather` would show up here as extra texts.
std::vector<std::string> GatheredTexts(SwapPatterns& gathered, const Board& board, Coord a, Coord b) {
    gathered.Gather(SwappedBoard(board, a, b));
    std::vector<std::string> texts;
    for (std::size_t k = 0; k < gathered.Count(); ++k) {
        const auto cells = gathered.Cells(k);
        // Each pattern's cells are copied into a real `Pattern`, so both sides are printed by the
        // same function and can be compared as text, order included.
        texts.push_back(
            PatternText(Pattern(gathered.Type(k), std::vector<Coord>(cells.begin(), cells.end()))));
    }
    return texts;
}

TEST(SwappedBoardTest, ReadsTheTwoCellsTradedAndWritesNothing) {
    Board board = BoardText::Parse("A S V\nM R A");
    Testing::Afflict(board, Coord(0, 0), AfflictionKind::Threat, 1, 900);
    // Copied after the affliction is set, so the last check compares the whole board, affliction
    // included.
    const Board before = board;
    const SwappedBoard swapped(board, Coord(0, 0), Coord(2, 1));
    EXPECT_EQ(swapped[Coord(0, 0)], board[Coord(2, 1)]);
    // The affliction travels with its stone, as in a real swap.
    EXPECT_EQ(swapped[Coord(2, 1)], board[Coord(0, 0)]);
    // A cell outside the swap reads straight through.
    EXPECT_EQ(swapped[Coord(1, 0)], board[Coord(1, 0)]);
    EXPECT_EQ(board, before);
}

// In each case `a` and `b` are the cells that trade places. An empty `patterns` means that the
// swap makes no line.
TEST(SwapPatternsTest, GathersWhatTheFinderFindsThroughTheSwap) {
    struct Case {
        const char* name;
        const char* board;
        Coord a;
        Coord b;
        std::vector<std::string> patterns;
    };
    const Case cases[] = {
        {.name = "NoLine", .board = "A S V\nM R A", .a = {0, 0}, .b = {1, 0}, .patterns = {}},
        {.name = "RowThroughTheTarget",
         .board = "S A A\nA V M",
         .a = {0, 0},
         .b = {0, 1},
         .patterns = {"A: (0,0) (1,0) (2,0)"}},
        // The row the swap makes crosses a column that was already there, which crosses a row beyond
        // the swapped cells' lines: the whole chain is one pattern.
        {.name = "ChainBeyondTheSwappedLines",
         .board = "S V A M M M\n"
                  "A A V A R M\n"
                  "V S M A S M\n"
                  "R A A A S R",
         .a = {2, 0},
         .b = {2, 1},
         .patterns = {"A: (0,1) (1,1) (2,1) (3,1) (3,2) (1,3) (2,3) (3,3)"}},
        // Each swapped stone makes its own pattern; the one whose first cell comes first is listed first.
        {.name = "TwoPatternsInBoardOrder",
         .board = "S M V S\n"
                  "A M A A\n"
                  "M A M R",
         .a = {1, 2},
         .b = {1, 1},
         .patterns = {"A: (0,1) (1,1) (2,1) (3,1)", "M: (0,2) (1,2) (2,2)"}},
        // Both swapped stones stand in one pattern: listed once.
        {.name = "OnePatternThroughBoth",
         .board = "A A2 A S\nV M R V",
         .a = {0, 0},
         .b = {1, 0},
         .patterns = {"A: (0,0) (1,0) (2,0)"}},
        // Only stones count: a void or a hole breaks the line.
        {.name = "VoidBreaksTheRow",
         .board = "A A . S A\nS V M A V",
         .a = {3, 0},
         .b = {3, 1},
         .patterns = {}},
        {.name = "HoleBreaksTheRow",
         .board = "A A _ S A\nS V M A V",
         .a = {3, 0},
         .b = {3, 1},
         .patterns = {}},
        {.name = "SpecialsCountAsTheirType",
         .board = "A2 S A4c\nV A M",
         .a = {1, 0},
         .b = {1, 1},
         .patterns = {"A: (0,0) (1,0) (2,0)"}},
    };
    // Shared by all the cases on purpose: the void and hole cases expect nothing right after cases
    // that filled it.
    SwapPatterns gathered;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Board board = BoardText::Parse(c.board);
        // The finder is held to the hand-written list too, which is what lets the random tests
        // below use it as their reference.
        EXPECT_EQ(FinderTexts(board, c.a, c.b), c.patterns);
        EXPECT_EQ(GatheredTexts(gathered, board, c.a, c.b), c.patterns);
        // The yes-or-no question must agree with the list without anything being gathered.
        EXPECT_EQ(SwappedBoard(board, c.a, c.b).MakesPattern(), !c.patterns.empty());
    }
}

// A board of few types, so that lines are common, with holes, voids, specials and afflictions.
Board RandomBoard(Rng& rng, std::int32_t width, std::int32_t height) {
    Board board(width, height);
    for (Coord c : board.AllCoords()) {
        // One roll picks the content by bands: under 4 a void, 4 to 7 a hole, 8 to 17 a special,
        // and from 18 up a plain stone.
        const std::int32_t roll = rng.NextInt(100);
        // Drawn for each cell, even one that becomes a hole, and from the first three types only,
        // which makes lines frequent.
        const auto type = StoneTypes::All[static_cast<std::size_t>(rng.NextInt(3))];
        if (roll < 4) {
            board[c] = Cell::Void(type);
        } else if (roll < 8) {
            board[c] = Cell::EmptyCell;
        } else if (roll < 18) {
            board[c] =
                Cell::Special(type, 1 + rng.NextInt(3), rng.NextInt(2) ? BurstAxis::Row : BurstAxis::Column);
        } else {
            board[c] = Cell::Stone(type);
        }
        // The stone check comes first, so holes and voids neither get an affliction nor use up a
        // random number.
        if (board[c].HasStone() && rng.NextInt(100) < 12) {
            // The 1 added skips the kind whose value is 0.
            const auto kind = static_cast<AfflictionKind>(1 + rng.NextInt(6));
            board[c] = board[c].With(Affliction(kind, rng.NextInt(4), 1000 + rng.NextInt(9000)));
        }
    }
    return board;
}

TEST(SwapPatternsTest, MatchesTheFinderOnEveryNearbySwapOfRandomBoards) {
    SwapPatterns gathered;
    // The seed alone decides the board and its size, so the seed printed on a failure is enough to
    // build it again.
    for (std::uint64_t seed = 0; seed < 150; ++seed) {
        Rng rng(seed, 21);
        const Board board = RandomBoard(rng, 4 + rng.NextInt(5), 3 + rng.NextInt(5));
        for (Coord a : board.AllCoords())
            for (std::int32_t dy = -2; dy <= 2; ++dy)
                for (std::int32_t dx = -2; dx <= 2; ++dx) {
                    // Offsets up to 2 either way, diagonals included, go beyond neighbouring
                    // swaps. As `a` visits every cell, each pair is tried in both orders.
                    const Coord b = a.Offset(dx, dy);
                    // Leaves out the cell paired with itself and partners off the board.
                    if ((dx == 0 && dy == 0) || !board.InBounds(b)) continue;
                    const std::vector<std::string> expected = FinderTexts(board, a, b);
                    // An ASSERT ends the test at the first mismatch, so one board is printed and
                    // not thousands.
                    ASSERT_EQ(GatheredTexts(gathered, board, a, b), expected)
                        << "seed " << seed << " swap " << a.ToString() << " " << b.ToString() << "\n"
                        << BoardText::Format(board);
                    ASSERT_EQ(SwappedBoard(board, a, b).MakesPattern(), !expected.empty());
                }
    }
}

// The move search as it was first written: each candidate swapped on a copy of the board and judged
// by a full pattern search of it.
std::optional<HeuristicPlayer::Move> SearchByFullScan(const BoardSession& session) {
    // A scratch copy: the session is const, and its own board stays as it is.
    Board board = session.Board();
    // Found once, on the board before any swap, and then used to judge every candidate.
    const std::optional<Affliction> urgent = HeuristicPlayer::MostUrgent(board);
    std::optional<HeuristicPlayer::Move> best;
    // Below any finite score, so the first candidate is taken even if its score is negative.
    float bestScore = -std::numeric_limits<float>::infinity();
    session.ForEachAcceptedMove([&](Coord a, Coord b) {
        board.Swap(a, b);
        const Coord through[] = {a, b};
        const float score =
            HeuristicPlayer::Score(board, session, PatternFinder::FindContaining(board, through), urgent);
        // The same swap again undoes the first. Without it the next candidate would be judged on a
        // board that still holds this one.
        board.Swap(a, b);
        // Strictly greater, so the earliest of equal moves wins: scores 5, 7, 7 choose the second
        // move. The player is compared move for move and so has to break ties the same way.
        if (score > bestScore) {
            bestScore = score;
            best = HeuristicPlayer::Move{a, b};
        }
    });
    return best;
}

// Lists, in the order first met, the cells whose stone should be moved to make a pattern.
std::vector<Coord> HintsByFullScan(const BoardSession& session) {
    std::vector<Coord> hints;
    Board board = session.Board();
    session.ForEachAcceptedMove([&](Coord from, Coord to) {
        board.Swap(from, to);
        const Coord through[] = {from, to};
        bool intoTo = false;
        // After the swap the stone from `from` stands on `to`. A pattern through `to` therefore
        // means that this stone completes it.
        for (const Pattern& p : PatternFinder::FindContaining(board, through)) intoTo |= p.Contains(to);
        board.Swap(from, to);
        // If no pattern holds `to`, the stone that went the other way made it, and that one
        // started on `to`. When both stones make patterns, `from` is named.
        const Coord mover = intoTo ? from : to;
        // One stone may have several good moves, yet it is listed once, at the place of its first.
        if (std::find(hints.begin(), hints.end(), mover) == hints.end()) hints.push_back(mover);
    });
    return hints;
}

TEST(SwapPatternsTest, SearchesChooseAsAFullScanWouldOnRandomPositions) {
    // A second set of rules with longer and diagonal reach, so swaps of cells that don't touch are
    // searched as well.
    Ruleset longReach;
    longReach.FirstMoveRange = 2;
    longReach.MoveRange = 2;
    longReach.ReachDiagonal = true;
    // One player serves all the sessions, so anything it keeps between searches must not sway a
    // later choice.
    HeuristicPlayer player;
    for (const Ruleset& rules : {Ruleset(), longReach}) {
        for (std::uint64_t seed = 0; seed < 120; ++seed) {
            Rng rng(seed, 7);
            BoardSession session = BoardSession::StartWith(RandomBoard(rng, 6, 6), seed, rules);
            // Up to three moves into a weave, so bound patterns stand on the board the search reads.
            for (int move = 0; move < 4; ++move) {
                SCOPED_TRACE("seed " + std::to_string(seed) + " move " + std::to_string(move) + "\n" +
                             BoardText::Format(session.Board()));
                // Kept to show that neither the player nor the hint finder changes the session's
                // board.
                const Board before = session.Board();
                const std::optional<HeuristicPlayer::Move> expected = SearchByFullScan(session);
                const std::optional<HeuristicPlayer::Move> chosen = player.NextMove(session);
                // Must stop here on a mismatch, because `chosen` is dereferenced below whenever
                // `expected` holds a move.
                ASSERT_EQ(chosen.has_value(), expected.has_value());
                if (expected) {
                    EXPECT_EQ(chosen->From, expected->From);
                    EXPECT_EQ(chosen->To, expected->To);
                }
                std::vector<Coord> hints;
                HintFinder::Find(&session, hints);
                EXPECT_EQ(hints, HintsByFullScan(session));
                EXPECT_EQ(session.Board(), before);
                // The `Submit` in this condition is also what moves the session on to the next
                // position. It is skipped when there is no move, and a verdict other than Accepted
                // ends this seed's run.
                if (!chosen || session.Submit(0, chosen->From, chosen->To).Verdict != MoveVerdict::Accepted)
                    break;
            }
        }
    }
}

}  // namespace
}  // namespace Ombrel::Core
