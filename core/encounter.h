#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/affliction.h"
#include "core/board.h"
#include "core/boss_script.h"
#include "core/coord.h"
#include "core/encounter_event.h"
#include "core/payout_totals.h"
#include "core/rng.h"
#include "core/ruleset.h"
#include "core/stone_type.h"

namespace Ombrel::Core {

// One live boss fight: both sides' health, the boss's script on the board tick, the afflictions it
// puts on the board and the drain it puts on a pool, its escalation, and the events it reports.
//
// Time is exact: Advance handles everything that falls due in its span at its own due tick, in
// time order, so advancing in one call or in many gives the same state and the same events. What
// changes the fight from outside (a hit, a resolved weave, a thaw) is taken to happen at the tick
// the encounter was last advanced to; callers advance to a tick before they change anything there.
class Encounter {
  public:
    // The line the boss speaks each time its escalation rises.
    static constexpr const char* TightensText = "The Weave tightens \u2014 it has learned you.";

    // A fight against the script's boss from startTick, drawing on the seed's boss stream; the ruleset's
    // skills (blocks, wards, breaks) default to none.
    Encounter(BossScript script, std::uint64_t seed, std::int32_t startTick, const Ruleset* rules = nullptr);

    // The boss's own script, owned by this fight.
    BossScript Script;

    // The fight's state, read by the session, the views and the tests.
    std::int32_t BossHp() const { return _bossHp; }
    std::int32_t PlayerHp() const { return _playerHp; }
    std::int32_t StepIndex() const { return _stepIndex; }
    std::int32_t StepsLanded() const { return _stepsLanded; }
    std::int32_t Blocks() const { return _blocks; }
    std::int32_t SpikedBlocks() const { return _spikedBlocks; }
    std::int32_t Wards() const { return _wards; }
    std::int32_t VulnerableUntilTick() const { return _vulnerableUntilTick; }
    const Ruleset& Rules() const { return _rules; }
    std::int32_t NextStepTick() const { return _nextStepTick; }
    std::int32_t NextRotTick() const { return _nextRotTick; }
    bool Draining() const { return _draining; }
    StoneType DrainPool() const { return _drainPool; }
    std::int32_t DrainStartTick() const { return _drainStartTick; }
    std::int32_t DrainDeadlineTick() const { return _drainDeadlineTick; }
    std::int32_t Escalation() const { return _escalation; }
    std::int32_t Waves() const { return _waves; }
    // The tick the fight has been advanced to.
    std::int32_t Clock() const { return _clock; }

    // Both sides' full health, and who has fallen.
    std::int32_t BossMaxHp() const { return Script.MaxHp; }
    std::int32_t PlayerMaxHp() const { return Script.PlayerMaxHp; }
    bool BossDown() const { return _bossHp <= 0; }
    bool PlayerDown() const { return _playerHp <= 0; }
    bool Over() const { return BossDown() || PlayerDown(); }

    // The first step's delay; "never" for a script without steps.
    std::int32_t FirstDelay() const;

    // Runs the fight to tick. bound holds the open weave's bound cells; totals is a copy of the
    // pools (a drain reads it and the caller takes what a Drained event reports).
    void Advance(std::int32_t tick, Board& board, std::vector<EncounterEvent>* into,
                 std::span<const Coord> bound, PayoutTotals totals);
    // The same with every pool empty: a running drain is lifted at once.
    void Advance(std::int32_t tick, Board& board, std::vector<EncounterEvent>* into,
                 std::span<const Coord> bound);
    // The earliest tick after Clock() at which Advance has something to do on this board (a tell,
    // a step, a drain, a clock on a cell, a corruption beat); "never" when nothing is scheduled.
    // A caller that must act between the encounter's moments (a weave deadline) advances to each.
    std::int32_t NextDueTick(const Board& board) const;

    // Escalation: gaps shrink by 0.85, clocks by 0.92 and damage grows by 1.15 per level above 1,
    // rounded half to even; more stones and levels come every two and three levels.
    double Turned(double perLevel) const;
    std::int32_t Gap(std::int32_t ms) const;
    std::int32_t Countdown(std::int32_t ms) const;
    std::int32_t Damage(std::int32_t d) const;
    std::int32_t Stones(std::int32_t count) const;
    std::int32_t Level(std::int32_t level) const;
    // A threat's base damage: 3 per level, plus 1.
    static std::int32_t DamageFor(std::int32_t level);

    // Whether a cell may receive a new affliction of this kind.
    static bool CanCarry(const Cell& cell, AfflictionKind kind, std::span<const Coord> bound, Coord at);
    static std::int32_t Count(const Board& board, AfflictionKind kind);
    static std::int32_t CorruptedOn(const Board& board);
    static std::int32_t RotOn(const Board& board);
    static std::vector<StoneType> HollowedEssences(const Board& board);

    // Damage, healing and the player's tools. After the fight is over they do nothing, except
    // ArmBlocks, ArmWard and InfectForged. A null into makes the change silently.
    void HitBoss(std::int32_t damage, std::int32_t tick, std::vector<EncounterEvent>* into);
    void HitPlayer(std::int32_t damage, std::int32_t tick, std::vector<EncounterEvent>* into);
    std::int32_t Heal(std::int32_t amount);
    // Never fells the player: leaves at least 1 health.
    std::int32_t Bleed(std::int32_t amount);
    void ArmBlocks(std::int32_t count, bool spiked);
    void ArmWard();
    // The boss shows the tell of a step that will place something.
    bool Telegraphing(std::int32_t tick) const;
    // Breaks the tell: the step moves back and the boss is vulnerable until then.
    bool Break(std::int32_t tick);
    void Shock(std::int32_t ms);
    // Holds every clock on the board, the corruption beat and a drain; not the next step.
    void Hold(std::int32_t ms, Board* board);
    // Moves the next step back and holds every clock.
    void Delay(std::int32_t ms, Board* board);
    // Gives a tell still to come its full lead again after board time stood still.
    void Thaw(std::int32_t tick);
    void LiftDrain(std::int32_t tick, StoneType pool, std::vector<EncounterEvent>* into);
    // A special forged from rotten stones carries an infection of its own.
    void InfectForged(Board* board, Coord at, std::int32_t level, std::int32_t tick);

  private:
    struct AdvanceScope;

    // The moment `at` of one Advance: the drain, the clocks on the board, the tell, then every step that
    // lands. False when the advance must end here.
    bool SettleMoment(std::int32_t at, AdvanceScope& scope);

    // The drain: lifted when its pool runs dry, taken whole when its deadline comes.
    void SettleDrain(std::int32_t at, AdvanceScope& scope);
    // The clocks on the board, in the fight's order: threats, then infection, then the corruption beat.
    void ExpireClocks(std::int32_t at, AdvanceScope& scope);
    // Threats whose clocks ran out go off and hurt the player.
    void DetonateThreats(std::int32_t at, AdvanceScope& scope);
    // Infection whose clock ran out turns corrupt and spreads.
    void TurnInfections(std::int32_t at, AdvanceScope& scope);
    // New infection from a cell that turned, to its neighbours first, up to the rot cap.
    void SpreadInfection(Coord from, std::int32_t level, std::int32_t at, AdvanceScope& scope);
    // Corruption wears the player down once per beat while any lies on the board.
    void BeatCorruption(std::int32_t at, AdvanceScope& scope);

    // A landing step's afflictions, put on the stones that may carry them.
    void PlaceStep(const BossStep& step, std::int32_t at, AdvanceScope& scope);
    // A weaken step's hollow stones: random ones, or whole stone types.
    void HollowStones(const BossStep& step, std::int32_t at, AdvanceScope& scope);
    // The clock a step's afflictions start with, escalated and never below the script's floor.
    std::int32_t StepCountdown(const BossStep& step) const;

    std::int32_t Scaled(double perLevel, std::int32_t value) const;
    // When the current step's tell is spoken.
    std::int32_t TellTick() const;
    // The earliest tick after `after` at which something is scheduled.
    std::int32_t Earliest(const Board& board, std::int64_t after) const;

    std::int32_t _bossHp;
    std::int32_t _playerHp;
    std::int32_t _stepIndex = 0;
    std::int32_t _stepsLanded = 0;
    std::int32_t _blocks = 0;
    std::int32_t _spikedBlocks = 0;
    std::int32_t _wards = 0;
    std::int32_t _vulnerableUntilTick = 0;
    Ruleset _rules;
    std::int32_t _nextStepTick;
    std::int32_t _nextRotTick;
    bool _draining = false;
    StoneType _drainPool = StoneType::Defense;
    std::int32_t _drainStartTick = 0;
    std::int32_t _drainDeadlineTick;
    std::int32_t _escalation = 1;
    Rng _rng;
    bool _tellSpoken = false;
    std::int32_t _waves = 0;
    std::int32_t _clock;
};

}  // namespace Ombrel::Core
