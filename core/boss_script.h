#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/affliction.h"
#include "core/stone_type.h"

namespace Ombrel::Core {

// One scripted action of a boss, with the line it speaks before it lands.
struct BossStep {
    std::int32_t DelayMs = 0;  // after the previous step (the first: after the fight begins)
    std::string Tell;          // empty for no line
    AfflictionKind Kind = AfflictionKind::None;  // None is a rest
    std::int32_t Level = 1;
    std::int32_t Count = 1;
    std::int32_t CountdownMs = 6000;      // the affliction's clock or the drain's time
    StoneType Pool = StoneType::Defense;  // the pool a Drain step drains

    // Places nothing: the director shows no attack for it.
    bool IsRest() const { return Kind == AfflictionKind::None || Count <= 0; }
};

// A boss: its health figures, the limits on what it may put on the board, and its looping script.
// Built anew on every request, so each encounter owns its script.
struct BossScript {
    static constexpr std::int32_t Stages = 5;

    // The boss's name, its health per wave and the player's health in this fight.
    std::string Name = "The Form";
    std::int32_t MaxHp = 60;  // per wave for an endless boss
    std::int32_t PlayerMaxHp = 30;
    std::int32_t MinCountdownMs = 0;
    std::int32_t RestMs = 8000;  // after the last step, before the script starts again
    std::int32_t TellLeadMs = 900;
    std::int32_t InfectionMs = 10000;  // the clock of infection spread from a corrupted stone
    std::int32_t SpreadStrength = 1;
    std::int32_t MaxRot = 6;
    std::int32_t CorruptionDamage = 1;
    std::int32_t CorruptionTickMs = 1500;
    std::int32_t InfectedForgeMs = 6000;
    std::int32_t BlightStones = 5;
    std::int32_t MaxHollowedEssences = 3;
    std::int32_t MaxFrozen = 2;
    std::int32_t MaxVoids = 2;
    std::int32_t MaxLevel = 3;
    bool EscalatesEachLoop = false;
    bool Endless = false;
    bool Scored = false;
    std::vector<BossStep> Steps;

    // The boss of a stage: below 2 the first, 5 and above the last.
    static BossScript Stage(std::int32_t stage);
    static BossScript TheReader();
    static BossScript TheDrainer();
    static BossScript TheCorrupted();
    static BossScript TheWarden();
    static BossScript TheTrueForm();
    // The lessons' practice boss: no script, so it never acts; only the board's own clocks run.
    static BossScript TheLoom();
};

}  // namespace Ombrel::Core
