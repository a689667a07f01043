/*
 * Checks the text form of a board in both directions, along with the errors for text that cannot
 * be read. Parsing is lenient about spacing, letter case and trailing characters, while formatting
 * writes one fixed form, so text survives a round trip unchanged only if it is already in that
 * form. The form is also lossy: it holds stones, tiers and axes, but neither afflictions nor what
 * a void remembers.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/board_text.h"
#include "core/errors.h"

namespace Ombrel::Core {
namespace {

TEST(BoardTextTest, RoundTrips) {
    // Already in the written form: capitals, single spaces, no final line end. Otherwise the exact
    // comparison with the formatted text would fail.
    const std::string text =
        "A S V M R A\n"
        "A2 S3c . _ R4 V\n"
        "M M A S V R";
    Board board = BoardText::Parse(text);
    EXPECT_EQ(board.Width(), 6);
    EXPECT_EQ(board.Height(), 3);
    EXPECT_EQ(BoardText::Format(board), text);
    EXPECT_EQ(BoardText::Parse(BoardText::Format(board)), board);
}

TEST(BoardTextTest, LineEndingsIndentationAndBlankLines) {
    // Lines that are empty or hold only white space do not count as rows, so four lines give a
    // height of 2.
    Board board = BoardText::Parse("  A\tS \r\n\r\n   \nV   M\r\n");
    ASSERT_EQ(board.Width(), 2);
    ASSERT_EQ(board.Height(), 2);
    EXPECT_EQ(board.At(0, 1).Type, StoneType::Vitality);
    EXPECT_EQ(board.At(1, 1).Type, StoneType::Arcane);
}

TEST(BoardTextTest, Tokens) {
    struct Case {
        const char* token;
        Cell cell;
    };
    // The third character picks the axis: c or C means column, and another letter such as x falls
    // back to row. Characters after it are ignored, as in "A2cZZ".
    const Case cases[] = {
        {.token = "A3c", .cell = Cell::Special(StoneType::Attack, 3, BurstAxis::Column)},
        {.token = "a2C", .cell = Cell::Special(StoneType::Attack, 2, BurstAxis::Column)},
        {.token = "A2x", .cell = Cell::Special(StoneType::Attack, 2, BurstAxis::Row)},
        {.token = "A2cZZ", .cell = Cell::Special(StoneType::Attack, 2, BurstAxis::Column)},
        {.token = "A0c", .cell = Cell::Special(StoneType::Attack, 0, BurstAxis::Column)},
        {.token = "m", .cell = Cell::Stone(StoneType::Arcane)},
        {.token = "s", .cell = Cell::Stone(StoneType::Defense)},
        {.token = ".", .cell = Cell::Void(StoneType::Attack)},
        {.token = "_", .cell = Cell::EmptyCell},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        EXPECT_EQ(BoardText::ParseCell(c.token), c.cell);
    }
    EXPECT_FALSE(BoardText::ParseCell("A0c").IsSpecial());
    // A tier-0 stone's axis is not written.
    EXPECT_EQ(BoardText::FormatCell(BoardText::ParseCell("A0c")), "A");
}

TEST(BoardTextTest, VoidForgetsWhatItSwallowedAndAfflictionsAreLost) {
    Board board(2, 1);
    board.At(0, 0) = Cell::Void(StoneType::Rune);
    board.At(1, 0) = Cell::Stone(StoneType::Vitality).With(Affliction(AfflictionKind::Infection, 1, 5000));
    Board back = BoardText::Parse(BoardText::Format(board));
    EXPECT_EQ(BoardText::Format(board), ". V");
    // The dot has no room for the remembered type, so the Rune comes back as Attack, the type a
    // parsed dot gets.
    EXPECT_EQ(back.At(0, 0).VoidMemory, StoneType::Attack);
    EXPECT_FALSE(back.At(1, 0).IsStateful());
}

TEST(BoardTextTest, MalformedTextThrowsItsMessage) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Row numbers start at 0 and skip blank lines: in "A S\n\nV M\nV M R" the three-cell row is
    // the fourth line but row 2.
    const Case cases[] = {
        {.text = "", .message = "Empty board."},
        {.text = " \n\t\n\r\n", .message = "Empty board."},
        {.text = "A S\nV", .message = "Ragged board at row 1."},
        {.text = "A S\n\nV M\nV M R", .message = "Ragged board at row 2."},
        {.text = "A x", .message = "Unknown stone letter 'x'."},
        {.text = "A 3", .message = "Unknown stone letter '3'."},
        {.text = "A Sx", .message = "Bad special tier 'x' in cell 'Sx'."},
        {.text = "A S-", .message = "Bad special tier '-' in cell 'S-'."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            BoardText::Parse(c.text);
            // Records the failure and goes on, so one text that parses does not hide the remaining
            // cases.
            ADD_FAILURE() << "no error";
        } catch (const FormatError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(BoardTextTest, Letters) {
    EXPECT_EQ(BoardText::Letter(StoneType::Defense), 'S');
    // Writing falls back to 'R' for values outside the enum, whereas reading an unknown letter
    // throws.
    EXPECT_EQ(BoardText::Letter(static_cast<StoneType>(7)), 'R');
    EXPECT_EQ(BoardText::Letter(static_cast<StoneType>(-1)), 'R');
    EXPECT_EQ(BoardText::TypeOf('m'), StoneType::Arcane);
    EXPECT_EQ(BoardText::TypeOf('R'), StoneType::Rune);
    EXPECT_THROW(BoardText::TypeOf('Q'), FormatError);
}

}  // namespace
}  // namespace Ombrel::Core
