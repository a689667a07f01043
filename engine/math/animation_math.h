// The small maths every animation shares: turns in radians, clamping, blending and easing curves.
// The blends of points and colours sit beside their types.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Ombrel::Engine {

// Half a turn and a whole turn in radians.
inline constexpr float Pi = std::numbers::pi_v<float>;
inline constexpr float Tau = 2 * Pi;
// A whole turn for phases kept in double, where float would lose the fraction of a long run.
inline constexpr double TauDouble = 2 * std::numbers::pi;

// A progress or alpha held to 0..1.
constexpr float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// The blend from `from` (k = 0) to `to` (k = 1); k is not clamped, so easings may overshoot.
constexpr float Lerp(float from, float to, float k) {
    return from + (to - from) * k;
}

// The smooth step from 0 to 1 as k goes from 0 to 1 (clamped): starts and ends at rest.
constexpr float SmoothStep(float k) {
    const float t = Clamp01(k);
    return t * t * (3 - 2 * t);
}

// The smooth step from 0 to 1 as v goes from edge0 to edge1.
constexpr float SmoothStep(float edge0, float edge1, float v) {
    return SmoothStep((v - edge0) / (edge1 - edge0));
}

// An ease out that overshoots by about 6 % near two thirds and settles at 1: a stone snapping home.
constexpr float EaseOutBack(float k) {
    const float m = k - 1;
    return 1 + 2.28f * m * m * m + 1.28f * m * m;
}

// Smoothstep with a slight bulge in the middle: a landing that settles rather than stops dead.
inline float EaseInOutBulge(float k) {
    return k * k * (3 - 2 * k) + 0.06f * std::sin(Pi * k);
}

}  // namespace Ombrel::Engine
