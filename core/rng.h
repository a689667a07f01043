#pragma once

#include <cstdint>

namespace Ombrel::Core {

// The independent random streams drawn from one run's seed.
enum class RngStream : std::int32_t { StartingBoard = 0, Refill = 1, Reshuffle = 2, BossPatterns = 3 };

// PCG32 (64-bit state, XSH-RR output). Each purpose of the rules draws from its own
// generator so that draws of one purpose never shift another's.
class Rng {
  public:
    // The generator's step multiplier.
    static constexpr std::uint64_t Multiplier = 6364136223846793005ULL;

    // A generator on one of its sequences.
    constexpr Rng(std::uint64_t seed, std::uint64_t sequence) : _state(0), _increment(sequence * 2 + 1) {
        _state = (_increment + seed) * Multiplier + _increment;
    }

    // The generator of one stream of a run.
    static constexpr Rng ForStream(std::uint64_t runSeed, RngStream stream) {
        auto extended =
            static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<std::int32_t>(stream)));
        return Rng(runSeed, Mix(0x9E3779B97F4A7C15ULL + extended));
    }

    // The SplitMix64 finalizer.
    static constexpr std::uint64_t Mix(std::uint64_t z) {
        z ^= z >> 30;
        z *= 0xBF58476D1CE4E5B9ULL;
        z ^= z >> 27;
        z *= 0x94D049BB133111EBULL;
        z ^= z >> 31;
        return z;
    }

    // The next 32 random bits.
    constexpr std::uint32_t NextUInt() {
        std::uint64_t old = _state;
        _state = old * Multiplier + _increment;
        auto x = static_cast<std::uint32_t>(((old >> 18) ^ old) >> 27);
        auto r = static_cast<std::uint32_t>(old >> 59);
        // Masking keeps a rotation by 0 defined.
        return (x >> r) | (x << ((32u - r) & 31u));
    }

    // An unbiased integer in [0, bound); rejected draws are consumed. Throws for bound <= 0.
    std::int32_t NextInt(std::int32_t bound);

    // The generator's state, to compare two generators.
    constexpr std::uint64_t State() const { return _state; }
    constexpr std::uint64_t Increment() const { return _increment; }

  private:
    std::uint64_t _state;
    std::uint64_t _increment;
};

}  // namespace Ombrel::Core
