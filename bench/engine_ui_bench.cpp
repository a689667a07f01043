// Costs of the UI's per-frame work without GL: text layout, glyph quads from a warm atlas, and a
// whole UI frame (layout, pointer routing, collecting draws) of a screen of buttons and labels.
#include <benchmark/benchmark.h>

#include "engine/runtime/world.h"
#include "engine/text/text_layout.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_system.h"

namespace Ombrel::Engine {
namespace {

// Function statics, so the fonts are loaded and the atlas made at the first call, and later
// benchmarks get the same atlas with the glyphs already in it. The atlas is built on the fonts, so
// they must be declared first; statics are destroyed in reverse order.
GlyphAtlas& Atlas() {
    static const auto fonts = FontLibrary::FromDirectory(FontLibrary::DefaultDirectory());
    static GlyphAtlas atlas(*fonts, 1024);
    return atlas;
}

// \xC2\xB7 is the UTF-8 middle dot. The space after it ends the hex escape: a digit there would be
// read as part of it.
constexpr const char* ClosingCallout =
    "<size=60%>The Weave slips</size>\nScore 48213\n<size=46%>wave 7 \xC2\xB7 312 s</size>\n"
    "<size=60%>+3 skill points\n<size=46%>Fill a pool to the brim\nBreak a wave\nand 2 more</size></size>";

void BM_LayOutCallout(benchmark::State& state) {
    GlyphAtlas& atlas = Atlas();
    TextSettings settings;
    settings.FontSize = 96;
    settings.Alignment = TextAlignment::Centre;
    for (auto _ : state) {
        TextLayout layout = LayOutText(ClosingCallout, settings, {-450, -300, 900, 600}, 2.5f, atlas.Fonts());
        benchmark::DoNotOptimize(layout);
    }
}
BENCHMARK(BM_LayOutCallout);

void BM_GlyphQuadsWarm(benchmark::State& state) {
    GlyphAtlas& atlas = Atlas();
    TextSettings settings;
    settings.FontSize = 96;
    const TextLayout layout =
        LayOutText(ClosingCallout, settings, {-450, -300, 900, 600}, 2.5f, atlas.Fonts());
    // An untimed pass draws the text's glyphs into the atlas; without it the first timed pass
    // would pay for any still missing.
    BuildGlyphQuads(layout, atlas);
    for (auto _ : state) benchmark::DoNotOptimize(BuildGlyphQuads(layout, atlas));
}
BENCHMARK(BM_GlyphQuadsWarm);

// A graphic as cheap as can be, so the frame measures the UI system itself.
class Panel : public Graphic {
  protected:
    void PopulateMesh(UiMesh& mesh, const Rect& rect, const UiBuildContext&) override {
        mesh.Quad(rect, {0, 0, 1, 1}, Colour);
    }
};

void BM_UiFrame(benchmark::State& state) {
    World world;
    GameObject& root = world.CreateObject("Canvas");
    root.AddComponent<Canvas>().System().SetScreenSize(Vector2{1080, 2400});
    const int rows = static_cast<int>(state.range(0));
    for (int i = 0; i < rows; ++i) {
        GameObject& row = root.CreateChild("Row");
        // Rows are 60 apart and 56 high, a gap of 4. Row 19 lies at -1180 but row 99 at -5980,
        // beyond the screen height of 2400.
        row.AddComponent<RectTransform>().SetLayout(
            {{0, 1}, {1, 1}, {.5f, 1}, {0, -40.0f - 60.0f * static_cast<float>(i)}, {-40, 56}});
        row.AddComponent<Panel>();
        row.AddComponent<Button>();
        GameObject& text = row.CreateChild("Text");
        text.AddComponent<RectTransform>().Stretch();
        auto& label = text.AddComponent<Label>();
        label.Text = "Row " + std::to_string(i) + " \xC2\xB7 RESET";
        label.FontSize = 32;
    }
    // The first frame's one-time work on the new objects stays out of the timing.
    world.Step(1.0 / 60.0);
    for (auto _ : state) {
        // The same point each frame, the middle of the screen.
        world.GetInput().PointerMove({540, 1200});
        world.Step(1.0 / 60.0);
    }
}
BENCHMARK(BM_UiFrame)->Arg(20)->Arg(100);

}  // namespace
}  // namespace Ombrel::Engine
