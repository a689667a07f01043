// Draw calls of every frame of a whole run as a player meets it: the bot plays from stage 5 to the
// player's fall at a phone's 1080 × 2340, each frame drawn, and the run returns to the title. Counted per
// frame: the world's calls (backdrop targets included) plus the UI's; reported as the largest (and the UI's
// share of it), the median, the 99th percentile and the share of frames at 100 or more. The wall time of
// the run is not the point.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "bench/game_launch.h"
#include "engine/app/application.h"
#include "engine/render/world_render_pass.h"
#include "engine/runtime/world.h"
#include "engine/ui/ui_system.h"
#include "game/scenes/game_setup.h"
#include "game/storage/store_folder.h"

namespace {

using namespace Ombrel;

void BM_WholeRunDrawCalls(benchmark::State& state) {
    std::vector<int> calls, uiCalls;
    for (auto _ : state) {
        const auto data = Bench::FreshFolder("ombrel-run-draw-calls-bench");
        Engine::LaunchOptions options;
        options.Headless = true;
        options.FrameMs = 1000.0 / 60;
        options.Width = 1080;
        options.Height = 2340;
        options.Frames = 2000000;
        options.DataPath = data;
        options.Settings = {{"bot", "1"}, {"stage", "5"}, {"seed", "20240101"}};
        Engine::Application app(Bench::GameConfig(), options);
        app.SetDrawEveryFrame(true);
        Engine::World& world = app.GetWorld();
        const std::string first = Game::GameSetup::Install(app);
        world.AddRenderPass(Engine::Application::EndFrameOrder - 1, [&] {
            const int ui = Engine::UiSystem::Of(world).LastDrawCalls();
            calls.push_back(world.Service<Engine::WorldRenderPass>().LastDrawCalls() + ui);
            uiCalls.push_back(ui);
        });
        if (app.Run(first) != 0) state.SkipWithError("the run did not end cleanly");
        Game::StoreFolder::Forget();
        std::filesystem::remove_all(data);
    }
    if (calls.empty()) return;
    std::vector<int> sorted = calls;
    std::sort(sorted.begin(), sorted.end());
    const auto at = [&](double share) {
        return sorted[static_cast<std::size_t>(share * (sorted.size() - 1))];
    };
    state.counters["frames"] = static_cast<double>(calls.size());
    state.counters["max_calls"] = sorted.back();
    const auto busiest = std::max_element(calls.begin(), calls.end()) - calls.begin();
    state.counters["ui_calls_in_busiest"] = uiCalls[static_cast<std::size_t>(busiest)];
    state.counters["max_ui_calls"] = *std::max_element(uiCalls.begin(), uiCalls.end());
    state.counters["p99_calls"] = at(0.99);
    state.counters["median_calls"] = at(0.5);
    state.counters["share_100_or_more"] =
        static_cast<double>(std::count_if(calls.begin(), calls.end(), [](int n) { return n >= 100; })) /
        static_cast<double>(calls.size());
}
BENCHMARK(BM_WholeRunDrawCalls)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
