// The whole game's costs: launch to the title's first drawn frame (headless, and windowed when a
// display is there, e.g. under xvfb-run), split into the context, the title's assets, the fonts and
// the first frame itself (the scene, the career, the intro's start, shader compiles, glyphs, the
// draw); and how fast the bot plays a run from stage 1, in board milliseconds per wall millisecond,
// drawing every frame and drawing none.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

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

namespace {

using namespace Ombrel;
using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::filesystem::path FreshFolder(const char* name) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
}

Engine::Application::Config GameConfig() {
    Engine::Application::Config config;
    config.Options = Game::GameSetup::Options();
    return config;
}

// Launch to the first frame of the title, each part timed on its own.
void BM_LaunchToTitlesFirstFrame(benchmark::State& state) {
    const bool windowed = state.range(0) != 0;
    if (windowed && !std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run for the windowed figure");
        return;
    }
    double context = 0, sprites = 0, music = 0, fonts = 0, first = 0, warm = 0;
    for (auto _ : state) {
        const std::filesystem::path data = FreshFolder("ombrel-bench-launch");
        Engine::LaunchOptions options;
        options.Headless = !windowed;
        options.Frames = 2;
        options.DataPath = data;
        const Clock::time_point start = Clock::now();
        Engine::Application app(GameConfig(), options);
        const double madeContext = MsSince(start);
        Engine::World& world = app.GetWorld();
        const std::string scene = Game::GameSetup::Install(app);
        app.SetDrawEveryFrame(true);
        Clock::time_point step = Clock::now();
        Game::SceneAssets& loaded = Game::SceneAssets::Of(world);
        loaded.Sprite("plate", 100, {24, 24, 24, 24});
        loaded.Sprite("glow");
        loaded.ArenaStill();
        loaded.Clip("intro");
        sprites += MsSince(step);
        step = Clock::now();
        for (const char* piece : {"title", "board", "ambient"}) loaded.Music(piece);
        music += MsSince(step);
        step = Clock::now();
        world.Service<Engine::WorldTextResources>();
        fonts += MsSince(step);
        // Each frame from its start to the end of its drawing: the first compiles the shaders and
        // rasterises the glyphs, the second shows what a warm frame costs.
        double frames[2] = {0, 0};
        double launched = 0;
        int frame = 0;
        world.AddRenderPass(Engine::Application::EndFrameOrder - 1, [&] {
            if (frame == 0) launched = MsSince(start);
            if (frame < 2) frames[frame++] = MsSince(step);
            step = Clock::now();
        });
        step = Clock::now();
        if (app.Run(scene) != 0) state.SkipWithError("the title did not run");
        first += frames[0];
        warm += frames[1];
        context += madeContext;
        state.SetIterationTime(launched / 1000);
        Game::StoreFolder::Forget();
        Game::TitleScreen::IntroSeen = false;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["context_ms"] = context / n;
    state.counters["sprites_clip_ms"] = sprites / n;
    state.counters["music_ms"] = music / n;
    state.counters["fonts_ms"] = fonts / n;
    state.counters["first_frame_ms"] = first / n;
    state.counters["warm_frame_ms"] = warm / n;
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
