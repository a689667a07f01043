// Where a landing step puts its afflictions: the stones that may carry them, the caps, blocked threats,
// torn cells and hollowed stones.
#include <algorithm>

#include "core/encounter.h"
#include "core/encounter_detail.h"
#include "core/pct.h"

namespace Ombrel::Core {

using namespace EncounterDetail;

// Turns a landing step into changes on the board or in the fight's own state. A drain sets only
// the fight's drain fields, a weaken step goes to HollowStones, and other kinds fall on randomly
// drawn carriers. Draws come from the fight's one random stream, so adding, dropping or reordering
// one changes every later pick. Stones that receive an affliction go through the scope's Put,
// which writes the cell and reports it together.
std::int32_t Encounter::StepCountdown(const BossStep& step) const {
    return Countdown(std::max(step.CountdownMs, Script.MinCountdownMs));
}

void Encounter::PlaceStep(const BossStep& step, std::int32_t at, AdvanceScope& scope) {
    if (step.Kind == K::Drain) {
        // The fight holds a single drain, so a new one replaces the pool and deadline of one still
        // running.
        _draining = true;
        _drainPool = step.Pool;
        _drainStartTick = at;
        _drainDeadlineTick = Ticks::Add(at, StepCountdown(step));
        EncounterEvent event = Event(EncounterEventKind::Placed, at);
        event.Affliction = K::Drain;
        event.Level = Level(step.Level);
        event.Pool = step.Pool;
        Emit(scope.Into, std::move(event));
        return;
    }
    if (step.Kind == K::Weaken) {
        HollowStones(step, at, scope);
        return;
    }
    std::vector<Coord> candidates = scope.Carriers(step.Kind);
    std::int64_t n = Stones(step.Count);
    const std::int32_t level = Level(step.Level);
    // Never negative: a cap of 4 with 6 present leaves room for 0.
    const auto room = [](std::int64_t max, std::int64_t present) {
        return std::max<std::int64_t>(0, max - present);
    };
    // Corruption counts against this cap too, since both are rot. The caps apply after escalation
    // has raised the count.
    if (step.Kind == K::Infection) n = std::min(n, room(Script.MaxRot, RotOn(scope.Board)));
    if (step.Kind == K::Frozen) n = std::min(n, room(Script.MaxFrozen, Count(scope.Board, K::Frozen)));
    if (step.Kind == K::Void) n = std::min(n, room(Script.MaxVoids, Count(scope.Board, K::Void)));

    // Each pick leaves the list, so no stone is hit twice, and the step ends early when carriers
    // run out.
    for (std::int64_t k = 0; k < n && !candidates.empty(); ++k) {
        const Coord c = TakeAt(candidates, _rng.NextInt(static_cast<std::int32_t>(candidates.size())));
        const Cell cell = scope.Board[c];
        // Blocks stop only plain threats; an arcane threat lands even while blocks are armed.
        if (step.Kind == K::Threat && _blocks >= 1) {
            // A blocked threat uses its placement and its draw and leaves the cell alone.
            --_blocks;
            const std::int32_t full = Damage(DamageFor(level));
            std::int32_t returned = 0;
            // A spiked charge takes precedence over riposte and returns the full damage. An
            // unescalated level 2 threat has 3 * 2 + 1 = 7, so a spiked block returns 7.
            if (_spikedBlocks >= 1) {
                --_spikedBlocks;
                returned = full;
            } else if (_rules.RipostePct >= 1) {
                returned = Pct::Round(full, _rules.RipostePct);
            }
            Emit(scope.Into, CellEvent(EncounterEventKind::Blocked, at, c, K::Threat, level, returned));
            if (returned > 0) HitBoss(returned, at, scope.Into);
            // The returned damage may fell the boss; the step's remaining placements are then
            // dropped.
            if (Over()) return;
        } else if (step.Kind == K::Void) {
            // The void keeps the stone's type and has level 0, while the event reports the step's
            // escalated level.
            scope.Put(c, Cell::Void(cell.Type).With(Affliction(K::Void, 0, at, at)), K::Void, level, at);
        } else {
            // Frost has no clock.
            const std::int32_t deadline = step.Kind == K::Frozen ? 0 : Ticks::Add(at, StepCountdown(step));
            scope.Put(c, cell.With(Affliction(step.Kind, level, deadline, at)), step.Kind, level, at);
        }
    }
}

// Weaken reads its raw level as a mode: 1 hollows random stones, 2 and up whole stone types.
void Encounter::HollowStones(const BossStep& step, std::int32_t at, AdvanceScope& scope) {
    std::vector<Coord> chosen;
    // Neither mode escalates: the raw level and the script's limits alone set how much is
    // hollowed.
    if (step.Level <= 1) {
        std::vector<Coord> candidates = scope.Carriers(K::Weaken);
        const std::int64_t k =
            std::min<std::int64_t>(Script.BlightStones, static_cast<std::int64_t>(candidates.size()));
        for (std::int64_t i = 0; i < k; ++i)
            chosen.push_back(TakeAt(candidates, _rng.NextInt(static_cast<std::int32_t>(candidates.size()))));
    } else {
        // Types already hollowed are not picked again, yet they use up the cap.
        const std::vector<StoneType> taken = HollowedEssences(scope.Board);
        std::vector<StoneType> open;
        for (StoneType type : StoneTypes::All)
            if (type != StoneType::Rune && std::find(taken.begin(), taken.end(), type) == taken.end())
                open.push_back(type);
        const std::int64_t room =
            std::max<std::int64_t>(0, static_cast<std::int64_t>(Script.MaxHollowedEssences) -
                                          static_cast<std::int64_t>(taken.size()));
        // At level 4 the step asks for 3 types; with a cap of 3 and one already taken, it gets 2.
        const std::int64_t k =
            std::min<std::int64_t>(static_cast<std::int64_t>(step.Level) - 1,
                                   std::min<std::int64_t>(room, static_cast<std::int64_t>(open.size())));
        std::vector<StoneType> picked;
        for (std::int64_t i = 0; i < k; ++i)
            picked.push_back(TakeAt(open, _rng.NextInt(static_cast<std::int32_t>(open.size()))));
        // Bound stones and others that cannot carry the affliction stay whole, even when their
        // type is picked.
        for (Coord c : scope.Carriers(K::Weaken))
            if (std::find(picked.begin(), picked.end(), scope.Board[c].Type) != picked.end())
                chosen.push_back(c);
    }
    for (Coord c : chosen) scope.Put(c, scope.Board[c].With(Affliction::Hollow), K::Weaken, step.Level, at);
}

}  // namespace Ombrel::Core
