// One whole frame of the "Board" scene while a resolution plays: the board's stones dissolving and
// falling, energy motes in flight with their trails, threat marks, the weave's threads, the backdrop's
// clip and the HUD, as the game builds them. Timed in this thread's CPU time: the frame's step on our side
// (components, routines, sorting, batching, vertex building, the GL state calls). Left out: Mesa's
// software rasterising, on its own threads and waited for when the frame is finished, and the
// driver's work inside the draw, upload and clear calls (counted apart as driver_ms; step_ms is both).
// Counted: draw calls (world and UI) and what was on screen.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/game_launch.h"
#include "bench/gl_call_probe.h"
#include "bench/thread_clock.h"
#include "core/heuristic_player.h"
#include "engine/gl/gl_api.h"
#include "engine/gl/headless_gl.h"
#include "engine/render/world_render_pass.h"
#include "engine/runtime/world.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_system.h"
#include "game/board/board_view.h"
#include "game/board/threat_marks.h"
#include "game/board/weave_threads.h"
#include "game/flow/game_director.h"
#include "game/flow/run_start.h"
#include "game/hud/energy_motes.h"
#include "game/scenes/board_scene.h"
#include "game/scenes/game_setup.h"
#include "game/storage/store_folder.h"

namespace {

using namespace Ombrel;
using Bench::ThreadSeconds;

constexpr int Width = 1080, Height = 2340;
constexpr double Step = 1.0 / 60;

template <class T>
T& Find(Engine::World& world, const char* name) {
    return *world.FindObject(name)->GetComponent<T>();
}

// Plays up to three moves a weave, as the bot does, and lets the weave's window close it, until a
// resolution with motes in flight is playing.
bool StartResolution(Engine::World& world, Game::GameDirector& director) {
    for (int frame = 0; frame < 2000; ++frame) {
        if (director.Resolving() && Find<Game::EnergyMotes>(world, "EnergyMotes").InFlight() > 0) return true;
        if (director.Ready() && director.Session()) {
            Core::BoardSession trial = *director.Session();
            if (director.Session()->Weave().MoveCount < 3) {
                if (const auto move = Core::HeuristicPlayer{}.NextMove(trial))
                    director.RequestMove(move->From, move->To, 0);
            }
        }
        world.Step(Step);
        Engine::Gl::Finish();
    }
    return false;
}

void BM_BoardSceneFrameDuringAResolution(benchmark::State& state) {
    Engine::HeadlessGl gl(Width, Height);
    const auto data = Bench::FreshFolder("ombrel-board-scene-bench");
    Engine::World world;
    world.GetTime().SetCaptureStep(Step);
    world.SetScreenSize(Width, Height);
    world.UseDataFolder(data);
    Game::StoreFolder::Use(data);
    world.SetSetting(std::string(Game::GameSetup::SeedSetting), "20240101");
    Game::RunStart::At(1, false);
    world.RegisterScene("Board", Game::BoardScene::Build);
    world.LoadSceneNow("Board");
    auto& director = Find<Game::GameDirector>(world, Game::BoardScene::Director);
    auto& marks = *Find<Game::BoardView>(world, Game::BoardScene::Board).GetComponent<Game::ThreatMarks>();
    auto& motes = Find<Game::EnergyMotes>(world, "EnergyMotes");

    // Play until the boss has put a threat on the board.
    for (int frame = 0; frame < 3000 && marks.Count() == 0; ++frame) {
        if (!StartResolution(world, director)) break;
        while (director.Resolving()) {
            world.Step(Step);
            Engine::Gl::Finish();
        }
    }
    if (marks.Count() == 0 || !StartResolution(world, director)) {
        state.SkipWithError("no resolution with a threat on the board");
        return;
    }

    Bench::ProbeGlCalls();
    int drawCalls = 0, uiCalls = 0, moteCount = 0, frames = 0;
    double stepSeconds = 0, driverSeconds = 0;
    for (auto _ : state) {
        if (!director.Resolving()) {
            state.PauseTiming();
            if (!StartResolution(world, director)) state.SkipWithError("no further resolution");
            state.ResumeTiming();
        }
        const double driverBefore = Bench::GlCalls.DriverSeconds;
        const double start = ThreadSeconds();
        world.Step(Step);
        const double step = ThreadSeconds() - start;
        const double driver = Bench::GlCalls.DriverSeconds - driverBefore;
        state.SetIterationTime(step - driver);
        stepSeconds += step;
        driverSeconds += driver;
        state.PauseTiming();
        Engine::Gl::Finish();  // the driver rasterises: not ours to time
        drawCalls += world.Service<Engine::WorldRenderPass>().LastDrawCalls();
        const Engine::UiDrawList& list = Engine::UiSystem::Of(world).DrawList();
        uiCalls += static_cast<int>(list.end() - list.begin());
        moteCount += motes.InFlight();
        ++frames;
        state.ResumeTiming();
    }
    const double n = frames > 0 ? frames : 1;
    state.counters["world_draw_calls"] = drawCalls / n;
    state.counters["ui_draw_calls"] = uiCalls / n;
    state.counters["draw_calls"] = (drawCalls + uiCalls) / n;
    state.counters["motes"] = moteCount / n;
    state.counters["marks"] = marks.Count();
    state.counters["step_ms"] = stepSeconds / n * 1e3;
    state.counters["driver_ms"] = driverSeconds / n * 1e3;
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_BoardSceneFrameDuringAResolution)
    ->Iterations(120)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace
