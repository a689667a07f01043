#pragma once

#include <cstdint>
#include <limits>

namespace Ombrel::Core {

// Board ticks are signed 32-bit milliseconds; the largest value means "never".
struct Ticks {
    static constexpr std::int32_t Never = std::numeric_limits<std::int32_t>::max();

    // tick + ms, held to the 32-bit range: a clock pushed past the end of time stays at "never"
    // instead of wrapping into the past (where it would fire at once).
    static constexpr std::int32_t Add(std::int32_t tick, std::int64_t ms) {
        const std::int64_t sum = static_cast<std::int64_t>(tick) + ms;
        if (sum > Never) return Never;
        if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
        return static_cast<std::int32_t>(sum);
    }
};

}  // namespace Ombrel::Core
