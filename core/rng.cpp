/*
 * Bounds the generator's raw output by rejection.
 */
#include "core/rng.h"

#include "core/errors.h"

namespace Ombrel::Core {

std::int32_t Rng::NextInt(std::int32_t bound) {
    if (bound <= 0) throw ArgumentOutOfRangeError("bound");
    auto b = static_cast<std::uint32_t>(bound);
    // 2^32 mod b; for b = 5 it is 1, so only 0 is redrawn.
    std::uint32_t threshold = (0u - b) % b;
    for (;;) {
        std::uint32_t value = NextUInt();
        if (value >= threshold) return static_cast<std::int32_t>(value % b);
    }
}

}  // namespace Ombrel::Core
