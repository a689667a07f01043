#pragma once

#include <cstdint>

#include "core/encounter.h"
#include "core/encounter_event.h"
#include "core/move_outcome.h"
#include "core/payout_totals.h"
#include "core/pool_outcome.h"
#include "core/progression/stat.h"
#include "core/run_score.h"

namespace Ombrel::Core {

// Counts what happens in the running run, in the career's statistics, from the records the
// rules hand back; the director takes the counts into the career after every resolution, pool
// use and stage end. Also decides whether a cleared stage was flawless.
class RunTally {
  public:
    // A statistic as the run has counted it so far.
    std::int32_t Of(Stat stat) const { return _values.Of(stat); }

    // A played resolution: weaves, patterns, specials, detonations and answers.
    void Note(const MoveOutcome& outcome);
    // A pool use; a charged use counts as its pool's plain action.
    void Note(const PoolOutcome& outcome);
    // A boss event; only a block counts.
    void Note(const EncounterEvent& event);
    // The run's score at its end.
    void Note(const RunScore& score);
    // The pools after a resolution, against one capacity for all five.
    void NotePools(const PayoutTotals& totals, std::int32_t capacity);
    // The encounter after the boss's events were drained: stage, waves, escalation, and the
    // player's health, remembered to tell a flawless stage.
    void NoteEncounter(const Encounter* encounter, std::int32_t stage);
    void BeginStage(const Encounter* encounter);
    // The stage's boss fell. Given the encounter, the player's health is looked at first: a boss
    // can fall in the same drain of events in which the player was hurt, before any NoteEncounter
    // of that drain.
    void NoteStageCleared(std::int32_t stage, const Encounter* encounter = nullptr);

    // Hands over every value of at least 1 and starts the counters afresh; bests stay and are
    // handed over again with each take.
    StatMap Take();

  private:
    void Add(Stat stat, std::int32_t by);
    void Best(Stat stat, std::int32_t value);
    void NoteAnswer(const AnswerEvent& answer);
    void LookAtHealth(const Encounter& encounter);

    StatMap _values;
    std::int32_t _playerHp = -1;
    bool _lostHealthThisStage = false;
};

}  // namespace Ombrel::Core
