// The whole game's costs: launch to the title's first drawn frame (headless, and windowed when a
// display is there, e.g. under xvfb-run), split into the context, the title's assets, the fonts and
// the first frame itself (the scene, the career, the intro's start, shader compiles, glyphs, the
// draw); and how fast the bot plays a run from stage 1, in board milliseconds per wall millisecond,
// drawing every frame and drawing none.
//
// Every launch runs in a fresh process, as a player's does: a second launch in one process would find
// the GL driver loaded and its shaders compiled, and measure much less than anyone waits for.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "bench/game_launch.h"
#include "engine/app/application.h"
#include "engine/render/world_text.h"
#include "engine/runtime/world.h"
#include "game/flow/game_director.h"
#include "game/flow/run_start.h"
#include "game/flow/title_screen.h"
#include "game/scenes/board_scene.h"
#include "game/scenes/game_setup.h"
#include "game/scenes/scene_assets.h"
#include "game/storage/store_folder.h"

extern char** environ;

namespace {

using namespace Ombrel;
using Bench::FreshFolder;
using Bench::GameConfig;
using Clock = std::chrono::steady_clock;

// The first argument that makes this program one launch's probe instead of the benchmarks.
constexpr std::string_view LaunchProbeFlag = "--launch-probe";

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// What one launch spent, in milliseconds, in the order the probe prints them: the parts, then the
// first frame's end counted from the application's making and from the process's spawn.
struct LaunchTimes {
    double Context = 0, Sprites = 0, Music = 0, Fonts = 0, First = 0, Warm = 0, Launched = 0, Spawned = 0;
};

// Steady-clock nanoseconds, the same clock in every process on the machine.
long long SteadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// One launch to the title's first frame, each part timed on its own; printed as one line on stdout.
// `spawnedAt` is when the parent spawned this process, in SteadyNanoseconds.
int LaunchProbe(bool windowed, long long spawnedAt) {
    const std::filesystem::path data = FreshFolder("ombrel-bench-launch-" + std::to_string(getpid()));
    Engine::LaunchOptions options;
    options.Headless = !windowed;
    options.Frames = 2;
    options.DataPath = data;
    LaunchTimes times;
    const Clock::time_point start = Clock::now();
    Engine::Application app(GameConfig(), options);
    times.Context = MsSince(start);
    Engine::World& world = app.GetWorld();
    const std::string scene = Game::GameSetup::Install(app);
    app.SetDrawEveryFrame(true);
    Clock::time_point step = Clock::now();
    Game::SceneAssets& loaded = Game::SceneAssets::Of(world);
    loaded.Sprite("plate", 100, {24, 24, 24, 24});
    loaded.Sprite("glow");
    loaded.ArenaStill();
    loaded.Clip("intro");
    times.Sprites = MsSince(step);
    step = Clock::now();
    for (const char* piece : {"title", "board", "ambient"}) loaded.Music(piece);
    times.Music = MsSince(step);
    step = Clock::now();
    world.Service<Engine::WorldTextResources>();
    times.Fonts = MsSince(step);
    // Each frame from its start to the end of its drawing: the first compiles the shaders and
    // rasterises the glyphs, the second shows what a warm frame costs.
    double frames[2] = {0, 0};
    int frame = 0;
    world.AddRenderPass(Engine::Application::EndFrameOrder - 1, [&] {
        if (frame == 0) {
            times.Launched = MsSince(start);
            times.Spawned = static_cast<double>(SteadyNanoseconds() - spawnedAt) / 1e6;
        }
        if (frame < 2) frames[frame++] = MsSince(step);
        step = Clock::now();
    });
    step = Clock::now();
    const int code = app.Run(scene);
    times.First = frames[0];
    times.Warm = frames[1];
    std::filesystem::remove_all(data);
    if (code != 0 || frame == 0) return 1;
    std::printf("%f %f %f %f %f %f %f %f\n", times.Context, times.Sprites, times.Music, times.Fonts,
                times.First, times.Warm, times.Launched, times.Spawned);
    return 0;
}

// Runs this program as a probe in a new process and reads its answer.
std::optional<LaunchTimes> SpawnProbe(bool windowed) {
    int pipe[2];
    if (::pipe(pipe) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string flag(LaunchProbeFlag), mode = windowed ? "windowed" : "headless";
    std::string spawnedAt = std::to_string(SteadyNanoseconds());
    std::array<char*, 5> args{self.data(), flag.data(), mode.data(), spawnedAt.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipe[1]);
    std::string answer;
    char buffer[256];
    for (ssize_t got; spawned == 0 && (got = read(pipe[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, static_cast<std::size_t>(got));
    close(pipe[0]);
    int status = 0;
    if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    LaunchTimes times;
    std::istringstream in(answer);
    if (!(in >> times.Context >> times.Sprites >> times.Music >> times.Fonts >> times.First >> times.Warm >>
          times.Launched >> times.Spawned))
        return std::nullopt;
    return times;
}

// Launch to the first frame of the title, each part timed on its own, each launch a fresh process.
void BM_LaunchToTitlesFirstFrame(benchmark::State& state) {
    const bool windowed = state.range(0) != 0;
    if (windowed && !std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run for the windowed figure");
        return;
    }
    LaunchTimes sum;
    for (auto _ : state) {
        const std::optional<LaunchTimes> times = SpawnProbe(windowed);
        if (!times) {
            state.SkipWithError("the title did not run");
            return;
        }
        sum.Context += times->Context;
        sum.Sprites += times->Sprites;
        sum.Music += times->Music;
        sum.Fonts += times->Fonts;
        sum.First += times->First;
        sum.Warm += times->Warm;
        sum.Launched += times->Launched;
        // What a player waits: from the spawn, the program's own loading included.
        state.SetIterationTime(times->Spawned / 1000);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["context_ms"] = sum.Context / n;
    state.counters["sprites_clip_ms"] = sum.Sprites / n;
    state.counters["music_ms"] = sum.Music / n;
    state.counters["fonts_ms"] = sum.Fonts / n;
    state.counters["first_frame_ms"] = sum.First / n;
    state.counters["warm_frame_ms"] = sum.Warm / n;
    state.counters["from_app_ms"] = sum.Launched / n;
}
BENCHMARK(BM_LaunchToTitlesFirstFrame)
    ->ArgName("windowed")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// Notes the board tick each frame, so the run's board time can be read after it ends.
class TickProbe : public Engine::Component {
  public:
    int Tick = 0;

  protected:
    void LateUpdate() override {
        Engine::GameObject* object = GetWorld().FindObject(Game::BoardScene::Director);
        if (auto* director = object ? object->GetComponent<Game::GameDirector>() : nullptr) {
            if (director->Session()) _base = director->Tick();
        }
        Tick = _base;
    }

  private:
    int _base = 0;
};

// The bot plays from stage 1 with its entrance, headless at 1/64 s a frame; frames 0 = to the title.
void BM_BotRunFromStageOne(benchmark::State& state) {
    const bool drawing = state.range(0) != 0;
    const long long frames = state.range(1);
    double boardMs = 0, wallMs = 0;
    for (auto _ : state) {
        Engine::LaunchOptions options;
        options.Headless = true;
        options.FrameMs = 1000.0 / 64;
        if (frames > 0) options.Frames = frames;
        options.DataPath = FreshFolder("ombrel-bench-bot");
        options.Settings = {{"bot", "1"}, {"seed", "20240101"}};
        Engine::Application app(GameConfig(), options);
        app.SetDrawEveryFrame(drawing);
        Engine::World& world = app.GetWorld();
        Game::GameSetup::Install(app);
        world.AddStartHook([] { Game::RunStart::At(1, true); });
        TickProbe* probe = nullptr;
        world.AddStartHook([&] {
            Engine::GameObject& object = world.CreateObject("Probe");
            world.KeepAcrossLoads(object);
            probe = &object.AddComponent<TickProbe>();
        });
        const Clock::time_point start = Clock::now();
        if (app.Run("Board") != 0) state.SkipWithError("the run failed");
        const double wall = MsSince(start);
        state.SetIterationTime(wall / 1000);
        wallMs += wall;
        boardMs += probe ? probe->Tick : 0;
        Game::StoreFolder::Forget();
        Game::RunStart::ResetForPlay();
    }
    state.counters["board_ms"] = boardMs / static_cast<double>(state.iterations());
    state.counters["board_ms_per_wall_ms"] = wallMs > 0 ? boardMs / wallMs : 0;
}
BENCHMARK(BM_BotRunFromStageOne)
    ->ArgNames({"drawing", "frames"})
    ->Args({1, 3000})
    ->Args({0, 3000})
    ->Args({0, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && argv[1] == LaunchProbeFlag)
        return LaunchProbe(std::string_view(argv[2]) == "windowed", std::atoll(argv[3]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
