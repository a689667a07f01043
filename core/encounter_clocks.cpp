// The clocks the boss leaves running: threats that detonate, infection that turns corrupt and spreads,
// the corruption beat, and the drain on a pool.
#include <algorithm>
#include <cstdlib>

#include "core/encounter.h"
#include "core/encounter_detail.h"

namespace Ombrel::Core {

using namespace EncounterDetail;

// Settles one moment of the fight for the drain and for every clock on the board. Each due clock
// changes the board through the scope and reports its event before any damage is dealt, so a
// blow's cause precedes its effects in the list. Infection that turns becomes the corruption the
// beat then counts, which is why the order in ExpireClocks matters. The drain reads the scope's
// pools, and an empty pool lifts it even at the tick of its deadline.
void Encounter::SettleDrain(std::int32_t at, AdvanceScope& scope) {
    if (!_draining) return;
    const std::int32_t amount = scope.Totals.Pool(_drainPool);
    if (amount <= 0) {
        LiftDrain(at, _drainPool, scope.Into);
        return;
    }
    if (!Due(at, _drainDeadlineTick)) return;
    _draining = false;
    _drainDeadlineTick = Never;
    EncounterEvent event = Event(EncounterEventKind::Drained, at);
    event.Affliction = K::Drain;
    event.Damage = amount;
    event.Pool = _drainPool;
    Emit(scope.Into, std::move(event));
    // The caller takes the pool when the call returns; later moments of this call must
    // already see it taken, as they would had the caller advanced in smaller steps.
    scope.Totals.Spend(_drainPool, amount);
}

void Encounter::ExpireClocks(std::int32_t at, AdvanceScope& scope) {
    DetonateThreats(at, scope);
    // A detonation may have ended the fight; infection and the beat then stay as they were.
    if (Over()) return;
    TurnInfections(at, scope);
    BeatCorruption(at, scope);
}

void Encounter::DetonateThreats(std::int32_t at, AdvanceScope& scope) {
    for (Coord c : scope.Board.AllCoords()) {
        // A copy, because the event still needs the kind and level after the board's cell is
        // cleansed.
        const Cell cell = scope.Board[c];
        if (!cell.HasStone() || !cell.Affliction.IsAcute() || !Due(at, cell.Affliction.DeadlineTick))
            continue;
        const std::int32_t damage = Damage(DamageFor(cell.Affliction.Level));
        scope.Board[c] = cell.Cleansed();
        Emit(scope.Into, CellEvent(EncounterEventKind::Detonated, at, c, cell.Affliction.Kind,
                                   cell.Affliction.Level, damage));
        HitPlayer(damage, at, scope.Into);
        if (Over()) return;
    }
}

void Encounter::TurnInfections(std::int32_t at, AdvanceScope& scope) {
    // Collected before anything spreads, so infection placed during this pass cannot turn within
    // it.
    std::vector<Coord> turning;
    for (Coord c : scope.Board.AllCoords()) {
        const Cell& cell = scope.Board[c];
        if (cell.HasStone() && cell.Affliction.Kind == K::Infection && Due(at, cell.Affliction.DeadlineTick))
            turning.push_back(c);
    }
    for (Coord c : turning) {
        const std::int32_t level = scope.Board[c].Affliction.Level;
        // Corruption gets no deadline of its own; it hurts through the shared beat.
        scope.Board[c] = scope.Board[c].With(Affliction(K::Corruption, level, 0, 0));
        Emit(scope.Into, CellEvent(EncounterEventKind::Escalated, at, c, K::Corruption, level));
        SpreadInfection(c, level, at, scope);
    }
}

void Encounter::SpreadInfection(Coord from, std::int32_t level, std::int32_t at, AdvanceScope& scope) {
    // Negative when the board already holds more rot than the cap, and then nothing spreads. With
    // a cap of 6, 5 rotten stones and a strength of 2, one stone is infected.
    const std::int64_t room = static_cast<std::int64_t>(Script.MaxRot) - RotOn(scope.Board);
    const std::int64_t n = std::min<std::int64_t>(Script.SpreadStrength, room);
    if (n < 1) return;
    std::vector<Coord> near;
    std::vector<Coord> far;
    for (Coord c : scope.Carriers(K::Infection)) {
        const std::int64_t manhattan = std::abs(static_cast<std::int64_t>(c.X) - from.X) +
                                       std::abs(static_cast<std::int64_t>(c.Y) - from.Y);
        (manhattan == 1 ? near : far).push_back(c);
    }
    for (std::int64_t k = 0; k < n; ++k) {
        // Chosen anew each round: with one free neighbour and n = 3, the first goes there and two
        // go farther off.
        std::vector<Coord>& list = near.empty() ? far : near;
        if (list.empty()) return;
        const Coord c = TakeAt(list, _rng.NextInt(static_cast<std::int32_t>(list.size())));
        const Affliction infection(K::Infection, level, Ticks::Add(at, Script.InfectionMs), at);
        scope.Put(c, scope.Board[c].With(infection), K::Infection, level, at);
    }
}

void Encounter::BeatCorruption(std::int32_t at, AdvanceScope& scope) {
    // Clearing the beat makes later corruption wait a full beat again.
    if (CorruptedOn(scope.Board) == 0) {
        _nextRotTick = Never;
        return;
    }
    // A beat of 0 ms or less would deal its damage for ever in one moment.
    const std::int32_t beat = std::max(1, Script.CorruptionTickMs);
    if (_nextRotTick == Never) {
        _nextRotTick = Ticks::Add(at, beat);
        return;
    }
    // Counts on from the due tick, not from at, which keeps the rhythm: due at 6000 with a beat of
    // 1000, a call at 8000 deals three beats.
    while (Due(at, _nextRotTick)) {
        const std::int32_t corrupted = CorruptedOn(scope.Board);
        _nextRotTick = Ticks::Add(_nextRotTick, beat);
        const std::int32_t damage = Clamp32(static_cast<std::int64_t>(corrupted) * Script.CorruptionDamage);
        EncounterEvent event = Event(EncounterEventKind::Rotted, at);
        event.Affliction = K::Corruption;
        // Level carries the number of corrupted cells here.
        event.Level = corrupted;
        event.Damage = damage;
        Emit(scope.Into, std::move(event));
        HitPlayer(damage, at, scope.Into);
        if (Over()) return;
    }
}

}  // namespace Ombrel::Core
