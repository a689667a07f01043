#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/board_text.h"
#include "core/pattern.h"
#include "core/rng.h"

namespace Ombrel::Core::Testing {

// Four moves make a pattern here; (3,0) -> (2,0) binds the top row's three Attack stones.
inline constexpr const char* Known = R"(A A S A V M
S V M R S R
V M R S M A
M R A A R S
R S V V M V
S A M R A V)";

// Board text carries no afflictions; fixtures add them cell by cell.
inline void Afflict(Board& board, Coord at, AfflictionKind kind, std::int32_t level,
                    std::int32_t deadline = 0) {
    board[at] = board[at].With(Affliction(kind, level, deadline));
}

// The text form of a list of cells, e.g. "(0,0) (1,0)", so a failing case prints readably.
inline std::string CellsText(const std::vector<Coord>& cells) {
    std::string out;
    for (Coord c : cells) out += (out.empty() ? "" : " ") + c.ToString();
    return out;
}

// A pattern as "A: (0,0) (1,0) (2,0)".
inline std::string PatternText(const Pattern& pattern) {
    return std::string(1, BoardText::Letter(pattern.Type())) + ": " + CellsText(pattern.Cells());
}

inline std::vector<std::string> PatternTexts(const std::vector<Pattern>& patterns) {
    std::vector<std::string> out;
    for (const Pattern& p : patterns) out.push_back(PatternText(p));
    return out;
}

// A generator advanced by the given bounded draws, to check that code under test made exactly those.
inline Rng AfterDraws(Rng rng, const std::vector<std::int32_t>& bounds) {
    for (std::int32_t bound : bounds) rng.NextInt(bound);
    return rng;
}

}  // namespace Ombrel::Core::Testing
