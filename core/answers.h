#pragma once

#include <cstdint>
#include <set>
#include <span>
#include <vector>

#include "core/affliction.h"
#include "core/board.h"
#include "core/coord.h"
#include "core/coord_set.h"
#include "core/pattern.h"
#include "core/ruleset.h"

namespace Ombrel::Core {

// How an affliction was answered.
enum class AnswerHow : std::int32_t {
    Matched = 0,      // a direct answer by a big enough pattern
    Remote = 1,       // answered from elsewhere on the board
    BrokenEarly = 2,  // a direct answer by a pattern too small: the player takes damage
    Jumped = 3,       // rot met by a pattern too small: it jumps to another stone
};

// One answered affliction.
struct AnswerEvent {
    // Where, what and at which level, and how it was answered.
    Coord At;
    AfflictionKind Kind = AfflictionKind::None;
    std::int32_t Level = 0;
    AnswerHow How = AnswerHow::Matched;
    std::int32_t Damage = 0;          // to the player, BrokenEarly only
    std::int32_t RequiredStones = 0;  // the affliction's level + 2
    std::int32_t Shortfall = 0;       // stones the pattern lacked
    Coord To;                         // Jumped only: where the rot went, At when it stayed

    bool operator==(const AnswerEvent&) const = default;
};

// A step's patterns answer the boss's afflictions: first every pattern on its own cells, then
// every pattern elsewhere on the board. Answering takes pay away from the pattern.
class Answers {
  public:
    // What answering one step's patterns did to the board and the pay.
    struct Outcome {
        // An outcome with nothing answered yet on a board of this shape.
        explicit Outcome(const Board& board) : Silenced(board) {}
        // Cells that pay nothing: pattern cells silenced by direct answers and every cell answered remotely.
        CoordSet Silenced;
        // Patterns that answered remotely; their pay is forfeit. The patterns of one step never
        // share a cell, so a pattern's value names it.
        std::set<Pattern> Spent;
        std::vector<AnswerEvent> Events;
        std::int32_t DamageToPlayer = 0;
    };

    // notPaying holds cells that are never silenced (the weave's forge cells).
    static Outcome Resolve(Board& board, const Ruleset& rules, std::span<const Pattern> patterns,
                           const CoordSet& notPaying);
    static void Directly(Board& board, const Ruleset& rules, const Pattern& pattern,
                         const CoordSet& notPaying, const CoordSet& resolving, Outcome& outcome);
    static void Remotely(Board& board, const Ruleset& rules, const Pattern& pattern,
                         const CoordSet& resolving, Outcome& outcome);
    // Moves rot of level 2 or more, one level weaker, to the nearest eligible stone; returns where it went.
    static Coord Jump(Board& board, Coord from, Affliction affliction, const CoordSet& resolving,
                      const Outcome& outcome);
    static std::int32_t Bonus(const Ruleset& rules, StoneType type, AfflictionKind kind);
};

}  // namespace Ombrel::Core
