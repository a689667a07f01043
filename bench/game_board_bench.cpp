// The board's presentation costs per frame: stones breathing, the weave shown, a whole resolution
// played back, and effect renderers taken from a pool in the steady state.

#include <benchmark/benchmark.h>

#include "core/board_text.h"
#include "engine/runtime/world.h"
#include "game/board/board_view.h"
#include "game/board/sprite_pool.h"

namespace {

using namespace Ombrel;

// The row y = 3 holds A3 A A at x = 2 to 4, the cells that the weave and the playback below name
// by coordinate. A change to this text must keep them in step.
const char* const Board6 =
    "A S V M R A\n"
    "S V M R A S\n"
    "V M R A S V\n"
    "M R A3 A A M\n"
    "R A S V M R\n"
    "A S V M R A";

// Members are initialised in declaration order, and View takes its object from World, so World
// must stay first.
struct BoardScene {
    Engine::World World;
    Game::BoardView& View = World.CreateObject("Board").AddComponent<Game::BoardView>();
    Core::Board Board = Core::BoardText::Parse(Board6);

    BoardScene() {
        // Every Step in this file is passed 0, so this fixed step is what moves time on.
        World.GetTime().SetCaptureStep(1.0 / 60);
        View.Build(Board);
        World.Step(0);
    }
};

void BM_BoardFrameOf36Stones(benchmark::State& state) {
    BoardScene scene;
    for (auto _ : state) scene.World.Step(0);
    state.SetItemsProcessed(state.iterations() * 36);
}
BENCHMARK(BM_BoardFrameOf36Stones);

void BM_SyncAndShowTheWeave(benchmark::State& state) {
    BoardScene scene;
    Core::WeaveState weave;
    weave.Bind({Core::Pattern(Core::StoneType::Attack, {{2, 3}, {3, 3}, {4, 3}}),
                {2, 3},
                false,
                Core::BurstAxis::Row});
    for (auto _ : state) {
        // The board and weave stay the same between passes, so this times a repeated sync, not a
        // change.
        scene.View.Sync(scene.Board);
        scene.View.SetBound(&weave, &scene.Board);
    }
}
BENCHMARK(BM_SyncAndShowTheWeave);

// A row of three clears, the column above falls and three new stones drop in: about 45 frames.
void BM_PlaybackOfOneStep(benchmark::State& state) {
    BoardScene scene;
    Core::ResolutionResult result;
    Core::ResolutionStep step;
    step.Patterns.push_back(Core::Pattern(Core::StoneType::Attack, {{2, 3}, {3, 3}, {4, 3}}));
    step.Cleared = {{2, 3}, {3, 3}, {4, 3}};
    for (int x = 2; x <= 4; ++x) {
        // Bottom up, so each stone falls into a cell just emptied: for x = 2, (2,2) goes to (2,3),
        // then (2,1) to (2,2), then (2,0) to (2,1), which frees the top cell for the spawn.
        for (int y = 2; y >= 0; --y) step.Falls.push_back({{x, y}, {x, y + 1}});
        step.Spawns.push_back({{x, 0}, Core::StoneType::Rune, 1});
    }
    result.Steps.push_back(step);
    for (auto _ : state) {
        // One iteration is a whole playback, stepped until the routine ends, so the time reported
        // is per resolution and not per frame.
        auto handle = scene.View.StartRoutine(scene.View.PlayResolution(result, scene.Board));
        while (handle.Running()) scene.World.Step(0);
    }
}
BENCHMARK(BM_PlaybackOfOneStep)->Unit(benchmark::kMicrosecond);

void BM_SpritePoolSteadyState(benchmark::State& state) {
    Engine::World world;
    Game::SpritePool pool(world.CreateObject("Shards"), "Shard", 27);
    std::vector<Engine::SpriteRenderer*> taken;
    for (auto _ : state) {
        // Keeps the vector's capacity, so only the first pass allocates for it.
        taken.clear();
        for (int i = 0; i < 64; ++i) taken.push_back(&pool.Take(nullptr));
        // Disabling is all that happens to the 64 renderers before the next pass takes as many
        // again.
        for (Engine::SpriteRenderer* renderer : taken) renderer->SetEnabled(false);
    }
    state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_SpritePoolSteadyState);

}  // namespace
