/*
 * Turns wall-clock seconds into scaled and unscaled frame time, and reads UTC ticks from the
 * injected clock or, without one, the system clock.
 */
#include "engine/runtime/time.h"

#include <algorithm>
#include <chrono>

namespace Ombrel::Engine {

std::int64_t Time::UtcNowTicks() const {
    if (_utcClock) return _utcClock();
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const auto hundredNs =
        std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>(sinceEpoch);
    return UnixEpochTicks + hundredNs.count();
}

void Time::Advance(double realSeconds) {
    // Without a capture step, a 2-second stall counts as 1/3 second and a negative reading as 0.
    _unscaledDelta = _captureStep > 0 ? _captureStep : std::clamp(realSeconds, 0.0, MaxDelta);
    _delta = _unscaledDelta * _scale;
    _unscaledTime += _unscaledDelta;
    _time += _delta;
    ++_frame;
}

}  // namespace Ombrel::Engine
