/*
 * Produces seeded random numbers and a fixed noise field. Seed expands one number into the four
 * state words, Next advances them, and the public draws are all shaped from its output, so equal
 * seeds and equal calls give equal results. PerlinNoise uses none of that state: it reads a table
 * built on first use.
 */
#include "engine/runtime/random.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

#include "engine/math/animation_math.h"

namespace Ombrel::Engine {
namespace {

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// k must stay within 1 to 63, since a shift by 64 is undefined.
std::uint64_t Rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

// The lattice permutation, doubled so corner lookups need no wrap; shuffled once from a fixed seed.
std::array<std::uint8_t, 512> MakePermutation() {
    std::array<std::uint8_t, 256> p{};
    for (int i = 0; i < 256; ++i) p[i] = static_cast<std::uint8_t>(i);
    std::uint64_t seed = 0x0B5E55EDull;
    // Fisher-Yates: j is drawn from 0 to i inclusive, so an entry may stay in place.
    for (int i = 255; i > 0; --i) {
        const auto j = static_cast<int>(SplitMix(seed) % static_cast<std::uint64_t>(i + 1));
        std::swap(p[i], p[j]);
    }
    std::array<std::uint8_t, 512> doubled{};
    for (int i = 0; i < 512; ++i) doubled[i] = p[i & 255];
    return doubled;
}

const std::array<std::uint8_t, 512>& Permutation() {
    static const std::array<std::uint8_t, 512> table = MakePermutation();
    return table;
}

float Mix(float a, float b, float t) {
    return a + (b - a) * t;
}

// Maps 0 to 0, 0.5 to 0.5 and 1 to 1 with zero slope at both ends, so neighbouring cells join
// without a crease.
float Fade(float t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

// Dot product of the offset with one of eight gradient directions.
float Gradient(int hash, float x, float y) {
    switch (hash & 7) {
        case 0:
            return x + y;
        case 1:
            return -x + y;
        case 2:
            return x - y;
        case 3:
            return -x - y;
        case 4:
            return x;
        case 5:
            return -x;
        case 6:
            return y;
        default:
            return -y;
    }
}

}  // namespace

Random::Random() {
    std::random_device device;
    Seed((static_cast<std::uint64_t>(device()) << 32) ^ device());
}

void Random::Seed(std::uint64_t seed) {
    // SplitMix advances the local seed, so the four words differ and cannot all be zero, a state
    // Next would never leave.
    for (auto& word : _state) word = SplitMix(seed);
}

std::uint64_t Random::Next() {
    // xoshiro256**: fast, small and good enough for anything cosmetic.
    const std::uint64_t result = Rotl(_state[1] * 5, 7) * 9;
    // Must be taken before _state[1] changes below.
    const std::uint64_t t = _state[1] << 17;
    _state[2] ^= _state[0];
    _state[3] ^= _state[1];
    _state[1] ^= _state[2];
    _state[0] ^= _state[3];
    _state[2] ^= t;
    _state[3] = Rotl(_state[3], 45);
    return result;
}

float Random::Value() {
    // The top 24 bits fill a float's mantissa exactly, so 1 is never reached.
    return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f);
}

float Random::Range(float min, float max) {
    // Written negated so that a NaN bound also returns min.
    if (!(max > min)) return min;
    const float v = min + (max - min) * Value();
    // Rounding can lift v to max, which the range excludes.
    return v < max ? v : min;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // 64-bit arithmetic keeps the widest int range from overflowing. Range(-2, 3) has span 5 and
    // yields -2 to 2.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(Next() % span));
}

Vector2 Random::InsideUnitCircle() {
    const float angle = Range(0.0f, Tau);
    // The square root evens out the density by area: a Value of 0.25 gives radius 0.5, which
    // encloses a quarter of the disc.
    const float radius = std::sqrt(Value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

float PerlinNoise(float x, float y) {
    const auto& p = Permutation();
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    // Wraps negatives too: x = -0.25 has floor -1, cell 255 and dx 0.75. The pattern repeats every
    // 256 units.
    const int xi = static_cast<int>(static_cast<std::int64_t>(fx) & 255);
    const int yi = static_cast<int>(static_cast<std::int64_t>(fy) & 255);
    const float dx = x - fx;
    const float dy = y - fy;
    const float u = Fade(dx);
    const float v = Fade(dy);
    const int aa = p[p[xi] + yi];
    // The largest index is 255 + 255 + 1 = 511, the table's last entry.
    const int ab = p[p[xi] + yi + 1];
    const int ba = p[p[xi + 1] + yi];
    const int bb = p[p[xi + 1] + yi + 1];
    const float bottom = Mix(Gradient(aa, dx, dy), Gradient(ba, dx - 1, dy), u);
    const float top = Mix(Gradient(ab, dx, dy - 1), Gradient(bb, dx - 1, dy - 1), u);
    // The raw value lies within about ±1; centre it on 0.5.
    return std::clamp(0.5f + 0.5f * Mix(bottom, top, v), 0.0f, 1.0f);
}

}  // namespace Ombrel::Engine
