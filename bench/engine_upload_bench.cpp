// What a frame pays in this thread to send pixels to the GPU: a video picture into its target's
// texture, and one new glyph into a full-size glyph atlas. Timed in this thread's CPU (the driver's
// copy into texture storage happens here; its rasterising threads stay out).
#include <benchmark/benchmark.h>

#include "bench/thread_clock.h"
#include "engine/gl/gl_api.h"
#include "engine/gl/headless_gl.h"
#include "engine/render/texture.h"
#include "engine/render/world_text.h"

namespace {

using namespace Ombrel::Engine;
using Ombrel::Bench::ThreadSeconds;

// Arg: the picture's width and height (a backdrop loop's 256², the intro's cap of 1080 × 1920).
void BM_UploadVideoPicture(benchmark::State& state) {
    HeadlessGl gl(64, 64);
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    const Image picture = Image::Filled(width, height, {90, 60, 120, 255});
    const auto texture = Texture::FromImage(picture);
    for (auto _ : state) {
        const double start = ThreadSeconds();
        texture->UploadRows(picture.Width, picture.Height, picture.Pixels);
        state.SetIterationTime(ThreadSeconds() - start);
        state.PauseTiming();
        Gl::Finish();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UploadVideoPicture)
    ->Args({256, 256})
    ->Args({1080, 1920})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A glyph never drawn before, into an atlas grown to 1024² and then to 2048², and sent to the GPU.
void BM_NewGlyphIntoAFullSizeAtlas(benchmark::State& state) {
    HeadlessGl gl(64, 64);
    WorldTextResources text;
    GlyphAtlas& atlas = *text.Atlas();
    const int size = static_cast<int>(state.range(0));
    // Large letters grow it to the size wanted; then small glyphs of many scripts, each one new.
    for (int pixels = 120; atlas.Size() < size; pixels += 4)
        for (char32_t c = U'A'; c <= U'Z'; ++c) atlas.Get(FontStyle::Bold, pixels, c);
    char32_t c = 0x100;
    auto next = [&] { atlas.Get(FontStyle::Regular, 14, c++); };
    text.AtlasTexture();
    for (auto _ : state) {
        const std::uint64_t epoch = atlas.Epoch();
        const double start = ThreadSeconds();
        next();
        text.AtlasTexture();
        state.SetIterationTime(ThreadSeconds() - start);
        if (atlas.Epoch() != epoch) {
            state.SkipWithError("the atlas changed size");
            break;
        }
        state.PauseTiming();
        Gl::Finish();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NewGlyphIntoAFullSizeAtlas)
    ->Arg(1024)
    ->Arg(2048)
    ->Iterations(1500)
    ->Repetitions(5)
    ->ReportAggregatesOnly()
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
