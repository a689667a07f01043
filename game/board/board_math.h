#pragma once
// Small maths the board's animations share.

#include <algorithm>

#include "engine/math/geometry.h"

namespace Ombrel::Game {

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

inline Engine::Vector3 Lerp(Engine::Vector3 from, Engine::Vector3 to, float k) { return from + (to - from) * k; }

}  // namespace Ombrel::Game
