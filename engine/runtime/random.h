#pragma once
// Randomness for cosmetic effects only (shake, wander, sparks, idle variations); the rules draw from
// their own seeded streams. Seed it to make a test repeatable.

#include <cstdint>

#include "engine/math/geometry.h"

namespace Ombrel::Engine {

// Cosmetic random numbers (shake, sparks, idle variations), seedable in tests; never the rules'.
class Random {
  public:
    // Seeded from the system's entropy source.
    Random();
    explicit Random(std::uint64_t seed) { Seed(seed); }
    void Seed(std::uint64_t seed);

    // Uniform in [0, 1).
    float Value();
    // Uniform in [min, max); min when the range is empty.
    float Range(float min, float max);
    // Uniform integer in [min, max); min when the range is empty.
    int Range(int min, int max);
    // Uniform in the unit disc.
    Vector2 InsideUnitCircle();

  private:
    std::uint64_t Next();
    std::uint64_t _state[4] = {};
};

// Smooth gradient noise in about [0, 1], 0.5 on every integer lattice point; the same everywhere
// and every run, so callers pick their own offsets to get different streams.
float PerlinNoise(float x, float y);

}  // namespace Ombrel::Engine
