/*
 * Deals and reshuffles boards by trial: it fills or shuffles, tests the result, and tries again up
 * to a fixed number of rounds. HasWeavableMove is the test shared by new deals and re-forms. All
 * randomness comes from the caller's rng in a fixed order of draws, so adding, dropping or moving
 * a draw changes every board that follows from the same seed.
 */
#include "core/board_generator.h"

#include <utility>
#include <vector>

#include "core/pattern_finder.h"
#include "core/swapped_board.h"

namespace Ombrel::Core {

Board BoardGenerator::CreateStartingBoard(const Ruleset& rules, Rng& rng) {
    for (int deal = 1;; ++deal) {
        // Each deal needs a new empty board, because FillWithoutPatterns leaves filled cells
        // alone.
        Board board(rules.BoardWidth, rules.BoardHeight);
        FillWithoutPatterns(board, rules, rng);
        if (deal == MaxDeals || HasWeavableMove(board, rules)) return board;
    }
}

void BoardGenerator::FillWithoutPatterns(Board& board, const Ruleset&, Rng& rng) {
    for (Coord c : board.AllCoords()) {
        if (board[c].State != CellState::Empty) continue;
        const std::int32_t r = rng.NextInt(StoneTypes::Count);
        // When every type makes a line, the last one tried stays.
        for (std::int32_t k = 0; k < StoneTypes::Count; ++k) {
            // The stone is placed before the test because CompletesLineAt reads the type from the
            // cell itself. Trying on from r, wrapping at Count, reaches each type once without
            // another draw.
            board[c] = Cell::Stone(StoneTypes::All[static_cast<std::size_t>((r + k) % StoneTypes::Count)]);
            if (!CompletesLineAt(board, c)) break;
        }
    }
}

bool BoardGenerator::HasWeavableMove(const Board& board, const Ruleset&) {
    for (Coord c : board.AllCoords()) {
        if (!board[c].HasStone()) continue;
        for (Coord offset : Coord::MoveOffsets) {
            const Coord n = c.Offset(offset.X, offset.Y);
            // Each pair is tried once, from its first cell in board order.
            if (!board.InBounds(n) || !board[n].HasStone() || n < c) continue;
            if (board[c].Type == board[n].Type && board[c].Tier == board[n].Tier) continue;
            // The swap is only viewed through SwappedBoard, so the const board needs no undoing.
            if (SwappedBoard(board, c, n).MakesPattern()) return true;
        }
    }
    return false;
}

bool BoardGenerator::Reform(Board& board, const Ruleset& rules, Rng& rng) {
    std::vector<Cell> values;
    std::vector<Coord> coords;
    for (Coord c : board.AllCoords()) {
        if (!board[c].HasStone()) continue;
        values.push_back(board[c]);
        coords.push_back(c);
    }
    if (values.empty()) return false;

    for (int round = 1; round <= MaxReformRounds; ++round) {
        // Fisher-Yates from the end, each round going on from the order the last one left.
        for (auto b = static_cast<std::int32_t>(values.size()); b >= 2; --b) {
            const std::int32_t j = rng.NextInt(b);
            std::swap(values[static_cast<std::size_t>(b - 1)], values[static_cast<std::size_t>(j)]);
        }
        // Stones go back only to the cells they were gathered from, so empty and torn cells stay
        // where they were.
        for (std::size_t k = 0; k < values.size(); ++k) board[coords[k]] = values[k];
        if (!PatternFinder::HasAnyPattern(board) && HasWeavableMove(board, rules)) break;
    }
    // True says only that there were stones to shuffle; after the last round the board is kept
    // even if it failed the test.
    return true;
}

}  // namespace Ombrel::Core
