/*
 * Works out what one step's patterns do to the afflictions on the board. Resolve collects the
 * cells of all patterns, then runs a direct pass for every pattern before the first remote pass,
 * so rot that Jump moves in the first pass can still be answered in the second. Both passes change
 * the board in place and share one Outcome. Its Silenced set carries lost pay between patterns and
 * also keeps a cell answered remotely from being taken again by a later pattern.
 */
#include "core/answers.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace Ombrel::Core {
namespace {

// Sums are worked in 64 bits and pinned to the 32-bit range here, so an extreme level or ruleset
// value gives a limit instead of wrapping round.
std::int32_t Saturate(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

Answers::Outcome Answers::Resolve(Board& board, const Ruleset& rules, std::span<const Pattern> patterns,
                                  const CoordSet& notPaying) {
    // Gathered from all patterns before the first is answered, so that rot jumping out of an early
    // pattern cannot land on a cell of a later one.
    CoordSet resolving(board);
    for (const Pattern& pattern : patterns)
        for (Coord c : pattern.Cells()) resolving.Add(c);
    Outcome outcome(board);
    for (const Pattern& pattern : patterns) Directly(board, rules, pattern, notPaying, resolving, outcome);
    for (const Pattern& pattern : patterns) Remotely(board, rules, pattern, resolving, outcome);
    return outcome;
}

void Answers::Directly(Board& board, const Ruleset& rules, const Pattern& pattern, const CoordSet& notPaying,
                       const CoordSet& resolving, Outcome& outcome) {
    std::vector<Coord> answered;
    // Adds up the required sizes of the matched afflictions; it counts only if no affliction in
    // the pattern falls short.
    std::int64_t matchedBudget = 0;
    bool fellShort = false;
    for (Coord c : pattern.Cells()) {
        const Cell cell = board[c];
        // Hollow stones are mended only from elsewhere; torn cells hold no stone.
        if (!cell.HasStone() || !cell.IsStateful() || cell.Affliction.IsHollow() ||
            outcome.Silenced.Contains(c))
            continue;
        answered.push_back(c);
        const Affliction affliction = cell.Affliction;
        const std::int64_t required = static_cast<std::int64_t>(affliction.Level) + 2;
        // Zero or less means the pattern is big enough. A level 2 threat needs 4, so 3 Defense
        // stones with a ThreatAnswerBonus of 1 fall short by 0 and match it.
        const std::int64_t shortfall =
            required - pattern.Size() - Bonus(rules, pattern.Type(), affliction.Kind);

        AnswerEvent event;
        event.At = c;
        event.Kind = affliction.Kind;
        event.Level = affliction.Level;
        event.RequiredStones = Saturate(required);
        if (shortfall <= 0) {
            event.How = AnswerHow::Matched;
            matchedBudget += required;
        } else if (affliction.IsRot()) {
            fellShort = true;
            event.How = AnswerHow::Jumped;
            event.Shortfall = Saturate(shortfall);
            event.To = Jump(board, c, affliction, resolving, outcome);
        } else {
            fellShort = true;
            event.How = AnswerHow::BrokenEarly;
            event.Shortfall = Saturate(shortfall);
            const std::int64_t level = affliction.Level;
            // Damage grows with shortfall and level up to a cap of 3 * level + 1. A level 3 threat
            // met by 3 stones without a bonus needs 5 and lacks 2, which gives MotesPerStone * 6,
            // but at most 10.
            event.Damage = Saturate(std::min<std::int64_t>(
                static_cast<std::int64_t>(rules.MotesPerStone) * shortfall * std::max<std::int64_t>(1, level),
                3 * level + 1));
            outcome.DamageToPlayer =
                Saturate(static_cast<std::int64_t>(outcome.DamageToPlayer) + event.Damage);
        }
        board[c] = board[c].Cleansed();
        outcome.Events.push_back(event);
    }
    if (answered.empty()) return;

    // An answer that fell short costs the whole pattern its pay.
    std::int64_t budget = fellShort ? pattern.Size() : matchedBudget;
    // A cell in notPaying, or one already silenced, uses up no budget.
    auto silence = [&](Coord c) {
        if (budget <= 0 || notPaying.Contains(c)) return;
        if (outcome.Silenced.Add(c)) --budget;
    };
    // Answered cells lose their pay first, then the rest in pattern order while budget lasts. One
    // level 1 affliction matched by 5 plain stones silences 3 cells and leaves 2 paying.
    for (Coord c : answered) silence(c);
    for (Coord c : pattern.Cells()) silence(c);
}

Coord Answers::Jump(Board& board, Coord from, Affliction affliction, const CoordSet& resolving,
                    const Outcome& outcome) {
    // Each jump costs a level, so level 1 rot has nowhere to go and ends instead of landing at
    // level 0.
    if (affliction.Level < 2) return from;
    const StoneType answering = affliction.AnsweredBy();
    bool found = false;
    Coord target;
    std::int64_t best = 0;
    for (Coord c : board.AllCoords()) {
        const Cell& cell = board[c];
        if (!cell.HasStone() || cell.IsStateful() || resolving.Contains(c) || outcome.Silenced.Contains(c))
            continue;
        if (cell.Type == StoneType::Rune || cell.Type == answering) continue;
        const std::int64_t distance = std::llabs(static_cast<std::int64_t>(c.X) - from.X) +
                                      std::llabs(static_cast<std::int64_t>(c.Y) - from.Y);
        // Strictly nearer only: a tie stays with the cell met first in board order.
        if (!found || distance < best) {
            found = true;
            best = distance;
            target = c;
        }
    }
    if (!found) return from;
    // The clock travels unchanged: a jump weakens the rot but gains the player no time.
    board[target] = board[target].With(
        Affliction(affliction.Kind, affliction.Level - 1, affliction.DeadlineTick, affliction.StartTick));
    return target;
}

void Answers::Remotely(Board& board, const Ruleset& rules, const Pattern& pattern, const CoordSet& resolving,
                       Outcome& outcome) {
    std::vector<Coord> candidates;
    // Walked by index, as most cells carry nothing and are passed over at once.
    const std::span<const Cell> cells = board.Cells();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Cell& cell = cells[i];
        if (!cell.IsStateful() || !(cell.HasStone() || cell.IsVoid())) continue;
        // Undoes the row-major index: on a board 8 wide, i = 19 is x = 3, y = 2.
        const Coord c(static_cast<std::int32_t>(i % static_cast<std::size_t>(board.Width())),
                      static_cast<std::int32_t>(i / static_cast<std::size_t>(board.Width())));
        // AnsweredBy falls through to Defense for a frozen cell, so without the frozen test a
        // Defense pattern would thaw it from afar.
        if (resolving.Contains(c) || outcome.Silenced.Contains(c) || cell.Affliction.IsFrozen()) continue;
        if (cell.Affliction.AnsweredBy() != pattern.Type()) continue;
        candidates.push_back(c);
    }
    if (candidates.empty()) return;
    // Earliest deadline first; the stable sort keeps board order among equal deadlines.
    std::stable_sort(candidates.begin(), candidates.end(), [&](Coord a, Coord b) {
        return board[a].Affliction.DeadlineTick < board[b].Affliction.DeadlineTick;
    });

    // One budget serves all the candidates. With 5 stones, a level 1 affliction costs 3 and leaves
    // 2, too little for a second one.
    std::int64_t budget = pattern.Size();
    if (pattern.Type() == StoneType::Defense) budget += rules.ThreatAnswerBonus;
    const bool mends = pattern.Type() == StoneType::Rune;
    // Only Rune patterns mend for free, with separate allowances for voids and hollow stones. Once
    // an allowance is used up, further ones are paid from the budget.
    std::int64_t freeVoids = mends ? rules.MendVoids : 0;
    std::int64_t freeHollow = mends ? rules.MendHollow : 0;

    for (Coord c : candidates) {
        const Cell cell = board[c];
        const Affliction affliction = cell.Affliction;
        std::int64_t cost =
            affliction.Level > 0 ? static_cast<std::int64_t>(affliction.Level) + 2 : rules.AnswerBaseCost;
        std::int64_t* freeMend = nullptr;
        if (cell.IsVoid() && freeVoids > 0)
            freeMend = &freeVoids;
        else if (affliction.IsHollow() && freeHollow > 0)
            freeMend = &freeHollow;
        if (freeMend) cost = 0;
        // Too dear a candidate is passed over and not the end of the walk, as a later one may be
        // cheaper or free. A free mend costs 0 and so gets through even on an empty budget.
        if (cost > budget) continue;
        if (freeMend) --*freeMend;

        // A void has no stone to cleanse, so one is made again from the cell's VoidMemory.
        board[c] = cell.IsVoid() ? Cell::Stone(cell.VoidMemory) : cell.Cleansed();
        outcome.Silenced.Add(c);
        outcome.Spent.insert(pattern);
        AnswerEvent event;
        event.At = c;
        event.Kind = affliction.Kind;
        event.Level = affliction.Level;
        event.How = AnswerHow::Remote;
        event.RequiredStones = Saturate(static_cast<std::int64_t>(affliction.Level) + 2);
        outcome.Events.push_back(event);
        budget -= cost;
        // An empty budget alone does not stop the walk, since free mends may still apply further
        // on.
        if (budget <= 0 && freeVoids <= 0 && freeHollow <= 0) break;
    }
}

std::int32_t Answers::Bonus(const Ruleset& rules, StoneType type, AfflictionKind kind) {
    return type == StoneType::Defense && kind == AfflictionKind::Threat ? rules.ThreatAnswerBonus : 0;
}

}  // namespace Ombrel::Core
