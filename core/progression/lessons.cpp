/*
 * Holds the lesson scripts as a table written with a small chained builder, plus the ruleset and
 * boss their sessions use. Build makes the table, All keeps the one copy for the life of the
 * program and Find searches it. A step built with a board text starts afresh; one built with a
 * caption alone plays on what the step before left, so moving or changing a step can break the
 * ones after it.
 */
#include "core/progression/lessons.h"

#include <string>
#include <utility>

namespace Ombrel::Core {

namespace {

using K = AfflictionKind;

// One step, set up field by field so each table row names only what it uses.
class StepOf {
  public:
    // Having a Board at all is what makes KeepsBoard false. The text is copied, so the view need
    // not outlive the call.
    StepOf(std::string_view board, std::string caption) : StepOf(std::move(caption)) {
        _step.Board = std::string(board);
    }
    explicit StepOf(std::string caption) { _step.Caption = std::move(caption); }

    // A step without this call has no scripted move: Allows refuses every drag and Restore stops
    // there.
    StepOf& Move(Coord from, Coord to) {
        _step.From = from;
        _step.To = to;
        return *this;
    }
    // Goal, Answers, Lights and Uses all write the same goal field, so the last one called in a
    // chain wins.
    StepOf& Goal(GoalKind goal, std::int32_t amount = 0) {
        _step.Goal = goal;
        _step.Amount = amount;
        return *this;
    }
    StepOf& Answers(AfflictionKind kind) {
        _step.Goal = GoalKind::Answered;
        _step.Kind = kind;
        return *this;
    }
    StepOf& Lights(StoneType pool) {
        _step.Goal = GoalKind::PoolLit;
        _step.Pool = pool;
        return *this;
    }
    StepOf& Uses(PoolAction action) {
        _step.Goal = GoalKind::PoolUsed;
        _step.Action = action;
        return *this;
    }
    // Each call adds a mark, so a step can have several. The default clock is read from a fresh
    // Mark, which keeps the number in one place.
    StepOf& Marks(Coord at, AfflictionKind kind, std::int32_t level, std::int32_t clockMs = Mark().ClockMs) {
        Mark mark;
        mark.At = at;
        mark.Kind = kind;
        mark.Level = level;
        mark.ClockMs = clockMs;
        _step.Marks.push_back(mark);
        return *this;
    }
    // A second call for the same pool replaces the first amount.
    StepOf& Pool(StoneType type, std::int32_t amount) {
        _step.Pools[type] = amount;
        return *this;
    }
    StepOf& Hurts(std::int32_t damage) {
        _step.Hurt = damage;
        return *this;
    }

    // Implicit, so that a finished chain can stand directly in a Steps list.
    operator LessonStep() const { return _step; }

  private:
    LessonStep _step;
};

}  // namespace

// Built on the first call and not changed afterwards, so pointers from Find stay valid.
const std::vector<Lesson>& Lessons::All() {
    static const std::vector<Lesson> all = Build();
    return all;
}

const Lesson* Lessons::Find(std::string_view id) {
    for (const Lesson& lesson : All())
        if (lesson.Id == id) return &lesson;
    return nullptr;
}

// The window shrinks from 6000 ms to 5700, 4800 and 3300; the fifth would be 1200 and is held at
// 3000.
Ruleset Lessons::Rules() {
    Ruleset rules;
    rules.MoveTimerStartMs = 6000;
    rules.MoveTimerQuadraticMs = 300;
    rules.MoveTimerFloorMs = 3000;
    return rules;
}

BossScript Lessons::Loom() {
    return BossScript::TheLoom();
}

std::vector<Lesson> Lessons::Build() {
    // Coordinates are column, then row. The first drag swaps the A at (2, 0) with the M below it,
    // turning row 1 from A A M into A A A. The next two bring in the As from (3, 2) and (5, 2) for
    // four and then five in that row, so these moves work only in this order.
    Lesson weaving{
        .Id = "weaving",
        .Title = "Weaving",
        .Line = "Patterns, the window, and what five stones make.",
        .Steps =
            {
                StepOf(Weaving1, "Drag a stone. Three of a colour weave.")
                    .Move(C(2, 0), C(2, 1))
                    .Goal(GoalKind::Bound),
                StepOf("The window is closing. Extend the pattern before it does.")
                    .Move(C(3, 2), C(3, 1))
                    .Goal(GoalKind::Extended, 4),
                StepOf("Diagonals count. Five or more forge a special.")
                    .Move(C(5, 2), C(4, 1))
                    .Goal(GoalKind::Forged, 1),
                StepOf(
                    Weaving4,
                    "A special in a pattern goes off. Each kind differently \u2014 this one bursts its row.")
                    .Move(C(2, 0), C(2, 1))
                    .Goal(GoalKind::Detonated),
            },
    };

    // In the first and third steps the mark at (2, 1) lies in the line the move makes; in the
    // second it sits at (1, 4), away from the line of four in row 1. The fourth step has no move:
    // its 2500 ms clock must run out. The last step has no marks and needs the Corruption that
    // leaves behind, so Restore cannot replay its way there.
    Lesson threats{
        .Id = "threats",
        .Title = "Threats",
        .Line = "The boss's words, and the colour that answers each.",
        .Steps =
            {
                StepOf(
                    Guard3,
                    "A Threat. The ring is its clock, the chip its price: three. Answer in Defense \u2014 a "
                    "line through it.")
                    .Move(C(1, 0), C(1, 1))
                    .Answers(K::Threat)
                    .Marks(C(2, 1), K::Threat, 1),
                StepOf(
                    Guard4,
                    "A Threat II, out of reach. The ring's colour names the answer: a Defense line of four, "
                    "anywhere on the board.")
                    .Move(C(2, 0), C(2, 1))
                    .Answers(K::Threat)
                    .Marks(C(1, 4), K::Threat, 2),
                StepOf(Vitality3, "Infection. Vitality cleanses it \u2014 before its clock runs out.")
                    .Move(C(1, 0), C(1, 1))
                    .Answers(K::Infection)
                    .Marks(C(2, 1), K::Infection, 1),
                StepOf(Vitality4, "This one is left alone. Watch.")
                    .Goal(GoalKind::Corrupted)
                    .Marks(C(3, 1), K::Infection, 1, 2500),
                StepOf("It rotted into Corruption and spread. No clock now \u2014 a toll every beat. Cleanse "
                       "it.")
                    .Move(C(1, 0), C(1, 1))
                    .Answers(K::Corruption),
            },
    };

    // Defense starts at 9 and the woven line of three S has to pay the rest. The Brace step keeps
    // that session, since it spends the pool just lit. The Weaken marks lie outside row 1, where
    // the R line forms, so their answer comes from a distance.
    Lesson pools{
        .Id = "pools",
        .Title = "Pools",
        .Line = "Every stone pays. A full pool is a button.",
        .Steps =
            {
                StepOf(Guard3, "Every stone woven pays its pool. Weave Defense, and Guard fills.")
                    .Move(C(1, 0), C(1, 1))
                    .Lights(StoneType::Defense)
                    .Pool(StoneType::Defense, 9),
                StepOf("It lit: it can fire. Tap it. Brace arms a Block against the next Threat.")
                    .Uses(PoolAction::Brace),
                StepOf(Rune3, "Weaken hollows stones: they pay half. A Rune line wakes them, from anywhere.")
                    .Move(C(1, 0), C(1, 1))
                    .Answers(K::Weaken)
                    .Marks(C(4, 3), K::Weaken, 0)
                    .Marks(C(5, 4), K::Weaken, 0),
                StepOf(Base, "You are hurt, and Essence is full. Restore.")
                    .Uses(PoolAction::Restore)
                    .Pool(StoneType::Vitality, 12)
                    .Hurts(12),
            },
    };

    // The frozen stone at (2, 1) is already in place; the drag only fills the gap beside it at (1,
    // 1). Rune3Torn has its "." at (4, 3), the same cell the Void mark names, so board text and
    // mark must change together.
    Lesson locks{
        .Id = "locks",
        .Title = "Locks",
        .Line = "Ice and the tear: what the board itself can lose.",
        .Steps =
            {
                StepOf(
                    Rune3,
                    "Frozen: it cannot move, but it can be matched where it stands. A Rune line through it.")
                    .Move(C(1, 0), C(1, 1))
                    .Answers(K::Frozen)
                    .Marks(C(2, 1), K::Frozen, 1),
                StepOf(Rune3Torn, "A torn cell: nothing crosses it. A Rune line anywhere restores it.")
                    .Move(C(1, 0), C(1, 1))
                    .Answers(K::Void)
                    .Marks(C(4, 3), K::Void, 0),
            },
    };

    return {weaving, threats, pools, locks};
}

}  // namespace Ombrel::Core
