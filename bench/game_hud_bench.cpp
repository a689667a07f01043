// The HUD's per-frame costs: a steady stream of energy motes with their trails, a ready vessel
// flaming, and a whole HUD frame. Each reaches a steady state in which pooled images and trails are
// only reused.

#include <benchmark/benchmark.h>

#include <vector>

#include "core/board_text.h"
#include "core/boss_script.h"
#include "core/encounter.h"
#include "core/ruleset.h"
#include "engine/render/texture.h"
#include "engine/runtime/shared.h"
#include "engine/runtime/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/hud/energy_motes.h"
#include "game/hud/pool_vessel.h"
#include "tests/game/hud/hud_rig.h"

namespace {

using namespace Ombrel;

Engine::Shared<Engine::Sprite> Dot() {
    return Engine::Sprite::Whole(Engine::Texture::White(), 4);
}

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

namespace {

using namespace Ombrel;

// A whole HUD frame as the board screen plays it, without GL (the UI's draws are collected, not
// rasterised): five vessels (one flaming, one gathering), the boss bar held, a cast of four glyphs
// formed and thrown at the board in turn, and a strike always in flight.
void BM_HudFrame(benchmark::State& state) {
    Engine::World world;
    world.GetTime().SetCaptureStep(1.0 / 60);
    world.SetScreenSize(1080, 2340);
    Game::Testing::HudRig rig(world);
    // Stones (drawn without art) for the cast's motes to fly to.
    rig.View->Build(Core::BoardText::Parse(
        "A S V M R A\nS V M R A S\nV M R A S V\nM R A S V M\nR A S V M R\nA S V M R A"));
    Core::Encounter fight(Core::BossScript::Stage(1), 1, 0);
    rig.Boss->Bind(&fight);
    rig.Boss->Hold(&fight);
    Core::Ruleset rules;
    rig.Hud->Configure(&rules);
    Core::PayoutTotals totals;
    totals.Momentum = 30;  // ready: flaming
    totals.Guard = 8;
    totals.Essence = 5;
    rig.Hud->SetTotals(totals, 2);
    const std::vector<Core::Coord> cells{{0, 0}, {2, 1}, {4, 3}, {5, 5}};
    Engine::RectTransform& from = Engine::RectTransformOf(rig.Hud->PoolVessels[0]->Owner());
    int frame = 0;
    auto step = [&] {
        if (frame % 30 == 0) {
            rig.Cast->Form(Core::AfflictionKind::Threat, 2, 4);
            rig.Hud->PoolVessels[1]->Gather(0.5f);
        }
        if (frame % 30 == 15) rig.Cast->Throw(cells, Core::AfflictionKind::Threat, 2);
        if (!rig.Strikes->Busy())
            rig.Strikes->StartRoutine(rig.Strikes->Discharge(
                &from, rig.Boss->BossFill.Get(), {1, 0.4f, 0.3f, 1}, Game::StrikeFx::Kind::Slash, {}));
        rig.Hud->SetWindow(1200, 2000);
        rig.Boss->Show(&fight);
        world.Step(0);
        ++frame;
    };
    for (int i = 0; i < 240; ++i) step();
    for (auto _ : state) step();
    state.counters["draw_calls"] = static_cast<double>(rig.Canvas->System().DrawList().Size());
    state.counters["strike_parts"] = rig.Strikes->Live();
    state.counters["motes"] = rig.Motes->InFlight();
}
BENCHMARK(BM_HudFrame);

}  // namespace
