#pragma once

#include <cstdint>
#include <string_view>

#include "core/stone_type.h"

namespace Ombrel::Core {

// What a boss can put on a cell, or on a pool for a drain.
enum class AfflictionKind : std::uint8_t {
    None = 0,
    Threat = 1,
    ArcaneThreat = 2,
    Infection = 3,
    Corruption = 4,
    Weaken = 5,
    Frozen = 6,
    Void = 7,
    Drain = 8,  // aimed at a pool; never stands on a cell
};

// The kind's name as the code spells it ("ArcaneThreat"), for logs and labels; empty for a value no kind has.
constexpr std::string_view KindName(AfflictionKind kind) {
    switch (kind) {
        case AfflictionKind::None:
            return "None";
        case AfflictionKind::Threat:
            return "Threat";
        case AfflictionKind::ArcaneThreat:
            return "ArcaneThreat";
        case AfflictionKind::Infection:
            return "Infection";
        case AfflictionKind::Corruption:
            return "Corruption";
        case AfflictionKind::Weaken:
            return "Weaken";
        case AfflictionKind::Frozen:
            return "Frozen";
        case AfflictionKind::Void:
            return "Void";
        case AfflictionKind::Drain:
            return "Drain";
    }
    return {};
}

// What the boss put on a cell. An immutable value: changes make new values.
struct Affliction {
    AfflictionKind Kind = AfflictionKind::None;
    std::int32_t Level = 0;
    std::int32_t DeadlineTick = 0;
    std::int32_t StartTick = 0;

    constexpr Affliction() = default;
    // An affliction placed with a clock that runs out at deadlineTick (0 for none).
    constexpr Affliction(AfflictionKind kind, std::int32_t level, std::int32_t deadlineTick)
        : Kind(kind), Level(level), DeadlineTick(deadlineTick) {}
    constexpr Affliction(AfflictionKind kind, std::int32_t level, std::int32_t deadlineTick,
                         std::int32_t startTick)
        : Kind(kind), Level(level), DeadlineTick(deadlineTick), StartTick(startTick) {}

    // The same affliction with its clock moved, as a hold or a delay does.
    constexpr Affliction Until(std::int32_t deadlineTick) const {
        return Affliction(Kind, Level, deadlineTick, StartTick);
    }

    constexpr bool operator==(const Affliction&) const = default;

    // Whether anything is there at all.
    constexpr bool Exists() const { return Kind != AfflictionKind::None; }
    // The pattern size that answers it directly.
    constexpr std::int32_t RequiredSize() const { return Level + 2; }
    // The stone type whose patterns answer it from anywhere on the board.
    constexpr StoneType AnsweredBy() const {
        switch (Kind) {
            case AfflictionKind::ArcaneThreat:
                return StoneType::Arcane;
            case AfflictionKind::Infection:
            case AfflictionKind::Corruption:
                return StoneType::Vitality;
            case AfflictionKind::Weaken:
            case AfflictionKind::Void:
                return StoneType::Rune;
            default:
                return StoneType::Defense;
        }
    }
    constexpr bool IsAcute() const {
        return Kind == AfflictionKind::Threat || Kind == AfflictionKind::ArcaneThreat;
    }
    constexpr bool IsRot() const {
        return Kind == AfflictionKind::Infection || Kind == AfflictionKind::Corruption;
    }
    constexpr bool IsHollow() const { return Kind == AfflictionKind::Weaken; }
    constexpr bool HasClock() const { return IsAcute() || Kind == AfflictionKind::Infection; }
    constexpr bool DelayedByReweave() const { return HasClock(); }
    constexpr bool ReachableRemotely() const { return Kind != AfflictionKind::Frozen; }
    constexpr bool IsFrozen() const { return Kind == AfflictionKind::Frozen; }

    // No affliction, and the hollow mark that weaken leaves on a stone.
    static const Affliction None;
    static const Affliction Hollow;
};

// The two fixed afflictions every cell compares against.
inline constexpr Affliction Affliction::None{AfflictionKind::None, 0, 0, 0};
inline constexpr Affliction Affliction::Hollow{AfflictionKind::Weaken, 0, 0, 0};

}  // namespace Ombrel::Core
