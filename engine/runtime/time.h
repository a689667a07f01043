#pragma once
// Frame time. The world advances it once per frame; components read it. All values are seconds.

#include <cstdint>
#include <functional>

namespace Ombrel::Engine {

// The world's clocks: scaled and unscaled frame time, the time scale, the capture step and the UTC clock.
class Time {
  public:
    // 100-nanosecond ticks since 0001-01-01 00:00:00 UTC, the unit run ids and seeds are counted in.
    using UtcClock = std::function<std::int64_t()>;
    // Ticks between 0001-01-01 and the Unix epoch.
    static constexpr std::int64_t UnixEpochTicks = 621355968000000000;
    // A frame that took longer than this (a debugger stop, a suspended app) counts as this long, so
    // animations do not jump through their whole length at once.
    static constexpr double MaxDelta = 1.0 / 3.0;

    // Scaled by TimeScale.
    double DeltaTime() const { return _delta; }
    double UnscaledDeltaTime() const { return _unscaledDelta; }
    // Sum of the deltas of every frame so far, scaled and unscaled.
    double TimeSinceStart() const { return _time; }
    double UnscaledTimeSinceStart() const { return _unscaledTime; }
    // Frames begun so far; the first frame is 1.
    std::int64_t FrameCount() const { return _frame; }

    // How fast scaled time runs; never below 0.
    double TimeScale() const { return _scale; }
    void SetTimeScale(double scale) { _scale = scale < 0 ? 0 : scale; }

    // The fixed step used while frames are captured (headless runs, tests): when above 0 every frame
    // lasts exactly this long whatever the wall clock says; 0 means real time.
    double CaptureStep() const { return _captureStep; }
    void SetCaptureStep(double seconds) { _captureStep = seconds > 0 ? seconds : 0; }

    // The UTC clock in 100-ns ticks since 0001-01-01, injectable in tests.
    std::int64_t UtcNowTicks() const;
    // Tests inject a clock; an empty one restores the system clock.
    void SetUtcClock(UtcClock clock) { _utcClock = std::move(clock); }

    // Begins a frame that took realSeconds on the wall clock.
    void Advance(double realSeconds);

  private:
    double _delta = 0;
    double _unscaledDelta = 0;
    double _time = 0;
    double _unscaledTime = 0;
    double _scale = 1;
    double _captureStep = 0;
    std::int64_t _frame = 0;
    UtcClock _utcClock;
};

}  // namespace Ombrel::Engine
