#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/progression/stat.h"

namespace Ombrel::Core {

// A goal of the career: met once the career's value of its statistic reaches the threshold.
// The id is the key kept in "career.txt" and carried by the rewards screen's rows.
struct Challenge {
    std::string Id;
    std::string Title;
    std::int32_t Points = 0;
    Core::Stat Stat = Core::Stat::Weaves;
    std::int32_t Threshold = 0;

    // Whether a statistic's value completes the challenge.
    bool MetBy(std::int32_t value) const { return value >= Threshold; }
};

// The fixed table of challenges, in the order the screens list them.
struct Challenges {
    static const std::vector<Challenge>& All();
    // Exact, case-sensitive match of the id; none when no challenge has it.
    static const Challenge* Find(std::string_view id);
    static std::int32_t TotalPoints();
};

}  // namespace Ombrel::Core
