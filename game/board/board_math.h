/*
 * Clamps a value to the unit range and blends floats, vectors and colours linearly.
 */
#pragma once
// Small maths the board's and the HUD's animations share.

#include <algorithm>

#include "engine/math/color.h"
#include "engine/math/geometry.h"

namespace Ombrel::Game {

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// k isn't clamped, so values beyond 0 to 1 extrapolate: Lerp(2, 6, 1.5) gives 8.
inline float Lerp(float from, float to, float k) { return from + (to - from) * k; }
inline Engine::Vector3 Lerp(Engine::Vector3 from, Engine::Vector3 to, float k) { return from + (to - from) * k; }
inline Engine::Color Lerp(Engine::Color from, Engine::Color to, float k) {
    return {Lerp(from.r, to.r, k), Lerp(from.g, to.g, k), Lerp(from.b, to.b, k), Lerp(from.a, to.a, k)};
}

}  // namespace Ombrel::Game
