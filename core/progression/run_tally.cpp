/*
 * Turns the records of a run into statistics held in one StatMap: events worth counting go through
 * Add, record values through Best. Health is tracked beside the map: BeginStage takes the first
 * reading, later looks compare against the last one, and a cleared stage counts as flawless only
 * if no look saw a drop. Take then copies out what has been gathered and zeroes the counters, so
 * each count is handed over once while bests stay as the mark to beat.
 */
#include "core/progression/run_tally.h"

namespace Ombrel::Core {

void RunTally::Add(Stat stat, std::int32_t by) {
    // AddTo creates the key even for a step of 0, so an empty detonation list would otherwise
    // claim a place in the map's first-set order.
    if (by > 0) _values.AddTo(stat, by);
}

void RunTally::Best(Stat stat, std::int32_t value) {
    _values.Raise(stat, value);
}

void RunTally::Note(const MoveOutcome& outcome) {
    if (!outcome.Resolution) return;
    const ResolutionResult& resolution = *outcome.Resolution;
    Add(Stat::Weaves, 1);
    // Totals already carries the weave's multiplier, unlike RawTotals, so the record is the scaled
    // damage.
    Best(Stat::MostDamageInOneWeave, resolution.Totals.Damage);
    Best(Stat::MostCascades, resolution.CascadeCount());
    for (const ResolutionStep& step : resolution.Steps) {
        for (const Pattern& pattern : step.Patterns)
            Best(Stat::LargestPattern, static_cast<std::int32_t>(pattern.Cells().size()));
        for (const ForgedSpecial& forged : step.Forged) {
            Add(Stat::SpecialsForged, 1);
            Best(Stat::HighestTier, forged.Tier);
        }
        Add(Stat::SpecialsDetonated, static_cast<std::int32_t>(step.Detonations.size()));
        for (const AnswerEvent& answer : step.Answers) NoteAnswer(answer);
    }
}

void RunTally::NoteAnswer(const AnswerEvent& answer) {
    // A pattern too small only broke or moved the affliction: that answered nothing.
    if (answer.Shortfall > 0 || answer.How == AnswerHow::BrokenEarly || answer.How == AnswerHow::Jumped)
        return;
    // Counted on top of the kind below: a remote answer to a Threat raises both RemoteAnswers and
    // ThreatsAnswered.
    if (answer.How == AnswerHow::Remote) Add(Stat::RemoteAnswers, 1);
    switch (answer.Kind) {
        case AfflictionKind::Threat:
            Add(Stat::ThreatsAnswered, 1);
            Best(Stat::HighestThreatAnswered, answer.Level);
            break;
        case AfflictionKind::ArcaneThreat:
            Add(Stat::ArcaneAnswered, 1);
            Best(Stat::HighestThreatAnswered, answer.Level);
            break;
        case AfflictionKind::Infection:
            Add(Stat::InfectionsCleansed, 1);
            break;
        case AfflictionKind::Corruption:
            Add(Stat::CorruptionsCleansed, 1);
            break;
        case AfflictionKind::Weaken:
            Add(Stat::HollowWoken, 1);
            break;
        case AfflictionKind::Frozen:
            Add(Stat::FrozenReleased, 1);
            break;
        case AfflictionKind::Void:
            Add(Stat::VoidsRestored, 1);
            break;
        default:
            break;
    }
}

void RunTally::Note(const PoolOutcome& outcome) {
    if (!outcome.Used) return;
    switch (outcome.Action) {
        case PoolAction::Finisher:
            Add(Stat::Finishers, 1);
            break;
        case PoolAction::Brace:
            Add(Stat::Braces, 1);
            break;
        case PoolAction::Restore:
            Add(Stat::Restores, 1);
            break;
        case PoolAction::ManaStorm:
            Add(Stat::ManaStorms, 1);
            break;
        case PoolAction::Reweave:
            Add(Stat::Reweaves, 1);
            break;
    }
}

void RunTally::Note(const EncounterEvent& event) {
    if (event.Kind == EncounterEventKind::Blocked) Add(Stat::Blocks, 1);
}

void RunTally::Note(const RunScore& score) {
    if (score.Scored) Best(Stat::BestScore, score.Damage);
}

void RunTally::NotePools(const PayoutTotals& totals, std::int32_t capacity) {
    for (StoneType type : StoneTypes::All) {
        if (totals.Pool(type) >= capacity) {
            // A best of 1 works as a yes/no mark. One full pool settles it, so the loop ends
            // there.
            Best(Stat::PoolAtBrim, 1);
            return;
        }
    }
}

void RunTally::LookAtHealth(const Encounter& encounter) {
    // A negative _playerHp means there is no earlier reading, so the first look only records. The
    // baseline moves with each look: 50, 60, 55 counts as a loss, although 55 is above the start.
    if (_playerHp >= 0 && encounter.PlayerHp() < _playerHp) _lostHealthThisStage = true;
    _playerHp = encounter.PlayerHp();
}

void RunTally::NoteEncounter(const Encounter* encounter, std::int32_t stage) {
    if (encounter == nullptr) return;
    Best(Stat::HighestStageReached, stage);
    Best(Stat::MostWaves, encounter->Waves());
    Best(Stat::HighestEscalation, encounter->Escalation());
    LookAtHealth(*encounter);
}

void RunTally::BeginStage(const Encounter* encounter) {
    _playerHp = encounter != nullptr ? encounter->PlayerHp() : -1;
    _lostHealthThisStage = false;
}

void RunTally::NoteStageCleared(std::int32_t stage, const Encounter* encounter) {
    // Must run before the flawless test below, because it may still set _lostHealthThisStage.
    if (encounter != nullptr) LookAtHealth(*encounter);
    Best(Stat::HighestStageCleared, stage);
    if (!_lostHealthThisStage) Add(Stat::FlawlessClears, 1);
}

StatMap RunTally::Take() {
    StatMap taken;
    for (const auto& [stat, value] : _values)
        if (value >= 1) taken.Set(stat, value);
    // Walks the copy, so just the counters handed over return to 0. Their keys stay in _values and
    // keep their order.
    for (const auto& [stat, value] : taken)
        if (!Stats::IsBest(stat)) _values.Set(stat, 0);
    return taken;
}

}  // namespace Ombrel::Core
