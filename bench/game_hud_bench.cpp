// The HUD's per-frame costs: a steady stream of energy motes with their trails, and a ready vessel
// flaming. Both reach a steady state in which pooled images and trails are only reused.

#include <benchmark/benchmark.h>

#include "engine/render/texture.h"
#include "engine/runtime/world.h"
#include "engine/ui/rect_transform.h"
#include "game/hud/energy_motes.h"
#include "game/hud/pool_vessel.h"

namespace {

using namespace Ombrel;

std::shared_ptr<const Engine::Sprite> Dot() { return Engine::Sprite::Whole(Engine::Texture::White(), 4); }

// Logic only: the UI is not drawn, so the figure is the motes' own stepping.
void BM_MotesFrameWithTrails(benchmark::State& state) {
    const int perFrame = static_cast<int>(state.range(0));
    Engine::World world;
    world.GetTime().SetCaptureStep(1.0 / 60);
    Engine::GameObject& layer = world.CreateObject("Motes");
    layer.AddComponent<Engine::RectTransform>().SetSizeDelta({1080, 1920});
    auto& motes = layer.AddComponent<Game::EnergyMotes>();
    motes.MoteSprite = Dot();
    motes.TrailSprite = Dot();
    auto& target = world.CreateObject("Target").AddComponent<Engine::RectTransform>();
    target.SetLocalPosition({300, 700, 0});
    Engine::GameObject& follow = world.CreateObject("Follow");
    auto send = [&] { motes.FromRect(&target, &follow, {1, 0.5f, 0.2f, 1}, perFrame); };
    for (int i = 0; i < 120; ++i) {
        send();
        world.Step(0);
    }
    for (auto _ : state) {
        send();
        world.Step(0);
    }
    state.counters["in_flight"] = motes.InFlight();
    state.counters["trails"] = motes.Trails();
}
BENCHMARK(BM_MotesFrameWithTrails)->Arg(1)->Arg(4);

void BM_ReadyVesselFrame(benchmark::State& state) {
    Engine::World world;
    world.GetTime().SetCaptureStep(1.0 / 60);
    Engine::GameObject& object = world.CreateObject("Vessel");
    object.AddComponent<Engine::RectTransform>().SetSizeDelta({200, 200});
    auto& vessel = object.AddComponent<Game::PoolVessel>();
    vessel.MoteSprite = Dot();
    vessel.Set(30, 12, 30, true);
    for (int i = 0; i < 120; ++i) world.Step(0);
    for (auto _ : state) world.Step(0);
    state.counters["motes"] = vessel.LiveMotes();
}
BENCHMARK(BM_ReadyVesselFrame);

}  // namespace
