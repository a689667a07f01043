/*
 * Runs FramePacer against simulated time, so the results don't depend on how fast the machine is.
 * Present plays the frame loop: it adds a frame's work, rounds the time up to a refresh if the
 * swap blocks, records that moment and then adds the wait AfterPresent returns. All the pacer is
 * told here is its Settings and the times of the presents, and from these it has to tell a swap
 * that waits from one that returns at once. The table checks settled frame rates, the plain tests
 * single waits and gaps.
 */
#include "engine/app/frame_pacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Ombrel::Engine {
namespace {

// A display refreshing at DisplayHz, a frame costing WorkMs, and a swap that waits for the next
// refresh or returns at once; the loop waits what the pacer says. Returns when each frame was presented.
struct Display {
    double DisplayHz = 60;
    double WorkMs = 2;
    bool SwapBlocks = false;
};

std::vector<double> Present(FramePacer& pacer, const Display& display, double seconds,
                            std::vector<double> workMs = {}) {
    std::vector<double> presented;
    double t = 0;
    // The limit is checked before a frame's work is added, so the last time recorded may lie at or
    // past `seconds`.
    for (std::size_t frame = 0; t < seconds; ++frame) {
        t += (frame < workMs.size() ? workMs[frame] : display.WorkMs) / 1000;
        // At 60 Hz with 15 ms of work, 0.015 × 60 = 0.9 rounds up to 1, so the frame shows at 1/60
        // s. The 1e-9 keeps a time already on a refresh, but a rounding error above it, from
        // slipping to the next.
        if (display.SwapBlocks) t = std::ceil(t * display.DisplayHz - 1e-9) / display.DisplayHz;
        presented.push_back(t);
        t += pacer.AfterPresent(t);
    }
    return presented;
}

// Frames presented from `from` to `to` seconds.
int FramesBetween(const std::vector<double>& presented, double from, double to) {
    int n = 0;
    // The range is half open, so a frame exactly on a boundary belongs to one window and not to
    // both neighbours.
    for (double t : presented) n += t >= from && t < to;
    return n;
}

struct PacingCase {
    const char* Name;
    FramePacer::Settings Settings;
    Display Screen;
    int FramesInTheSecondSecond;  // once settled
    bool Paces;
};

// The table's tests run as Frames/Pacing, so the plain TEST(Pacing, ...) cases can use the same
// name without mixing fixtures in one suite.
class Pacing : public ::testing::TestWithParam<PacingCase> {};

TEST_P(Pacing, HoldsAWindowToItsRefreshOnlyWhenTheSwapDoesNot) {
    const PacingCase& c = GetParam();
    FramePacer pacer(c.Settings);
    // Running to 2.5 s fills the whole window from 1 to 2 s, and the first second leaves out the
    // frames shown before pacing begins.
    const auto presented = Present(pacer, c.Screen, 2.5);
    EXPECT_NEAR(FramesBetween(presented, 1, 2), c.FramesInTheSecondSecond, 1);
    EXPECT_EQ(pacer.Pacing(), c.Paces);
}

// Expected counts follow from the costs: 2 ms unpaced gives 1 / 0.002 = 500 frames, and 25 ms
// gives 40, since it already exceeds the 16.7 ms refresh and leaves nothing to wait for.
INSTANTIATE_TEST_SUITE_P(
    Frames, Pacing,
    ::testing::Values(PacingCase{.Name = "HeadlessRunsFlatOut",
                                 .Settings = {.FlatOut = true, .SwapWaits = true, .RefreshHz = 60},
                                 .Screen = {},
                                 .FramesInTheSecondSecond = 500,
                                 .Paces = false},
                      PacingCase{.Name = "HeadlessWithoutVsyncToo",
                                 .Settings = {.FlatOut = true, .SwapWaits = false},
                                 .Screen = {},
                                 .FramesInTheSecondSecond = 500,
                                 .Paces = false},
                      PacingCase{.Name = "NoVsync",
                                 .Settings = {.SwapWaits = false, .RefreshHz = 60},
                                 .Screen = {},
                                 .FramesInTheSecondSecond = 60,
                                 .Paces = true},
                      PacingCase{.Name = "VsyncThatReturnsAtOnce",
                                 .Settings = {.SwapWaits = true, .RefreshHz = 60},
                                 .Screen = {},
                                 .FramesInTheSecondSecond = 60,
                                 .Paces = true},
                      PacingCase{.Name = "UnknownRefreshTakesSixty",
                                 .Settings = {.SwapWaits = true, .RefreshHz = 0},
                                 .Screen = {},
                                 .FramesInTheSecondSecond = 60,
                                 .Paces = true},
                      PacingCase{.Name = "AFasterDisplay",
                                 .Settings = {.SwapWaits = true, .RefreshHz = 120},
                                 .Screen = {},
                                 .FramesInTheSecondSecond = 120,
                                 .Paces = true},
                      PacingCase{.Name = "VsyncThatWaits",
                                 .Settings = {.SwapWaits = true, .RefreshHz = 60},
                                 .Screen = {.WorkMs = 5, .SwapBlocks = true},
                                 .FramesInTheSecondSecond = 60,
                                 .Paces = false},
                      PacingCase{.Name = "VsyncThatWaitsOnAHeavyFrame",
                                 .Settings = {.SwapWaits = true, .RefreshHz = 60},
                                 .Screen = {.WorkMs = 15, .SwapBlocks = true},
                                 .FramesInTheSecondSecond = 60,
                                 .Paces = false},
                      PacingCase{.Name = "SlowFramesAreNotSlowedFurther",
                                 .Settings = {.SwapWaits = false, .RefreshHz = 60},
                                 .Screen = {.WorkMs = 25},
                                 .FramesInTheSecondSecond = 40,
                                 .Paces = true}),
    [](const auto& instance) { return instance.param.Name; });

TEST(Pacing, AWaitingSwapIsNeverDelayed) {
    FramePacer pacer({.SwapWaits = true, .RefreshHz = 60});
    double t = 0;
    for (int frame = 0; frame < 300; ++frame) {
        t += 1.0 / 60;
        // The wait must be exactly zero: even a tiny one could carry a frame past the refresh its
        // swap was about to meet.
        EXPECT_EQ(pacer.AfterPresent(t), 0) << frame;
    }
}

TEST(Pacing, QuickSwapsArePacedOnceSeenAndALateFrameIsNotMadeUpByRushing) {
    FramePacer pacer({.SwapWaits = true, .RefreshHz = 60});
    std::vector<double> work(40, 2.0);
    work[20] = 50;  // a hitch
    // 40 frames at 1/60 s plus the hitch take about 0.7 s, so 0.9 s yields at least the 40 entries
    // the loop below reads.
    const auto presented = Present(pacer, {.WorkMs = 2}, 0.9, work);
    // Unpaced while the swaps are watched; then the first paced frame begins a refresh after the last
    // unpaced one was shown, and each frame is shown a refresh after the one before; the frame after
    // the hitch starts at once, and the one after it a refresh later.
    const std::size_t paced = FramePacer::QuickFramesToPace;
    EXPECT_NEAR(presented[paced] - presented[0], 0.002 * paced, 1e-9);
    const double period = 1.0 / 60;
    for (std::size_t i = paced + 1; i < 40; ++i) {
        const double gap = presented[i] - presented[i - 1];
        // The first paced gap is a full wait plus 2 ms of work; later waits shrink to period -
        // 0.002, so gaps equal the period. Frame 20 follows such a wait with 50 ms of work, about
        // 64.7 ms in all. These cases stay distinct only while paced + 1 is below 20.
        const double expected = i == paced + 1 ? period + 0.002
                                : i == 20      ? period - 0.002 + 0.050
                                : i == 21      ? 0.002
                                               : period;
        EXPECT_NEAR(gap, expected, 1e-9) << "frame " << i;
    }
}

}  // namespace
}  // namespace Ombrel::Engine
