#pragma once

#include <cstdint>

namespace Ombrel::Core {

// The one percentage rounding of the rules: half rounds up, toward plus infinity.
struct Pct {
    static constexpr std::int32_t Round(std::int32_t value, std::int32_t pct) {
        std::int64_t n = static_cast<std::int64_t>(value) * pct + 50;
        // C++ division truncates toward zero; the rules floor.
        std::int64_t q = n / 100;
        if (n % 100 != 0 && n < 0) --q;
        return static_cast<std::int32_t>(q);
    }
};

}  // namespace Ombrel::Core
