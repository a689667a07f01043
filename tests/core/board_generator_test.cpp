/*
 * Checks dealing, move search and reshuffling on boards whose outcome can be worked out by hand or
 * pinned to a seed. Besides the cells, many tests compare the state of the Rng with a copy
 * advanced by a known list of draws, so a draw too many or too few shows even when the board looks
 * right. That copy has to be taken before the call under test, which moves the Rng on. Dealing and
 * reshuffling stop after 64 tries and keep the last board, so a weavable result is checked for the
 * seeds used here, not promised for every seed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/board_generator.h"
#include "core/board_text.h"
#include "core/pattern_finder.h"
#include "tests/core/fixtures.h"

namespace Ombrel::Core {
namespace {

using Testing::AfterDraws;

// No swap of neighbours makes a line: every row and column steps through the types.
constexpr const char* DeadBoard =
    "A S V M R A\n"
    "V M R A S V\n"
    "R A S V M R\n"
    "S V M R A S\n"
    "M R A S V M\n"
    "A S V M R A";

// Builds a list of bounds for AfterDraws: Repeat(5, 6) stands for six draws among the five stone
// types.
std::vector<std::int32_t> Repeat(std::int32_t bound, std::size_t times) {
    return std::vector<std::int32_t>(times, bound);
}

Ruleset Sized(std::int32_t width, std::int32_t height) {
    Ruleset rules;
    rules.BoardWidth = width;
    rules.BoardHeight = height;
    return rules;
}

TEST(FillWithoutPatternsTest, OneDrawPerEmptyCellAndNoLine) {
    Board board = BoardText::Parse(
        "A A _ S\n"
        "_ . _ S\n"
        "V _ _ _");
    const Board before = board;
    Rng rng = Rng::ForStream(5, RngStream::StartingBoard);
    const Rng start = rng;
    BoardGenerator::FillWithoutPatterns(board, Ruleset(), rng);
    // The rows hold one, two and three empty cells, six in all. The void and the stones already
    // there take no draw.
    EXPECT_EQ(rng.State(), AfterDraws(start, Repeat(5, 6)).State());
    // Attack at (2,0) or Defense at (3,2) would complete a line with the stones already given.
    EXPECT_FALSE(PatternFinder::HasAnyPattern(board)) << BoardText::Format(board);
    for (Coord c : board.AllCoords()) {
        if (before[c].State != CellState::Empty)
            EXPECT_EQ(board[c], before[c]) << c.ToString();
        else
            EXPECT_TRUE(board[c].HasStone()) << c.ToString();
    }
}

TEST(FillWithoutPatternsTest, TakesTheDrawnTypeOrTheNextFreeOne) {
    // With row "A A _" the drawn type stands unless it is Attack, which moves on to Defense.
    for (std::uint64_t seed = 0; seed < 20; ++seed) {
        Board board = BoardText::Parse("A A _");
        Rng rng(seed, 3);
        // The copy draws the number that the fill is about to draw and leaves rng where it was.
        Rng probe = rng;
        const std::int32_t r = probe.NextInt(5);
        BoardGenerator::FillWithoutPatterns(board, Ruleset(), rng);
        // A draw of 0 is Attack, which would complete the row, so the fill takes Defense at index
        // 1; draws 1 to 4 index the type list directly.
        const StoneType expected = r == 0 ? StoneType::Defense : StoneTypes::All[static_cast<std::size_t>(r)];
        EXPECT_EQ(board.At(2, 0).Type, expected) << "seed " << seed;
    }
}

TEST(CreateStartingBoardTest, DealtBoardsHaveNoPatternAndAWeavableSwap) {
    for (std::uint64_t seed = 0; seed < 200; ++seed) {
        Rng rng = Rng::ForStream(seed, RngStream::StartingBoard);
        Board board = BoardGenerator::CreateStartingBoard(Ruleset(), rng);
        ASSERT_EQ(board.Width(), 6);
        ASSERT_EQ(board.Height(), 6);
        EXPECT_FALSE(PatternFinder::HasAnyPattern(board)) << "seed " << seed;
        EXPECT_TRUE(BoardGenerator::HasWeavableMove(board, Ruleset())) << "seed " << seed;
    }
}

TEST(CreateStartingBoardTest, SeedOneDealsThisBoard) {
    // Pinned so that any change to the draws or the scan order shows, on every platform.
    Rng rng = Rng::ForStream(1, RngStream::StartingBoard);
    const Rng start = rng;
    Board board = BoardGenerator::CreateStartingBoard(Ruleset(), rng);
    EXPECT_EQ(BoardText::Format(board),
              "A S M M V R\n"
              "V R R A A V\n"
              "A M V R A S\n"
              "M S A M R V\n"
              "S S R M R M\n"
              "S A V V A M");
    // 36 draws are a single deal of 6 x 6 cells, so the first deal was already weavable.
    EXPECT_EQ(rng.State(), AfterDraws(start, Repeat(5, 36)).State());
}

TEST(CreateStartingBoardTest, RedealsATinyBoardUntilItCanWeave) {
    // A 4 x 1 board can weave only as x x y x or x y x x; seed 1 needs 55 deals to get one.
    const Ruleset rules = Sized(4, 1);
    Rng rng = Rng::ForStream(1, RngStream::StartingBoard);
    const Rng start = rng;
    Board board = BoardGenerator::CreateStartingBoard(rules, rng);
    EXPECT_EQ(BoardText::Format(board), "M M V M");
    // Rejected deals use up draws too: 55 deals of four cells make 220.
    EXPECT_EQ(rng.State(), AfterDraws(start, Repeat(5, 55 * 4)).State());

    // Every deal before it was dead.
    Rng replay = start;
    // The replay carries its state from one deal to the next, so these are the same 54 boards that
    // were turned down. Each deal fills a new, empty board.
    for (int deal = 1; deal < 55; ++deal) {
        Board earlier(4, 1);
        BoardGenerator::FillWithoutPatterns(earlier, rules, replay);
        EXPECT_FALSE(BoardGenerator::HasWeavableMove(earlier, rules)) << "deal " << deal;
    }
}

TEST(CreateStartingBoardTest, KeepsTheSixtyFourthDealWhateverItHolds) {
    // Seed 20 on a 4 x 1 board and any 2 x 2 board never find a weavable deal.
    Rng rng = Rng::ForStream(20, RngStream::StartingBoard);
    const Rng start = rng;
    Board board = BoardGenerator::CreateStartingBoard(Sized(4, 1), rng);
    EXPECT_EQ(BoardText::Format(board), "S R S V");
    // 64 x 4 = 256 draws: the last deal is returned as it is, and no 65th is tried.
    EXPECT_EQ(rng.State(), AfterDraws(start, Repeat(5, 64 * 4)).State());

    Rng square = Rng::ForStream(3, RngStream::StartingBoard);
    // Skips 63 deals of four draws; the fill below makes the 64th, which must equal the returned
    // board. A 2 x 2 board has no room for a line of three, so no deal can pass.
    Rng expected = AfterDraws(square, Repeat(5, 63 * 4));
    Board last(2, 2);
    BoardGenerator::FillWithoutPatterns(last, Sized(2, 2), expected);
    EXPECT_EQ(BoardGenerator::CreateStartingBoard(Sized(2, 2), square), last);
    EXPECT_EQ(square.State(), expected.State());
}

struct WeavableCase {
    const char* board;
    bool weavable;
};

// In "A A S A" swapping the last two gives A A A S. "A A2 A" counts because the tiers differ while
// a line asks only for one type. In the diagonal case (2,0) and (3,1) trade places to make A A A
// V.
TEST(HasWeavableMoveTest, FindsLineMakingSwapsOnly) {
    const std::vector<WeavableCase> cases{
        {.board = "A S A", .weavable = false},
        {.board = "A A S A", .weavable = true},
        {.board = "A S A A", .weavable = true},
        // Two stones of one type and tier never count as a swap; another tier does.
        {.board = "A A A", .weavable = false},
        {.board = "A A2 A", .weavable = true},
        // Diagonal neighbours count.
        {.board = "A A S V\nS V M A", .weavable = true},
        // A void holds no stone to swap with, nor does an empty cell.
        {.board = "A A . A", .weavable = false},
        {.board = "A A _ A", .weavable = false},
        {.board = DeadBoard, .weavable = false},
    };
    for (const WeavableCase& c : cases) {
        Board board = BoardText::Parse(c.board);
        const Board before = board;
        EXPECT_EQ(BoardGenerator::HasWeavableMove(board, Ruleset()), c.weavable) << c.board;
        // The search must leave no trial swap behind on the caller's board.
        EXPECT_EQ(board, before);
    }
}

// Only the swap of (2,0) and (3,0) makes a line here, and it moves the frozen stone, so a search
// that passed over frost would find nothing.
TEST(HasWeavableMoveTest, FrozenStonesCountAsMovable) {
    Board board = BoardText::Parse("A A S A");
    Testing::Afflict(board, Coord(3, 0), AfflictionKind::Frozen, 1);
    EXPECT_TRUE(BoardGenerator::HasWeavableMove(board, Ruleset()));
}

TEST(LinesTest, RunLengthCountsBothWays) {
    Board board = BoardText::Parse(
        "S A A2 A\n"
        "V A _ S\n"
        "V . V V");
    // A, A2 and A count as three, since a run goes by type and ignores the tier.
    EXPECT_EQ(BoardGenerator::RunLength(board, Coord(2, 0), 1, 0), 3);
    EXPECT_EQ(BoardGenerator::RunLength(board, Coord(1, 0), 0, 1), 2);
    EXPECT_EQ(BoardGenerator::RunLength(board, Coord(2, 2), 1, 0), 2);
    // A step of zero would meet the same cell again and again, so the run has to be just that
    // cell: 1.
    EXPECT_EQ(BoardGenerator::RunLength(board, Coord(0, 2), 0, 0), 1);
    EXPECT_TRUE(BoardGenerator::CompletesLineAt(board, Coord(3, 0)));
    // (1,1) has an Attack stone above, a void below and none beside it, so its longest run is 2.
    EXPECT_FALSE(BoardGenerator::CompletesLineAt(board, Coord(1, 1)));
    EXPECT_FALSE(BoardGenerator::CompletesLineAt(board, Coord(2, 1)));
}

TEST(ReformTest, NothingToShuffle) {
    Board empty = BoardText::Parse("_ .\n. _");
    Rng rng(9, 9);
    const Rng start = rng;
    // False means that there was no stone at all; the single stone below gives true, although it
    // has nothing to swap with. Neither call draws, so start serves both checks.
    EXPECT_FALSE(BoardGenerator::Reform(empty, Ruleset(), rng));
    EXPECT_EQ(rng.State(), start.State());

    Board single = BoardText::Parse("_ A\n. _");
    EXPECT_TRUE(BoardGenerator::Reform(single, Ruleset(), rng));
    EXPECT_EQ(rng.State(), start.State());
    EXPECT_EQ(BoardText::Format(single), "_ A\n. _");
}

TEST(ReformTest, HopelessBoardShufflesSixtyFourRoundsAndKeepsCellsInPlace) {
    // A torn cell and a hole break both rows, and columns of two make no line: no round can succeed.
    Board board = BoardText::Parse(
        "A S .\n"
        "V _ M");
    Testing::Afflict(board, Coord(2, 1), AfflictionKind::Frozen, 2, 700);
    Rng rng = Rng::ForStream(4, RngStream::Reshuffle);
    std::vector<std::int32_t> bounds;
    // Shuffling n stones draws with the bounds n down to 2. Four stones take three draws a round,
    // so 64 rounds make 192.
    for (int round = 0; round < 64; ++round) bounds.insert(bounds.end(), {4, 3, 2});
    const Rng expected = AfterDraws(rng, bounds);
    // True does not promise a weavable board: it is returned here after every round has failed.
    EXPECT_TRUE(BoardGenerator::Reform(board, Ruleset(), rng));
    EXPECT_EQ(rng.State(), expected.State());

    EXPECT_TRUE(board.At(2, 0).IsVoid());
    EXPECT_EQ(board.At(1, 1).State, CellState::Empty);
    std::vector<StoneType> types;
    int frozen = 0;
    for (Coord c : board.AllCoords()) {
        if (!board[c].HasStone()) continue;
        types.push_back(board[c].Type);
        // The frost went wherever its Arcane stone went.
        if (board[c].Affliction.IsFrozen()) {
            ++frozen;
            EXPECT_EQ(board[c].Type, StoneType::Arcane);
            EXPECT_EQ(board[c].Affliction, Affliction(AfflictionKind::Frozen, 2, 700));
        }
    }
    // Where each stone lands depends on the shuffle, so the types are compared as a sorted list,
    // and the expected list has to follow the order of the enum.
    std::sort(types.begin(), types.end());
    EXPECT_EQ(types, (std::vector<StoneType>{StoneType::Attack, StoneType::Defense, StoneType::Vitality,
                                             StoneType::Arcane}));
    // Without this count a shuffle that lost the frost would pass, as the checks inside the loop
    // would not run.
    EXPECT_EQ(frozen, 1);
}

TEST(ReformTest, DeadBoardComesBackWeavableWithoutPatterns) {
    Board board = BoardText::Parse(DeadBoard);
    // DeadBoard has no pattern to begin with, so this shows that the swap found after Reform comes
    // from the shuffle.
    ASSERT_FALSE(BoardGenerator::HasWeavableMove(board, Ruleset()));
    Rng rng = Rng::ForStream(77, RngStream::Reshuffle);
    EXPECT_TRUE(BoardGenerator::Reform(board, Ruleset(), rng));
    EXPECT_FALSE(PatternFinder::HasAnyPattern(board)) << BoardText::Format(board);
    EXPECT_TRUE(BoardGenerator::HasWeavableMove(board, Ruleset())) << BoardText::Format(board);
}

}  // namespace
}  // namespace Ombrel::Core
