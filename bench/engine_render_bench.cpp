// CPU cost of submitting a frame of world sprites: sorting, batching, vertex building and the
// GL calls, with the driver's own rasterising left out of the timing.
#include "engine/gl/headless_gl.h"
#include "engine/render/batcher.h"
#include "engine/render/camera.h"
#include "engine/render/render_target.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_render_pass.h"
#include "engine/runtime/shared.h"
#include "engine/runtime/world.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

using namespace Ombrel::Engine;

// 3000 sprites from one atlas in 20 sorting orders with 4 materials, orders and materials mixed
// at random in creation order. Laid out as a board-like grid (state 0), or scattered so they
// overlap (state 1), which forbids most regrouping.
// What is timed: Build = sorting, grouping and writing the vertices (our CPU work on any
// device); Submit = that plus the upload and the draw calls into the driver (here Mesa's
// software renderer, which does the vertex work itself on the CPU).
enum class Timed { Build, Submit };

void RunFrames(benchmark::State& state, Timed timed) {
    const bool overlapping = state.range(0) == 1;
    HeadlessGl gl(1080, 1920);
    RenderTarget target(1080, 1920, "Bench Frame");
    World world;
    Camera& camera = world.CreateObject("Camera").AddComponent<Camera>();
    camera.SetPixelSize(1080, 1920);
    camera.OrthographicSize = 16;
    auto atlas = Texture::FromImage(Image::Filled(256, 256, {200, 180, 160, 255}));
    std::vector<Shared<Sprite>> sprites;
    for (int i = 0; i < 16; ++i) {
        sprites.push_back(
            Sprite::Create(atlas, {static_cast<float>(i % 4) * 64, static_cast<float>(i / 4) * 64, 64, 64},
                           {0.5f, 0.5f}, 128));
    }
    std::vector<std::shared_ptr<Material>> materials;
    for (int i = 0; i < 4; ++i) {
        materials.push_back(std::make_shared<Material>(Shader::Find(Shader::DefaultSpriteName),
                                                       "Bench " + std::to_string(i)));
        materials.back()->SetColour({1, 1 - 0.2f * i, 1, 1});
    }
    RenderList& list = world.Service<WorldRenderPass>().Renderers();
    std::mt19937 random(7);
    const float half = camera.OrthographicSize;
    for (int i = 0; i < 3000; ++i) {
        GameObject& object = world.CreateObject("Sprite");
        auto* renderer = &object.AddComponent<SpriteRenderer>();
        renderer->SetSprite(sprites[random() % sprites.size()]);
        renderer->SetSharedMaterial(materials[random() % materials.size()]);
        renderer->SetSortingOrder(static_cast<int>(random() % 20) - 10);
        Vector2 at;
        if (overlapping) {
            std::uniform_real_distribution<float> x(-half * 0.56f, half * 0.56f), y(-half, half);
            at = {x(random), y(random)};
        } else {
            at = {-8.6f + (i % 50) * 0.35f, -15.5f + (i / 50) * 0.52f};  // 50 × 60 cells of 0.5 units
        }
        object.GetTransform().SetLocalPosition(Vector3(at));
        object.GetTransform().SetLocalScale({0.6f, 0.6f});
    }
    Batcher batcher;
    int drawCalls = 0;
    for (auto _ : state) {
        batcher.ResetStats();
        if (timed == Timed::Build) state.PauseTiming();
        batcher.Begin(target.Framebuffer(), target.Width(), target.Height(), camera.ViewProjection());
        if (timed == Timed::Build) state.ResumeTiming();
        list.Draw(batcher, camera);
        if (timed == Timed::Build) state.PauseTiming();
        batcher.End();
        drawCalls = batcher.DrawCalls();
        if (timed == Timed::Submit) state.PauseTiming();
        Gl::Finish();  // the driver rasterises: not ours to time
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = drawCalls;
    state.counters["sprites"] = static_cast<double>(list.Count());
}
void BM_BuildSprites(benchmark::State& state) {
    RunFrames(state, Timed::Build);
}
void BM_SubmitSprites(benchmark::State& state) {
    RunFrames(state, Timed::Submit);
}
// Arg 0: board-like grid; 1: scattered and overlapping.
BENCHMARK(BM_BuildSprites)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SubmitSprites)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
