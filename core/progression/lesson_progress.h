#pragma once

#include <cstdint>
#include <optional>

#include "core/board.h"
#include "core/board_session.h"
#include "core/coord.h"
#include "core/move_outcome.h"
#include "core/pool_outcome.h"
#include "core/progression/lesson.h"

namespace Ombrel::Core {

// Walks one lesson: starts a session for each step that brings its own board, places the step's
// marks, gates moves, and judges moves, pool uses and the board against the step's goal. It can
// go back to the last step that set its own board and replay the scripted moves up to a later one.
//
// Nothing of it is stored: a lesson always starts again from its first step. What lasts is only
// that the lessons were seen, kept by the game as a preference.
class LessonProgress {
  public:
    // The first step of a lesson.
    explicit LessonProgress(Core::Lesson lesson) : _lesson(std::move(lesson)) {}

    // The lesson played.
    const Core::Lesson& Lesson() const { return _lesson; }
    // The current step, from 0.
    std::int32_t Index() const { return _index; }
    bool Done() const;
    // The current step; null when done.
    const LessonStep* Step() const;
    // Where a repeat starts: the last step at or before the current one that brings its own board
    // (the first step always counts); the index itself when done.
    std::int32_t Anchor() const;

    // A fresh session on the current step's board with the lessons' ruleset, seed and practice
    // boss begun at tick; none when done or when the step keeps the board.
    std::optional<BoardSession> Begin(std::int32_t tick, std::uint64_t seed) const;
    // Puts the current step's marks on the board (each reported as a Placed boss event), sets its
    // pools and deals its hurt. Marks are written as the lesson has them, without the boss's own
    // placement rules. Nothing when done.
    void Place(BoardSession& session, std::int32_t tick) const;

    // Only the current step's scripted move, either way round; nothing when done.
    bool Allows(Coord a, Coord b) const;
    // Whether the current step's goal is met by a played move (or a weave the clock closed).
    bool Note(const MoveOutcome& outcome, const BoardSession& session) const;
    // Whether the current step's goal is met by a pool use.
    bool Note(const PoolOutcome& outcome) const;
    // Whether the current step's goal is met by the board as it stands.
    bool NoteBoard(const Core::Board& board) const;

    // Moves on to the next step.
    void Advance();
    // Goes back to the anchor; returns the index it left.
    std::int32_t Rewind();
    // Replays the scripted steps from the current one towards target at one tick, placing each
    // step's marks and submitting its move; stops at target, at a step without a move, or at a move
    // that does not meet its goal. Returns the index reached.
    std::int32_t Restore(BoardSession& session, std::int32_t tick, std::int32_t target);

  private:
    std::int32_t StepCount() const { return static_cast<std::int32_t>(_lesson.Steps.size()); }

    Core::Lesson _lesson;
    std::int32_t _index = 0;
};

}  // namespace Ombrel::Core
