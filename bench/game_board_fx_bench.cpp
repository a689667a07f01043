// A board frame with every effect on it: 36 stones, six threat marks of mixed kinds with their
// charge sparks, and a weave of three patterns with its threads, auras and motes, all in the baked
// art. Timed: the game layer's frame (the components' updates and the marks' sync), and the frame
// built for drawing; counted: the draw calls of that frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/thread_clock.h"
#include "core/board_text.h"
#include "engine/gl/gl_api.h"
#include "engine/gl/headless_gl.h"
#include "engine/render/batcher.h"
#include "engine/render/camera.h"
#include "engine/render/render_target.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/render/world_render_pass.h"
#include "engine/runtime/shared.h"
#include "engine/runtime/world.h"
#include "game/board/board_view.h"
#include "game/board/detonation_fx.h"
#include "game/board/shards.h"
#include "game/board/threat_charge.h"
#include "game/board/threat_marks.h"
#include "game/board/weave_threads.h"

namespace {

using namespace Ombrel;
using Bench::ThreadSeconds;
using Core::AfflictionKind;

const std::filesystem::path Assets{OMBREL_ASSET_DIR};

Engine::Shared<Engine::Sprite> Baked(const std::string& name, float perUnit = 128) {
    return Engine::Sprite::Whole(Engine::Texture::Load(Assets / "sprites" / (name + ".png")), perUnit, {},
                                 name);
}

std::shared_ptr<Game::StoneCatalog> BakedCatalog() {
    const char* const names[] = {"attack", "defense", "vitality", "arcane", "rune"};
    Game::StoneCatalog::Classes_t classes;
    for (Core::StoneType type : Core::StoneTypes::All) {
        Game::StoneClassArt art;
        art.Type = type;
        const std::string stem = std::string("stone_") + names[Core::StoneTypes::IndexOf(type)] + "_";
        for (int tier = 0; tier < 5; ++tier) {
            // 160 pixels a unit: a face swollen to 1.2 still fits its cell, so neighbours never
            // overlap and faces of one type are drawn together.
            art.Tiers[static_cast<std::size_t>(tier)].Normal = Baked(stem + std::to_string(tier), 160);
            art.Tiers[static_cast<std::size_t>(tier)].Highlight =
                Baked(stem + std::to_string(tier) + "_glow", 160);
        }
        classes.push_back(art);
    }
    auto catalog = std::make_shared<Game::StoneCatalog>();
    catalog->SetClasses(std::move(classes));
    return catalog;
}

struct EffectsScene {
    // A small target: the driver's rasterising is not timed, only waited for.
    Engine::HeadlessGl Gl{270, 480};
    Engine::RenderTarget Target{270, 480, "Bench Frame"};
    Engine::World World;
    Engine::Camera& Camera = World.CreateObject("Camera").AddComponent<Engine::Camera>();
    Engine::GameObject& BoardObject = World.CreateObject("Board");
    Game::BoardView* View = nullptr;
    Game::ThreatMarks* Marks = nullptr;
    Core::Board Board = Core::BoardText::Parse(
        "A S V M R A\nS V M R A S\nV A A A S V\nM R A S V M\nR A S R M R\nA S V R R A");
    Core::WeaveState Weave;
    int Tick = 0;

    EffectsScene() {
        World.GetTime().SetCaptureStep(1.0 / 60);
        Camera.SetPixelSize(270, 480);
        Camera.OrthographicSize = 6.4f;
        {
            Engine::World::BuildScope build(World);
            View = &BoardObject.AddComponent<Game::BoardView>();
            View->Catalog = BakedCatalog();
            Game::Shards& shards = BoardObject.AddComponent<Game::Shards>();
            shards.Sprites = {Baked("shard_0", 32), Baked("shard_1", 32), Baked("shard_2", 32),
                              Baked("shard_3", 32)};
            BoardObject.AddComponent<Game::DetonationFx>();
            Game::WeaveThreads& threads = BoardObject.AddComponent<Game::WeaveThreads>();
            threads.ThreadSprite = Baked("thread");
            threads.MoteSprite = Baked("mote");
            threads.AuraSprite = Baked("aura");
            Marks = &BoardObject.AddComponent<Game::ThreatMarks>();
            Game::ThreatCharge& charge = BoardObject.AddComponent<Game::ThreatCharge>();
            charge.Sprite = Baked("dot");
            Marks->Charge = &charge;
            Marks->Physical = {Baked("ring_physical_empty"), Baked("ring_physical_full")};
            Marks->Arcane = {Baked("ring_arcane_empty"), Baked("ring_arcane_full")};
            Marks->Infection = {Baked("ring_infection_empty"), Baked("ring_infection_full")};
            Marks->RingShader = Engine::Shader::Load("Threat Ring", Assets / "shaders" / "threat_ring.glsl");
            Marks->LevelChip = Baked("chip");
            Marks->Frost = Baked("frost");
            Marks->Void = Baked("void");
            Marks->Corruption = Baked("rot");
        }
        const struct {
            Core::Coord At;
            AfflictionKind Kind;
        } marks[] = {{{0, 0}, AfflictionKind::Threat},    {{5, 0}, AfflictionKind::ArcaneThreat},
                     {{0, 5}, AfflictionKind::Infection}, {{1, 4}, AfflictionKind::Corruption},
                     {{5, 5}, AfflictionKind::Frozen},    {{2, 0}, AfflictionKind::Void}};
        for (const auto& m : marks) {
            Board[m.At] =
                (m.Kind == AfflictionKind::Void ? Core::Cell::Void(Core::StoneType::Arcane) : Board[m.At])
                    .With({m.Kind, 1, 1'000'000'000, 0});
        }
        View->Build(Board);
        // Three bound patterns: the Attack row, the Rune corner and the Attack column through it.
        Weave.Bind({Core::Pattern(Core::StoneType::Attack, {{1, 2}, {2, 2}, {3, 2}, {2, 3}, {2, 1}}),
                    {},
                    false,
                    Core::BurstAxis::Row});
        Weave.Bind({Core::Pattern(Core::StoneType::Rune, {{3, 4}, {3, 5}, {4, 5}}),
                    {},
                    false,
                    Core::BurstAxis::Row});
        Weave.Bind({Core::Pattern(Core::StoneType::Attack, {{5, 2}, {5, 3}, {5, 4}}),
                    {},
                    false,
                    Core::BurstAxis::Row});
        threadsOf().Show(&Weave, &Board);
        // A few seconds in, so the sparks, motes and dancers run at their steady rates.
        for (int i = 0; i < 180; ++i) Frame();
    }

    Game::WeaveThreads& threadsOf() { return *BoardObject.GetComponent<Game::WeaveThreads>(); }

    void Frame() {
        Tick += 16;
        Marks->Sync(&Board, Tick, &Weave);
        World.Step(1.0 / 60);
    }
};

void BM_BoardEffectsFrameUpdate(benchmark::State& state) {
    EffectsScene scene;
    for (auto _ : state) scene.Frame();
    state.counters["marks"] = scene.Marks->Count();
    state.counters["threads"] = scene.threadsOf().ThreadCount();
    state.counters["motes"] = static_cast<double>(scene.threadsOf().Motes().size());
}
BENCHMARK(BM_BoardEffectsFrameUpdate)->Unit(benchmark::kMicrosecond);

// The frame's update and its build for drawing (sorting, batching, vertices), timed by hand in
// this thread's CPU time so that the upload and the driver's rasterising are left out.
void BM_BoardEffectsFrameWithDrawing(benchmark::State& state) {
    EffectsScene scene;
    Engine::RenderList& list = scene.World.Service<Engine::WorldRenderPass>().Renderers();
    Engine::Batcher batcher;
    int drawCalls = 0;
    // Where the time goes: the components' update, and the build for drawing.
    double updateSeconds = 0, buildSeconds = 0;
    for (auto _ : state) {
        batcher.ResetStats();
        batcher.Begin(scene.Target.Framebuffer(), scene.Target.Width(), scene.Target.Height(),
                      scene.Camera.ViewProjection());
        const double start = ThreadSeconds();
        scene.Frame();
        const double updated = ThreadSeconds();
        list.Draw(batcher, scene.Camera);
        const double built = ThreadSeconds();
        state.SetIterationTime(built - start);
        updateSeconds += updated - start;
        buildSeconds += built - updated;
        batcher.End();
        drawCalls = batcher.DrawCalls();
        Engine::Gl::Finish();
    }
    state.counters["draw_calls"] = drawCalls;
    state.counters["renderers"] = static_cast<double>(list.Count());
    const double frames = static_cast<double>(state.iterations());
    state.counters["update_us"] = updateSeconds / frames * 1e6;
    state.counters["build_us"] = buildSeconds / frames * 1e6;
}
BENCHMARK(BM_BoardEffectsFrameWithDrawing)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(2000);

// The same frame and build, handed to the driver untimed and into a one-pixel viewport: our CPU
// alone, without the software rasteriser's threads busy on the machine between frames.
void BM_BoardEffectsFrameBuilt(benchmark::State& state) {
    EffectsScene scene;
    Engine::RenderList& list = scene.World.Service<Engine::WorldRenderPass>().Renderers();
    Engine::Batcher batcher;
    for (auto _ : state) {
        batcher.Begin(scene.Target.Framebuffer(), 1, 1, scene.Camera.ViewProjection());
        scene.Frame();
        list.Draw(batcher, scene.Camera);
        state.PauseTiming();
        batcher.End();
        Engine::Gl::Finish();
        state.ResumeTiming();
    }
    state.counters["renderers"] = static_cast<double>(list.Count());
}
BENCHMARK(BM_BoardEffectsFrameBuilt)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
