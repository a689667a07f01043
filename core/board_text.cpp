/*
 * Reads boards from their text notation and writes them back, keeping no state between calls.
 * Parse cuts the text into lines and tokens, checks that the rows are equally long and gives each
 * token to ParseCell; Format walks the cells the other way through FormatCell. Letter and TypeOf
 * are the two halves of one mapping and must change together. Malformed text ends in a
 * FormatError, not a partial board.
 */
#include "core/board_text.h"

#include <vector>

#include "core/errors.h"
#include "core/plain_text.h"

namespace Ombrel::Core {
namespace {

using PlainText::Trim;

// The tokens are views into the row, so they hold only as long as the caller's text does. Runs of
// blanks yield no empty tokens: "A  S2c" gives "A" and "S2c".
std::vector<std::string_view> SplitCells(std::string_view row) {
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < row.size()) {
        while (i < row.size() && (row[i] == ' ' || row[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < row.size() && row[i] != ' ' && row[i] != '\t') ++i;
        if (i > start) tokens.push_back(row.substr(start, i - start));
    }
    return tokens;
}

}  // namespace

Board BoardText::Parse(std::string_view text) {
    std::vector<std::vector<std::string_view>> rows;
    std::size_t start = 0;
    // The bound includes the end of the text, so empty text or a final newline gives one last
    // empty line, which is skipped; the next start lies past the end and stops the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = Trim(text.substr(start, end - start));
        // Blank lines are dropped here, so the row number in the error below counts kept rows,
        // from 0.
        if (!line.empty()) rows.push_back(SplitCells(line));
        start = end + 1;
    }
    if (rows.empty()) throw FormatError("Empty board.");

    // The first row sets the width that the others must match.
    const auto width = static_cast<std::int32_t>(rows[0].size());
    Board board(width, static_cast<std::int32_t>(rows.size()));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        if (static_cast<std::int32_t>(rows[y].size()) != width)
            throw FormatError("Ragged board at row " + std::to_string(y) + ".");
        for (std::int32_t x = 0; x < width; ++x)
            board.At(x, static_cast<std::int32_t>(y)) = ParseCell(rows[y][static_cast<std::size_t>(x)]);
    }
    return board;
}

Cell BoardText::ParseCell(std::string_view token) {
    // The notation doesn't carry a void's swallowed type, so Attack fills in and a round trip can
    // change that type.
    if (token == ".") return Cell::Void(StoneType::Attack);
    if (token == "_") return Cell::EmptyCell;
    if (token.empty()) throw FormatError("Empty cell token.");
    StoneType type = TypeOf(token[0]);
    if (token.size() == 1) return Cell::Stone(type);
    // A tier that is not a digit would read as a nonsense tier (letters far above the table); refuse it.
    char tierChar = token[1];
    if (tierChar < '0' || tierChar > '9')
        throw FormatError("Bad special tier '" + std::string(1, tierChar) + "' in cell '" +
                          std::string(token) + "'.");
    // "A2c" reads as a column burst and "A2" as a row burst.
    BurstAxis axis =
        token.size() > 2 && (token[2] == 'c' || token[2] == 'C') ? BurstAxis::Column : BurstAxis::Row;
    return Cell::Special(type, tierChar - '0', axis);
}

std::string BoardText::Format(const Board& board) {
    std::string out;
    for (std::int32_t y = 0; y < board.Height(); ++y) {
        if (y > 0) out += '\n';
        for (std::int32_t x = 0; x < board.Width(); ++x) {
            if (x > 0) out += ' ';
            out += FormatCell(board.At(x, y));
        }
    }
    return out;
}

std::string BoardText::FormatCell(const Cell& cell) {
    if (cell.State == CellState::Empty) return "_";
    if (cell.State == CellState::Void) return ".";
    std::string out(1, Letter(cell.Type));
    // Tier 0 is a plain stone and gets its letter alone. A row burst gets no suffix, because
    // ParseCell falls back to that axis.
    if (cell.Tier != 0) {
        out += std::to_string(cell.Tier);
        if (cell.Axis == BurstAxis::Column) out += 'c';
    }
    return out;
}

char BoardText::Letter(StoneType type) {
    switch (type) {
        case StoneType::Attack:
            return 'A';
        case StoneType::Defense:
            return 'S';
        case StoneType::Vitality:
            return 'V';
        case StoneType::Arcane:
            return 'M';
        default:
            return 'R';
    }
}

StoneType BoardText::TypeOf(char letter) {
    // Only a to z are folded, without regard to locale; the error below quotes the letter as it
    // was typed.
    char upper = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter;
    switch (upper) {
        case 'A':
            return StoneType::Attack;
        case 'S':
            return StoneType::Defense;
        case 'V':
            return StoneType::Vitality;
        case 'M':
            return StoneType::Arcane;
        case 'R':
            return StoneType::Rune;
        default:
            throw FormatError("Unknown stone letter '" + std::string(1, letter) + "'.");
    }
}

}  // namespace Ombrel::Core
