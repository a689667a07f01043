#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/affliction.h"
#include "core/coord.h"
#include "core/pool_actions.h"
#include "core/stone_type.h"

namespace Ombrel::Core {

// What completes a lesson step.
enum class GoalKind : std::int32_t {
    Bound = 0,
    Extended = 1,
    Forged = 2,
    Detonated = 3,
    Answered = 4,
    Corrupted = 5,
    PoolLit = 6,
    PoolUsed = 7,
};

// An affliction a step puts on the board. Marks go where the lesson needs them, even where the
// boss itself would never place one.
struct Mark {
    Coord At;
    AfflictionKind Kind = AfflictionKind::None;
    std::int32_t Level = 1;
    // From placing to the affliction's deadline.
    std::int32_t ClockMs = 600000;

    bool operator==(const Mark&) const = default;
};

// One step of a lesson: its board (or the board the step before left), what it says, the one move
// it allows and the goal that completes it.
struct LessonStep {
    // Board text of six rows of six cells; none keeps the previous step's board.
    std::optional<std::string> Board;
    std::string Caption;
    std::optional<Coord> From;
    std::optional<Coord> To;
    GoalKind Goal = GoalKind::Bound;
    // The pattern size or tier the goal needs.
    std::int32_t Amount = 0;
    // The affliction an Answered goal needs answered.
    AfflictionKind Kind = AfflictionKind::None;
    // The pool a PoolLit goal watches.
    StoneType Pool = StoneType::Attack;
    // The action a PoolUsed goal needs.
    PoolAction Action = PoolAction::Finisher;
    std::vector<Mark> Marks;
    // Each listed pool is set to exactly its amount.
    std::map<StoneType, std::int32_t> Pools;
    // Damage to the player when the step is placed; 0 for none.
    std::int32_t Hurt = 0;

    // Whether the step scripts a move, and whether it plays on the board it finds.
    bool HasMove() const { return From.has_value() && To.has_value(); }
    bool KeepsBoard() const { return !Board.has_value(); }
    // The scripted move, dragged either way round.
    bool Allows(Coord a, Coord b) const {
        return HasMove() && ((a == *From && b == *To) || (a == *To && b == *From));
    }
};

// One lesson: its id, title, menu line and steps.
struct Lesson {
    std::string Id;
    std::string Title;
    // A one-line description for the lesson menu.
    std::string Line;
    std::vector<LessonStep> Steps;
};

}  // namespace Ombrel::Core
