// A frame's cost over a whole run, as a player meets it: the bot plays from stage 1 to its fall,
// headless at the 1/60 s step drawing every frame (about a minute of this thread's time here, several of the
// driver's threads; drawing none, a few seconds), and
// the title plays its intro and stands; each
// frame is measured from the end of the previous one (the swap, the events, the world's step, the
// finish). Reported per band of frames as medians: our CPU (this thread's CPU time less the driver's
// heavy calls, see gl_call_probe.h), the whole thread's CPU, draw calls, heap allocations on this
// thread (operator new, and every malloc where no sanitizer owns it), bytes uploaded to GL; then the
// heap's high-water mark and the process's peak resident memory.
//
// Then the draw calls of every frame of a whole run from stage 5 to the player's fall, the world's and
// the UI's: the largest (and the UI's share of it), the median, the 99th percentile and the share of
// frames at 100 or more. Its wall time is not the point.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/game_launch.h"
#include "bench/gl_call_probe.h"
#include "bench/thread_clock.h"
#include "engine/app/application.h"
#include "engine/runtime/world.h"
#include "engine/ui/ui_system.h"
#include "game/flow/run_start.h"
#include "game/scenes/game_setup.h"
#include "game/storage/store_folder.h"
#include "tests/support/allocation_counter.h"

// This thread's mallocs, when ours to count; its operator news are the allocation counter's.
namespace {
thread_local std::uint64_t MallocCount = 0;
}  // namespace

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define OMBREL_COUNTS_MALLOC 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define OMBREL_COUNTS_MALLOC 0
#endif
#endif
#ifndef OMBREL_COUNTS_MALLOC
#define OMBREL_COUNTS_MALLOC 1
#endif

#if OMBREL_COUNTS_MALLOC
// Every C allocation of the process passes here (SDL's, Mesa's, libstdc++'s), counted per thread.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* malloc(std::size_t size) {
    ++MallocCount;
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    ++MallocCount;
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    ++MallocCount;
    return __libc_realloc(p, size);
}
}
#endif

namespace {

using namespace Ombrel;
using Bench::GameConfig;
using Bench::ThreadSeconds;

constexpr int Width = 1080, Height = 2340;

// One frame's figures.
struct FrameCost {
    float CpuMs = 0;  // this thread
    float OurMs = 0;  // less the driver's heavy calls
    std::uint32_t DrawCalls = 0;
    std::uint32_t UiDrawCalls = 0;  // the UI's share of them
    std::uint32_t News = 0;
    std::uint32_t Mallocs = 0;
    std::uint32_t UploadedBytes = 0;
};

// Takes a frame's figures at the end of every frame; the first is the scene's load.
class FrameRecorder {
  public:
    explicit FrameRecorder(Engine::World& world) {
        _frames.reserve(1 << 18);
        world.AddRenderPass(Engine::Application::EndFrameOrder - 1, [this, &world] { Mark(world); });
    }

    const std::vector<FrameCost>& Frames() const { return _frames; }
    std::size_t HeapHighWater() const { return _heapHighWater; }

  private:
    void Mark(Engine::World& world) {
        const double now = ThreadSeconds();
        const Bench::GlCallTotals gl = Bench::GlCalls;
        if (_started && _frames.size() < _frames.capacity()) {
            FrameCost cost;
            cost.CpuMs = static_cast<float>((now - _cpu) * 1e3);
            cost.OurMs = static_cast<float>((now - _cpu - (gl.DriverSeconds - _gl.DriverSeconds)) * 1e3);
            cost.DrawCalls = static_cast<std::uint32_t>(gl.DrawCalls - _gl.DrawCalls);
            cost.UiDrawCalls = static_cast<std::uint32_t>(Engine::UiSystem::Of(world).LastDrawCalls());
            cost.News = static_cast<std::uint32_t>(Testing::AllocationsOnThisThread() - _news);
            cost.Mallocs = static_cast<std::uint32_t>(MallocCount - _mallocs);
            cost.UploadedBytes = static_cast<std::uint32_t>(gl.UploadedBytes - _gl.UploadedBytes);
            _frames.push_back(cost);
        }
        // mallinfo2 walks the heap's bins: a sample every half second is enough for a high-water mark.
        // Blocks of 128 KiB and more are mapped on their own, outside the bins: they count too.
        if (_frames.size() % 30 == 0) {
            const struct mallinfo2 heap = mallinfo2();
            _heapHighWater = std::max(_heapHighWater, heap.uordblks + heap.hblkhd);
        }
        _started = true;
        _cpu = ThreadSeconds();
        _gl = Bench::GlCalls;
        _news = Testing::AllocationsOnThisThread();
        _mallocs = MallocCount;
    }

    std::vector<FrameCost> _frames;
    bool _started = false;
    double _cpu = 0;
    Bench::GlCallTotals _gl;
    std::int64_t _news = 0;
    std::uint64_t _mallocs = 0;
    std::size_t _heapHighWater = 0;
};

template <class Field>
double Median(const std::vector<FrameCost>& frames, std::size_t from, std::size_t to, Field field) {
    to = std::min(to, frames.size());
    if (from >= to) return 0;
    std::vector<double> values;
    values.reserve(to - from);
    for (std::size_t i = from; i < to; ++i) values.push_back(static_cast<double>(frames[i].*field));
    auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Frames [From, To), 0-based, named by the band's suffix.
struct Band {
    const char* Suffix;
    std::size_t From, To;
};

void Report(benchmark::State& state, const FrameRecorder& recorder, std::vector<Band> bands) {
    const auto& frames = recorder.Frames();
    for (const Band& band : bands) {
        const std::string s = band.Suffix;
        state.counters["our_ms" + s] = Median(frames, band.From, band.To, &FrameCost::OurMs);
        state.counters["cpu_ms" + s] = Median(frames, band.From, band.To, &FrameCost::CpuMs);
        state.counters["draws" + s] = Median(frames, band.From, band.To, &FrameCost::DrawCalls);
        state.counters["news" + s] = Median(frames, band.From, band.To, &FrameCost::News);
        state.counters["mallocs" + s] = Median(frames, band.From, band.To, &FrameCost::Mallocs);
        state.counters["upload_B" + s] = Median(frames, band.From, band.To, &FrameCost::UploadedBytes);
    }
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["heap_peak_MiB"] = static_cast<double>(recorder.HeapHighWater()) / (1 << 20);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["rss_peak_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}

// The draw calls per frame: the largest and the UI's share of that frame, the UI's largest, the 99th
// percentile, the median and the share of frames at 100 or more.
void ReportDrawCalls(benchmark::State& state, const std::vector<FrameCost>& frames) {
    if (frames.empty()) return;
    std::vector<std::uint32_t> sorted;
    sorted.reserve(frames.size());
    for (const FrameCost& frame : frames) sorted.push_back(frame.DrawCalls);
    std::sort(sorted.begin(), sorted.end());
    const auto at = [&](double share) {
        return sorted[static_cast<std::size_t>(share * static_cast<double>(sorted.size() - 1))];
    };
    const auto byCalls = [](const FrameCost& a, const FrameCost& b) { return a.DrawCalls < b.DrawCalls; };
    const auto byUiCalls = [](const FrameCost& a, const FrameCost& b) {
        return a.UiDrawCalls < b.UiDrawCalls;
    };
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["max_calls"] = sorted.back();
    state.counters["ui_calls_in_busiest"] =
        std::max_element(frames.begin(), frames.end(), byCalls)->UiDrawCalls;
    state.counters["max_ui_calls"] = std::max_element(frames.begin(), frames.end(), byUiCalls)->UiDrawCalls;
    state.counters["p99_calls"] = at(0.99);
    state.counters["median_calls"] = at(0.5);
    state.counters["share_100_or_more"] =
        static_cast<double>(sorted.end() - std::lower_bound(sorted.begin(), sorted.end(), 100u)) /
        static_cast<double>(sorted.size());
}

Engine::LaunchOptions RunOptions(const char* folder) {
    Engine::LaunchOptions options;
    options.Headless = true;
    options.FrameMs = 1000.0 / 60;
    options.Width = Width;
    options.Height = Height;
    options.DataPath = Bench::FreshFolder(folder);
    return options;
}

// The bot's whole run from stage 1 with its entrance, to its fall and the title it returns to; drawing
// every frame (range 1) or none (0: the world's and the UI's walks without the GL work, in seconds).
void BM_WholeBotRun(benchmark::State& state) {
    for (auto _ : state) {
        Engine::LaunchOptions options = RunOptions("ombrel-bench-run");
        options.Settings = {{"bot", "1"}, {"seed", "11"}};
        const std::filesystem::path data = *options.DataPath;
        Engine::Application app(GameConfig(), options);
        app.SetDrawEveryFrame(state.range(0) != 0);
        Engine::World& world = app.GetWorld();
        Game::GameSetup::Install(app);
        world.AddStartHook([] { Game::RunStart::At(1, true); });
        Bench::ProbeGlCalls();
        FrameRecorder recorder(world);
        const double start = ThreadSeconds();
        if (app.Run("Board") != 0) state.SkipWithError("the run failed");
        state.SetIterationTime(ThreadSeconds() - start);
        const std::size_t n = recorder.Frames().size();
        Report(state, recorder,
               {{"_1_2k", 0, 2000},
                {"_1k_2k", 999, 2000},
                {"_20k_22k", 19999, 22000},
                {"_40k_50k", 39999, 50000},
                {"_last_2k", n > 2000 ? n - 2000 : 0, n}});
        Game::StoreFolder::Forget();
        Game::RunStart::ResetForPlay();
        std::filesystem::remove_all(data);
    }
}
// Drawing nothing first: the peak resident memory is the process's, and a run that draws nothing opens no GL.
BENCHMARK(BM_WholeBotRun)
    ->ArgName("drawing")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

// The title from its launch: the intro plays, then the title stands; the first second is left out.
void BM_TitleDrawingEveryFrame(benchmark::State& state) {
    for (auto _ : state) {
        Engine::LaunchOptions options = RunOptions("ombrel-bench-title");
        options.Frames = 3000;
        const std::filesystem::path data = *options.DataPath;
        Engine::Application app(GameConfig(), options);
        app.SetDrawEveryFrame(true);
        Engine::World& world = app.GetWorld();
        const std::string scene = Game::GameSetup::Install(app);
        // A player who has seen the lessons: the title stays.
        world.Prefs().SetInt("ombrel.tutorial.seen", 1);
        Bench::ProbeGlCalls();
        FrameRecorder recorder(world);
        const double start = ThreadSeconds();
        if (app.Run(scene) != 0) state.SkipWithError("the title failed");
        state.SetIterationTime(ThreadSeconds() - start);
        Report(state, recorder, {{"_1s_10s", 60, 600}, {"_last_1k", 2000, 3000}});
        Game::StoreFolder::Forget();
        Game::RunStart::ResetForPlay();
        std::filesystem::remove_all(data);
    }
}
BENCHMARK(BM_TitleDrawingEveryFrame)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

// The draw calls of a whole run from stage 5, every frame drawn, to the title it returns to.
void BM_WholeRunDrawCalls(benchmark::State& state) {
    for (auto _ : state) {
        Engine::LaunchOptions options = RunOptions("ombrel-run-draw-calls-bench");
        options.Frames = 2000000;
        options.Settings = {{"bot", "1"}, {"stage", "5"}, {"seed", "20240101"}};
        const std::filesystem::path data = *options.DataPath;
        Engine::Application app(GameConfig(), options);
        app.SetDrawEveryFrame(true);
        Engine::World& world = app.GetWorld();
        const std::string scene = Game::GameSetup::Install(app);
        Bench::ProbeGlCalls();
        FrameRecorder recorder(world);
        if (app.Run(scene) != 0) state.SkipWithError("the run did not end cleanly");
        ReportDrawCalls(state, recorder.Frames());
        Game::StoreFolder::Forget();
        Game::RunStart::ResetForPlay();
        std::filesystem::remove_all(data);
    }
}
BENCHMARK(BM_WholeRunDrawCalls)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
