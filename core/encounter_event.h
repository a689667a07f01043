#pragma once

#include <cstdint>
#include <string>

#include "core/affliction.h"
#include "core/coord.h"
#include "core/stone_type.h"

namespace Ombrel::Core {

// What happened in the fight.
enum class EncounterEventKind : std::int32_t {
    Tell = 0,       // a step's line; also a loop of an escalating script and a broken wave
    Placed = 1,     // an affliction on a cell, or a drain on a pool
    Detonated = 2,  // a threat's clock ran out
    BossDown = 3,
    PlayerDown = 4,
    Blocked = 5,       // an armed block stopped a threat as it was placed
    Escalated = 6,     // an infected cell turned corrupt (not the boss's own escalation)
    Rotted = 7,        // corruption dealt its periodic damage
    WaveBroken = 8,    // the endless boss's health ran out
    Drained = 9,       // a drain landed
    DrainLifted = 10,  // a drain ended without landing
};

// One thing the fight did; the emitter fills Kind, Tick and the fields its kind uses.
struct EncounterEvent {
    EncounterEventKind Kind = EncounterEventKind::Tell;
    std::int32_t Tick = 0;
    std::string Text;
    Coord At;
    AfflictionKind Affliction = AfflictionKind::None;
    std::int32_t Level = 0;
    std::int32_t Damage = 0;
    StoneType Pool = StoneType::Attack;

    bool operator==(const EncounterEvent&) const = default;
};

}  // namespace Ombrel::Core
