#pragma once

#include <cstdint>

namespace Ombrel::Core {

// The run's score: only the scored stage's damage counts, with its waves, escalation and time on the stage.
struct RunScore {
    bool Scored = false;
    std::int32_t Damage = 0;
    std::int32_t Waves = 0;
    std::int32_t Escalation = 0;
    std::int32_t SurvivedMs = 0;

    constexpr RunScore() = default;
    // A score from all of its parts.
    constexpr RunScore(bool scored, std::int32_t damage, std::int32_t waves, std::int32_t escalation,
                       std::int32_t survivedMs)
        : Scored(scored), Damage(damage), Waves(waves), Escalation(escalation), SurvivedMs(survivedMs) {}

    constexpr bool operator==(const RunScore&) const = default;

    // A run that scored nothing.
    static const RunScore None;
};

// The unscored run.
inline constexpr RunScore RunScore::None{};

}  // namespace Ombrel::Core
