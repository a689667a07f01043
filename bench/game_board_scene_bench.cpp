// One whole "Board" scene frame as the game runs it headless at a phone's size, measured while a
// resolution plays with motes in flight (threat marks, weave threads, the backdrop video and the
// HUD as the fight has them): the main thread's CPU time per frame (the game, the engine and the GL driver's
// submission; Mesa's rasteriser threads are not counted) and the draw calls of the world and UI passes.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <filesystem>

#include "core/heuristic_player.h"
#include "engine/app/application.h"
#include "engine/render/world_render_pass.h"
#include "engine/runtime/world.h"
#include "engine/ui/ui_system.h"
#include "game/board/threat_marks.h"
#include "game/flow/game_director.h"
#include "game/hud/energy_motes.h"
#include "game/scenes/board_scene.h"
#include "game/scenes/game_setup.h"

namespace {

using namespace Ombrel;

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Plays the board as the bot does and reports each frame that shows a busy resolution.
class FrameMeter : public Engine::Component {
  public:
    benchmark::State* State = nullptr;
    // Written as frames are measured: the scene and this meter go before the benchmark reads them.
    int* DrawCalls = nullptr;
    int* Measured = nullptr;
    int* Marked = nullptr;  // of those, frames with threat marks standing

  protected:
    void Update() override {
        const double now = ThreadSeconds();
        Engine::World& world = GetWorld();
        auto* director = world.FindObject(Game::BoardScene::Director)->GetComponent<Game::GameDirector>();
        Engine::GameObject* board = world.FindObject(Game::BoardScene::Board);
        const auto* marks = board ? board->GetComponent<Game::ThreatMarks>() : nullptr;
        const Game::EnergyMotes* motes = director->Motes.Get();
        // The frame just past was one of a resolution with motes flying and marks standing.
        if (_busy && _last > 0) {
            if (_started) State->SetIterationTime(now - _last);
            *DrawCalls = world.Service<Engine::WorldRenderPass>().LastDrawCalls() +
                         Engine::UiSystem::Of(world).LastDrawCalls();
            ++*Measured;
            _started = true;
            if (!State->KeepRunning()) Engine::Application::Current()->Quit();
        }
        // Past the fight's first 20 s, when the boss has afflictions on the board.
        _busy = director->Resolving() && motes && motes->InFlight() > 0 && director->Tick() >= 20000;
        if (_busy && marks && marks->Count() > 0) ++*Marked;
        if (director->Session() && director->Ready() && director->Tick() >= _next) {
            _next = director->Tick() + _player.ReactionMs;
            _player.Now = director->Tick();
            const auto decision = _player.Decide(*director->Session());
            using Act = Core::HeuristicPlayer::Decision::Act;
            if (decision.What == Act::Spend) director->UsePool(decision.Pool);
            if (decision.What == Act::Move) director->RequestMove(decision.Move.From, decision.Move.To, 0);
            if (decision.What == Act::EndWeave) director->ResolveNow();
        }
        _last = ThreadSeconds();
    }

  private:
    Core::HeuristicPlayer _player;
    std::int32_t _next = 0;
    double _last = 0;
    bool _busy = false;
    bool _started = false;
};

void BM_BoardSceneFrameDuringAResolution(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    std::string folder = (std::filesystem::temp_directory_path() / "ombrel-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    Engine::Application::Config config;
    config.Options = Game::GameSetup::Options();
    Engine::LaunchOptions options;
    options.Headless = true;
    options.Width = 1080;
    options.Height = 2340;
    options.DataPath = folder;
    options.Frames = 200000;  // a bound; the meter quits once the benchmark has its figures
    options.Settings = {{"stage", "3"}, {"seed", "20240101"}};
    int drawCalls = 0, measured = 0, marked = 0;
    {
        Engine::Application app(config, options);
        const std::string first = Game::GameSetup::Install(app);
        app.GetWorld().RegisterScene(first, [&](Engine::World& world) {
            Game::BoardScene::Build(world);
            auto& meter = world.CreateObject("Meter").AddComponent<FrameMeter>();
            meter.State = &state;
            meter.DrawCalls = &drawCalls;
            meter.Measured = &measured;
            meter.Marked = &marked;
        });
        app.Run(first);
    }
    std::filesystem::remove_all(folder);
    state.counters["draw_calls"] = drawCalls;
    state.counters["frames_measured"] = measured;
    state.counters["frames_with_marks"] = marked;
}
BENCHMARK(BM_BoardSceneFrameDuringAResolution)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60);

}  // namespace
