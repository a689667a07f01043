// Per-frame costs of the board's drag input and its dressing: a finger swinging between rails on a
// drag, and the idle hint streaming motes from its pool in the steady state.

#include <benchmark/benchmark.h>

#include "core/board_text.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/runtime/world.h"
#include "game/board/board_input.h"
#include "game/board/board_view.h"
#include "game/board/hint_glimmer.h"

namespace {

using namespace Ombrel;

struct DressedBoard {
    Engine::World World;
    Engine::GameObject& BoardObject = World.CreateObject("Board");
    Game::BoardView& View = BoardObject.AddComponent<Game::BoardView>();
    Engine::Camera& Camera = World.CreateObject("Eye").AddComponent<Engine::Camera>();

    DressedBoard() {
        World.GetTime().SetCaptureStep(1.0 / 60);
        Camera.SetPixelSize(1080, 2400);
        View.Build(Core::BoardText::Parse(
            "A S V M R A\nS V M R A S\nV M R A S V\nM R A S V M\nR A S V M R\nA S V M R A"));
        World.Step(1.0 / 60);
    }
    void Frame() { World.Step(1.0 / 60); }
};

void BM_DragFrameSwingingBetweenRails(benchmark::State& state) {
    DressedBoard scene;
    auto& input = scene.World.CreateObject("Input").AddComponent<Game::BoardInput>();
    input.Board = &scene.View;
    input.WouldRefuse = [](Core::Coord, Core::Coord) { return false; };
    const auto screen = [&](float x, float y) { return scene.Camera.WorldToScreenPoint({x, y, 0}).XY(); };
    scene.World.GetInput().PointerDown(screen(0.5f, 0.5f), true);
    scene.Frame();
    int frame = 0;
    for (auto _ : state) {
        // Short of full travel on one rail, then another: the partner changes every frame.
        const float k = (frame++ % 2) ? 0.4f : -0.4f;
        scene.World.GetInput().PointerMove(screen(0.5f + k, 0.5f + 0.4f));
        scene.Frame();
    }
}
BENCHMARK(BM_DragFrameSwingingBetweenRails)->Unit(benchmark::kMicrosecond);

void BM_HintFrameInSteadyState(benchmark::State& state) {
    DressedBoard scene;
    auto& hint = scene.BoardObject.AddComponent<Game::HintGlimmer>();
    hint.MoteSprite = hint.AuraSprite = Engine::Sprite::Whole(Engine::Texture::White(), 4);
    hint.Show({2, 2});
    for (int i = 0; i < 120; ++i) scene.Frame();
    for (auto _ : state) scene.Frame();
    state.counters["motes"] = hint.MotesInFlight();
}
BENCHMARK(BM_HintFrameInSteadyState)->Unit(benchmark::kMicrosecond);

}  // namespace
