/*
 * Pins the random number generator to exact values and checks percentage rounding at its edges.
 * ForStream mixes a stream number into the generator's increment, NextUInt advances the state, and
 * NextInt reduces raw draws to a range, drawing again when one would bias the result. Some tests
 * compare State() with a twin or a snapshot to see whether draws were used.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/errors.h"
#include "core/pct.h"
#include "core/rng.h"

namespace Ombrel::Core {
namespace {

TEST(RngTest, CheckValues) {
    Rng rng(42, 54);
    // The PCG32 reference demo gives the same values for seed 42 and sequence 54.
    const std::uint32_t expected[] = {0xA15C02B7, 0x7B47F409, 0xBA1D3330, 0x83D2F293, 0xBFA4784B, 0xCBED606E};
    for (std::uint32_t value : expected) EXPECT_EQ(rng.NextUInt(), value);
    EXPECT_EQ(Rng::ForStream(0, RngStream::StartingBoard).Increment(), 0xC4415072F63B9B5FULL);
}

TEST(RngTest, NextIntOfStreamOne) {
    Rng rng = Rng::ForStream(0, RngStream::Refill);
    std::vector<int> draws;
    for (int i = 0; i < 10; ++i) draws.push_back(rng.NextInt(5));
    EXPECT_EQ(draws, (std::vector<int>{3, 4, 2, 1, 0, 3, 1, 4, 4, 0}));
}

// Reference PCG32 with the rotation written out branch by branch, to pin outputs whose rotation is 0.
std::uint32_t Reference(std::uint64_t& state, std::uint64_t inc) {
    std::uint64_t old = state;
    state = old * Rng::Multiplier + inc;
    auto x = static_cast<std::uint32_t>(((old >> 18) ^ old) >> 27);
    unsigned r = static_cast<unsigned>(old >> 59);
    // The rotation is the top five bits of the old state, 0 to 31. At 0 the general form would
    // shift a 32-bit value by 32, which is undefined in C++.
    return r == 0 ? x : (x >> r) | (x << (32 - r));
}

TEST(RngTest, MatchesReferenceIncludingZeroRotations) {
    for (RngStream stream :
         {RngStream::StartingBoard, RngStream::Refill, RngStream::Reshuffle, RngStream::BossPatterns}) {
        Rng rng = Rng::ForStream(0xDEADBEEFULL, stream);
        std::uint64_t state = rng.State();
        int zeroRotations = 0;
        for (int i = 0; i < 20000; ++i) {
            // Read the rotation before Reference advances state. About one in 32 is 0, roughly 625
            // of 20000.
            if ((state >> 59) == 0) ++zeroRotations;
            ASSERT_EQ(rng.NextUInt(), Reference(state, rng.Increment()));
        }
        EXPECT_GT(zeroRotations, 0);
    }
}

TEST(RngTest, StreamsAreIndependentAndRepeatable) {
    Rng a = Rng::ForStream(7, RngStream::Reshuffle);
    Rng b = Rng::ForStream(7, RngStream::Reshuffle);
    Rng c = Rng::ForStream(7, RngStream::BossPatterns);
    bool differs = false;
    for (int i = 0; i < 8; ++i) {
        std::uint32_t va = a.NextUInt();
        EXPECT_EQ(va, b.NextUInt());
        differs |= va != c.NextUInt();
    }
    EXPECT_TRUE(differs);
    // A negative stream number is sign-extended before it is mixed.
    EXPECT_EQ(Rng::ForStream(1, static_cast<RngStream>(-1)).Increment(),
              Rng(1, Rng::Mix(0x9E3779B97F4A7C15ULL - 1)).Increment());
}

TEST(RngTest, NextIntRejectsBelowThreshold) {
    // A plain modulo would keep the first raw draw; the rejection rule skips it and takes the next.
    const std::int32_t bound = (1 << 30) + 1;  // rejects about a quarter of raw draws
    // This is 2^32 mod bound: 4294967296 - 3 * 1073741825 = 1073741821. The raw values from there
    // up number exactly 3 * bound, so each remainder is equally likely.
    const std::uint32_t threshold =
        (0u - static_cast<std::uint32_t>(bound)) % static_cast<std::uint32_t>(bound);
    for (std::uint64_t seed = 0;; ++seed) {
        Rng probe(seed, 3);
        std::uint32_t first = probe.NextUInt();
        if (first >= threshold) continue;
        Rng rng(seed, 3);
        Rng raw(seed, 3);
        raw.NextUInt();
        std::uint32_t second = raw.NextUInt();
        // A second low draw would send NextInt on to a third and spoil the expected value.
        ASSERT_GE(second, threshold);
        EXPECT_EQ(rng.NextInt(bound), static_cast<std::int32_t>(second % static_cast<std::uint32_t>(bound)));
        EXPECT_NE(rng.State(), Rng(seed, 3).State());
        break;
    }
}

TEST(RngTest, NextIntOneConsumesOneDraw) {
    Rng rng(9, 9);
    Rng twin(9, 9);
    // The result can only be 0, yet one draw is still spent, so later draws keep their place in
    // the sequence.
    EXPECT_EQ(rng.NextInt(1), 0);
    twin.NextUInt();
    EXPECT_EQ(rng.State(), twin.State());
}

TEST(RngTest, NonPositiveBoundThrowsWithoutDrawing) {
    Rng rng(1, 1);
    const std::uint64_t before = rng.State();
    EXPECT_THROW(rng.NextInt(0), ArgumentOutOfRangeError);
    EXPECT_THROW(rng.NextInt(-4), ArgumentOutOfRangeError);
    EXPECT_EQ(rng.State(), before);
}

// The expected values equal floor((value * pct + 50) / 100). For -1 at 51 percent that is floor(-1
// / 100) = -1, where C++ division would truncate to 0. The 2000000000 rows have products beyond 32
// bits.
TEST(PctTest, RoundsHalfUpAndFloorsNegatives) {
    struct Case {
        std::int32_t value, pct, expected;
    };
    const Case cases[] = {
        {.value = 5, .pct = 50, .expected = 3},
        {.value = 3, .pct = 50, .expected = 2},
        {.value = -5, .pct = 50, .expected = -2},
        {.value = -3, .pct = 50, .expected = -1},
        {.value = 7, .pct = 150, .expected = 11},
        {.value = -1, .pct = 1, .expected = 0},
        {.value = -1, .pct = 51, .expected = -1},
        {.value = 0, .pct = 100, .expected = 0},
        {.value = 2000000000, .pct = 100, .expected = 2000000000},
        {.value = 2000000000, .pct = 50, .expected = 1000000000},
        {.value = -2000000000, .pct = 100, .expected = -2000000000},
    };
    for (const Case& c : cases) EXPECT_EQ(Pct::Round(c.value, c.pct), c.expected) << c.value << " " << c.pct;
}

}  // namespace
}  // namespace Ombrel::Core
