/*
 * Checks the per-frame services a game reads: the clock, pointer input, seeded random numbers and
 * Perlin noise. Time is fed one delta per Advance, and Input gathers events until EndFrame closes
 * the frame, so the tests play the main loop's part by calling these themselves. Random and noise
 * are compared against a second run with the same seed or arguments.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/runtime/input.h"
#include "engine/runtime/random.h"
#include "engine/runtime/time.h"

namespace Ombrel::Engine {
namespace {

// With a scale of 0.5, steps of 0.1 and 0.2 add up to 0.3 unscaled and 0.15 scaled, and the last
// delta of 0.2 becomes 0.1.
TEST(Time, ScaledAndUnscaledClocks) {
    Time time;
    time.SetTimeScale(0.5);
    time.Advance(0.1);
    time.Advance(0.2);
    EXPECT_EQ(time.FrameCount(), 2);
    EXPECT_DOUBLE_EQ(time.UnscaledDeltaTime(), 0.2);
    EXPECT_DOUBLE_EQ(time.DeltaTime(), 0.1);
    EXPECT_DOUBLE_EQ(time.UnscaledTimeSinceStart(), 0.3);
    EXPECT_DOUBLE_EQ(time.TimeSinceStart(), 0.15);
    time.SetTimeScale(-1);
    EXPECT_EQ(time.TimeScale(), 0) << "time never runs backwards";
}

// A delta is held between 0 and MaxDelta. While a capture step is set it replaces whatever Advance
// is given, so 5.0 counts as 0.02; setting it to 0 brings the real deltas back.
TEST(Time, CaptureStepReplacesTheWallClockAndLongFramesAreCapped) {
    Time time;
    time.Advance(5.0);
    EXPECT_DOUBLE_EQ(time.UnscaledDeltaTime(), Time::MaxDelta);
    time.Advance(-1.0);
    EXPECT_DOUBLE_EQ(time.UnscaledDeltaTime(), 0);
    time.SetCaptureStep(0.02);
    time.Advance(5.0);
    EXPECT_DOUBLE_EQ(time.UnscaledDeltaTime(), 0.02);
    EXPECT_DOUBLE_EQ(time.CaptureStep(), 0.02);
    time.SetCaptureStep(0);
    time.Advance(0.01);
    EXPECT_DOUBLE_EQ(time.UnscaledDeltaTime(), 0.01);
}

TEST(Time, UtcClockCountsHundredNanosecondsFromYearOne) {
    Time time;
    // 2026-01-01T00:00:00Z is 1767225600 s after the Unix epoch.
    const std::int64_t ticks2026 = Time::UnixEpochTicks + 1767225600LL * 10000000LL;
    // Needs a machine whose clock stands later than the start of 2026.
    EXPECT_GT(time.UtcNowTicks(), ticks2026);
    time.SetUtcClock([] { return std::int64_t{638000000000000000}; });
    EXPECT_EQ(time.UtcNowTicks(), 638000000000000000);
    // An empty function takes the replacement clock away, and the system's time is read again.
    time.SetUtcClock({});
    EXPECT_GT(time.UtcNowTicks(), ticks2026);
}

// Each case feeds a fresh Input and never calls EndFrame, so all its events fall in one frame.
// That is how a tap can be both pressed and released yet not held.
TEST(Input, PressReleaseAndHeldAcrossFrames) {
    struct Case {
        const char* Name;
        void (*Feed)(Input&);
        bool Held, Pressed, Released;
    };
    const Case cases[] = {
        {"down",
         [](Input& i) {
             i.PointerDown({1, 2});
         },
         true, true, false},
        {"tap within a frame",
         [](Input& i) {
             i.PointerDown({1, 2});
             i.PointerUp({1, 2});
         },
         false, true, true},
        {"move without a press",
         [](Input& i) {
             i.PointerMove({1, 2});
         },
         false, false, false},
        {"cancel of nothing",
         [](Input& i) {
             i.PointerMove({1, 2});
             i.PointerCancel();
         },
         false, false, false},
    };
    for (const auto& c : cases) {
        Input input;
        c.Feed(input);
        EXPECT_EQ(input.PointerHeld(), c.Held) << c.Name;
        EXPECT_EQ(input.PointerPressed(), c.Pressed) << c.Name;
        EXPECT_EQ(input.PointerReleased(), c.Released) << c.Name;
        EXPECT_EQ(input.PointerPosition(), (Vector2{1, 2})) << c.Name;
    }

    Input input;
    input.PointerDown({3, 4});
    input.Escape();
    // EndFrame drops what counts for one frame only, the press and the escape, but the pointer
    // stays held until it is released or cancelled.
    input.EndFrame();
    EXPECT_TRUE(input.PointerHeld());
    EXPECT_FALSE(input.PointerPressed()) << "a press counts for one frame";
    EXPECT_FALSE(input.EscapePressed());
    input.PointerCancel();
    EXPECT_FALSE(input.PointerReleased()) << "a cancel is not a release";
    EXPECT_TRUE(input.PointerCancelled());
    EXPECT_FALSE(input.PointerHeld());
    input.EndFrame();
    EXPECT_FALSE(input.PointerCancelled()) << "a cancel counts for one frame";
    input.PointerUp({3, 4});
    EXPECT_FALSE(input.PointerReleased()) << "the cancelled press cannot be released afterwards";
}

// The hit test is asked with the current pointer position: x = 10 is under 50 and so over the UI,
// x = 60 is not. With no test set the answer is false.
TEST(Input, OverUiIsWhateverTheUiLayerAnswers) {
    Input input;
    input.PointerMove({10, 10});
    EXPECT_FALSE(input.IsPointerOverUi());
    input.SetUiHitTest([](Vector2 p) { return p.x < 50; });
    EXPECT_TRUE(input.IsPointerOverUi());
    input.PointerMove({60, 10});
    EXPECT_FALSE(input.IsPointerOverUi());
}

// Streams a and b share a seed and must make the same draws in the same order. The results of b
// that are thrown away below only keep it in step with a.
TEST(Random, SeededStreamsRepeatAndStayInRange) {
    Random a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const float x = a.Range(-2.0f, 3.0f);
        EXPECT_EQ(x, b.Range(-2.0f, 3.0f));
        EXPECT_GE(x, -2.0f);
        EXPECT_LT(x, 3.0f);
        const int n = a.Range(0, 5);
        b.Range(0, 5);
        EXPECT_GE(n, 0);
        EXPECT_LT(n, 5);
        if (c.Value() != Random(7).Value()) differs = true;
        EXPECT_LE(a.InsideUnitCircle().SqrLength(), 1.0f);
        b.InsideUnitCircle();
    }
    EXPECT_TRUE(differs);
    // Ranges leave out their upper bound, so an empty or reversed one has nothing to draw from and
    // gives its first argument.
    EXPECT_EQ(a.Range(4.0f, 4.0f), 4.0f);
    EXPECT_EQ(a.Range(9, 3), 9);
}

TEST(Perlin, SmoothDeterministicAndWithinZeroToOne) {
    EXPECT_FLOAT_EQ(PerlinNoise(3, 7), 0.5f) << "lattice points sit at the middle";
    EXPECT_EQ(PerlinNoise(1.3f, 2.7f), PerlinNoise(1.3f, 2.7f));
    float lowest = 1, highest = 0;
    for (int i = 0; i < 4000; ++i) {
        // Runs from -50 to about 98, so negative coordinates are covered too.
        const float x = i * 0.037f - 50;
        const float v = PerlinNoise(x, x * 0.61f + 3);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        EXPECT_NEAR(v, PerlinNoise(x + 0.001f, x * 0.61f + 3), 0.01f) << "no jumps";
    }
    // Noise that merely hovered around 0.5 would pass the checks above; these two make sure it
    // uses much of its range.
    EXPECT_LT(lowest, 0.3f);
    EXPECT_GT(highest, 0.7f);
    EXPECT_GE(lowest, 0.0f);
    EXPECT_LE(highest, 1.0f);
}

}  // namespace
}  // namespace Ombrel::Engine
