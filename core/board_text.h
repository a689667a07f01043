#pragma once

#include <string>
#include <string_view>

#include "core/board.h"

namespace Ombrel::Core {

// The board text notation: rows on lines, cells separated by blanks or tabs; a cell is a stone
// letter (A S V M R, either case), optionally a tier digit and then "c" for a column burst;
// "." is a void cell, "_" an empty one. Afflictions and a void's swallowed type are not written.
struct BoardText {
    static Board Parse(std::string_view text);
    static std::string Format(const Board& board);
    static Cell ParseCell(std::string_view token);
    static std::string FormatCell(const Cell& cell);
    static char Letter(StoneType type);
    static StoneType TypeOf(char letter);
};

}  // namespace Ombrel::Core
