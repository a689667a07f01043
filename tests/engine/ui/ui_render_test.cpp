// Real frames of the UI, drawn headless into a render target and read back.
#include "engine/render/render_target.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/runtime/shared.h"
#include "engine/runtime/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/gl/headless.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace Ombrel::Engine {
namespace {

using Testing::Near;
using Testing::SharedGl;

// The same colour twice, as bytes to compare pixels with and as floats to clear with. The two must
// stay in step, because untouched pixels are compared exactly.
constexpr Rgba8 Background{20, 24, 32, 255};
constexpr Engine::Colour BackgroundColour{20 / 255.0f, 24 / 255.0f, 32 / 255.0f, 1};

// A phone-shaped screen drawn into a render target; UI laid out for 1080 x 1920.
class UiFrameTest : public ::testing::Test {
  protected:
    // Sets up a canvas that draws into the render target at the target's own size. With the 1080 x
    // 1920 reference and a match of 0.5, the 1080 x 2400 frame has a scale of about 1.118, so
    // canvas units and pixels differ and a missed conversion shows.
    UiFrameTest() : _ready(SharedGl()), target(FrameWidth, FrameHeight, "UI frame") {
        root = &world.CreateObject("Canvas");
        canvas = &root->AddComponent<Canvas>();
        canvas->Scaler = {{1080, 1920}, 0.5f};
        canvas->System().SetScreenSize(Vector2{FrameWidth, FrameHeight});
        canvas->System().SetTargetFramebuffer(target.Framebuffer());
    }

    GameObject& Element(const std::string& name, GameObject& parent, RectLayout layout) {
        GameObject& object = parent.CreateChild(name);
        object.AddComponent<RectTransform>().SetLayout(layout);
        return object;
    }
    // With both anchors and the pivot at the parent's centre, the size delta is the size itself
    // and the position counts from that centre.
    static RectLayout Centred(Vector2 position, Vector2 size) {
        return {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, position, size};
    }

    // Draws one frame and reads it back; also keeps it as a PNG beside the tests for a look.
    Image Draw(const std::string& name) {
        // Clears first, so that a pixel no element covers reads back as the background. The step
        // then runs one frame of the world, so a change to a component shows up only in the next
        // Draw.
        target.Clear(BackgroundColour);
        world.Step(1.0 / 60.0);
        Image image = target.ReadPixels();
        if (const char* dir = std::getenv("OMBREL_TEST_DATA")) {
            SavePng(image, std::filesystem::path(dir) / ("ui_" + name + ".png"));
        }
        return image;
    }
    // The pixel under a screen point (origin lower-left).
    static Rgba8 At(const Image& image, Vector2 screen) {
        // Image rows count from the top, so screen y = 0 is row 2399 of 2400. The casts drop the
        // fraction and pick the pixel that holds the point.
        return image.At(static_cast<int>(screen.x), image.Height - 1 - static_cast<int>(screen.y));
    }
    // Canvas units to screen pixels about the screen's centre.
    Vector2 Screen(Vector2 units) const {
        // With the scale of 1.118, the point (100, 100) lands at about (651.8, 1311.8).
        return Vector2{FrameWidth / 2, FrameHeight / 2} + units * canvas->ScaleFactor();
    }

    static constexpr float FrameWidth = 1080;
    static constexpr float FrameHeight = 2400;
    // Declared before the target because members are built in this order: SharedGl has to run
    // before the render target is made. On the way out the world goes first, then the target its
    // canvas draws into.
    HeadlessGl& _ready;
    RenderTarget target;
    World world;
    GameObject* root = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(UiFrameTest, LabelDrawsEveryGlyphSharpAndInItsColour) {
    GameObject& text = Element("Text", *root, Centred({0, 0}, {900, 300}));
    // The text below is split before the digits 2 and 3 because a hex escape takes in every hex
    // digit that follows it, and these would become part of the symbol's last byte.
    auto& label = text.AddComponent<Label>();
    // The game's symbols: middle dot, times, em dash, minus.
    label.Text =
        "WAVE 4  \xC2\xB7  45 / 120\nBLOCK \xC3\x97"
        "2 \xE2\x80\x94 <color=#E04A5A>\xE2\x88\x92"
        "3</color>";
    label.FontSize = 56;
    label.Alignment = TextAlignment::Centre;
    label.Vertical = TextVerticalAlignment::Middle;
    label.Colour = {0.96f, 0.91f, 0.80f, 1};
    const Image image = Draw("label");

    // Every inked glyph shows: its quad holds pixels close to the text's colour.
    const UiDrawList& list = canvas->System().DrawList();
    // All glyphs come from one texture, so the whole text is a single call, the coloured part
    // included.
    ASSERT_EQ(list.Size(), 1u);
    const UiMesh& mesh = list.begin()->Mesh;
    ASSERT_EQ(mesh.Vertices.size() % 4, 0u);
    int glyphs = 0;
    for (size_t q = 0; q < mesh.Vertices.size(); q += 4, ++glyphs) {
        // Each glyph has four vertices, and the first and third are opposite corners. They are
        // already in screen pixels, so they are read without going through Screen.
        const Vector2 lo = mesh.Vertices[q].Position;
        const Vector2 hi = mesh.Vertices[q + 2].Position;
        // Taken from the vertex and not from the label, so that the glyphs inside the colour tag
        // are held to the tag's colour.
        const Engine::Colour c = mesh.Vertices[q].Colour;
        const Rgba8 want{static_cast<std::uint8_t>(c.r * 255 + .5f),
                         static_cast<std::uint8_t>(c.g * 255 + .5f),
                         static_cast<std::uint8_t>(c.b * 255 + .5f), 255};
        // One pixel of nearly full colour is enough for a glyph. Blurred thin strokes would blend
        // with the background and never come that close.
        bool solid = false;
        for (float y = lo.y; y < hi.y && !solid; y += 1)
            for (float x = lo.x; x < hi.x && !solid; x += 1)
                solid = Near(At(image, {x + .5f, y + .5f}), want, 6);
        EXPECT_TRUE(solid) << "glyph " << glyphs << " at " << lo.x << "," << lo.y;
        // Quads sit on whole pixels, so the atlas is copied 1:1 and edges stay crisp.
        EXPECT_FLOAT_EQ(lo.x, std::round(lo.x)) << glyphs;
        EXPECT_FLOAT_EQ(lo.y, std::round(lo.y)) << glyphs;
    }
    // The first line has 5 + 1 + 6 = 12 inked characters (the word with its digit, the dot, the
    // numbers with their slash). The second has 5 + 1 + 1 + 1 + 2 = 10.
    EXPECT_EQ(glyphs, 22) << "every character but the spaces has ink, the four symbols included";

    // Nothing is drawn outside the text's block.
    const Vector2 corner = Screen({-450, -150});
    EXPECT_EQ(At(image, {corner.x - 20, corner.y - 20}), Background);
    EXPECT_EQ(At(image, {10, 10}), Background);
}

TEST_F(UiFrameTest, NestedSizeLinesOfARunsEndDrawAtTheirSizes) {
    GameObject& text = Element("Callout", *root, Centred({0, 0}, {1000, 700}));
    auto& label = text.AddComponent<Label>();
    label.Text =
        "<size=60%>The Weave slips</size>\nScore 48213\n<size=46%>wave 7 \xC2\xB7 312 s</size>\n"
        "<size=60%>+3 skill points\n<size=46%><b>Fill a pool to the brim</b>\nand 2 more</size></size>";
    label.FontSize = 120;
    label.Alignment = TextAlignment::Centre;
    label.Vertical = TextVerticalAlignment::Middle;
    label.Colour = {0.88f, 0.17f, 0.33f, 1};
    const Image image = Draw("callout");
    const TextLayout& layout = label.Layout();
    ASSERT_EQ(layout.Lines.size(), 6u);
    // Sizes in percent refer to the label's font size and not to the enclosing tag: 46% inside 60%
    // gives 0.46, not 0.6 * 0.46 = 0.276. The last line is still inside the inner tag, so it keeps
    // 0.46 as well.
    const float expected[] = {0.6f, 1, 0.46f, 0.6f, 0.46f, 0.46f};
    for (size_t i = 0; i < 6; ++i) {
        const TextLine& line = layout.Lines[i];
        // Ink across the line's middle, at its own height.
        const float mid = line.Baseline + line.Ascent * 0.35f;
        int inked = 0;
        for (float x = line.Left; x < line.Left + line.Width; x += 2) {
            // The layout is in canvas units around the box's centre. The box is centred on the
            // canvas, so Screen converts the points with no further shift.
            const Rgba8 seen = At(image, Screen({x, mid}));
            // The text's red is about 0.88 * 255 = 224 and the background's is 20, so 120 tells
            // them apart even on softened edges.
            if (seen.R > 120) ++inked;
        }
        EXPECT_GT(inked, 3) << "line " << i;
        EXPECT_NEAR(line.Ascent / layout.Lines[1].Ascent, expected[i], 0.03f) << "line " << i;
    }
}

TEST_F(UiFrameTest, RadialFillOfAQuarterCoversTheTopRightQuadrant) {
    GameObject& dial = Element("Dial", *root, Centred({0, 0}, {400, 400}));
    auto& image = dial.AddComponent<UiImage>();
    image.Colour = {0, 1, 0, 1};
    image.Type = ImageType::Filled;
    image.FillMethod = FillMethod::Radial360;
    image.FillOrigin = FillOrigin::Top;
    image.FillClockwise = true;
    // A quarter turn clockwise from the top runs from twelve to three o'clock, which is the top
    // right quadrant.
    image.FillAmount = 0.25f;
    const Image frame = Draw("radial_fill");
    const Rgba8 green{0, 255, 0, 255};
    struct Probe {
        Vector2 at;  // canvas units from the dial's centre
        bool filled;
    };
    // The point (195, 195) is some 276 units from the centre but must be filled, since the sweep
    // cuts a square and not a disc. The last two points lie just past the edge at 200, and those
    // with a -20 just across the two cuts.
    const Probe probes[] = {
        {.at = {20, 180}, .filled = true},     {.at = {180, 20}, .filled = true},
        {.at = {100, 100}, .filled = true},    {.at = {195, 195}, .filled = true},
        {.at = {-20, 180}, .filled = false},   {.at = {180, -20}, .filled = false},
        {.at = {-100, -100}, .filled = false}, {.at = {-100, 100}, .filled = false},
        {.at = {100, -100}, .filled = false},  {.at = {210, 100}, .filled = false},
        {.at = {100, 210}, .filled = false},
    };
    for (const Probe& p : probes) {
        const Rgba8 seen = At(frame, Screen(p.at));
        EXPECT_TRUE(Near(seen, p.filled ? green : Background)) << p.at.x << "," << p.at.y;
    }
    // Nothing may remain at 0, not even a sliver, so a point that was green before must now be
    // background.
    image.FillAmount = 0;
    const Image empty = Draw("radial_fill_empty");
    EXPECT_EQ(At(empty, Screen({100, 100})), Background);
}

TEST_F(UiFrameTest, ImagesShowTheirPicturesKeptInAspectAndTexturesByTheirUvRect) {
    // Red on the left and blue on the right, one pixel each. Point filtering keeps the two from
    // blending when they are stretched.
    Image picture = Image::Filled(2, 1, {255, 0, 0, 255});
    picture.Set(1, 0, {0, 0, 255, 255});
    auto texture = Texture::FromImage(picture, FilterMode::Point);
    GameObject& icon = Element("Icon", *root, Centred({-250, 0}, {400, 400}));
    auto& image = icon.AddComponent<UiImage>();
    image.Sprite = Sprite::Whole(texture, 1);
    image.PreserveAspect = true;  // a 400 x 200 band across the middle
    GameObject& video = Element("Video", *root, Centred({250, 0}, {200, 200}));
    auto& frame = video.AddComponent<TextureImage>();
    frame.Texture = texture;
    // Starts at half the width and covers half of it, so only the blue pixel shows. The probes
    // near both ends of the rectangle must agree, or some red has slipped in.
    frame.UvRect = {0.5f, 0, 0.5f, 1};  // the right half only
    frame.Colour = {1, 1, 1, 0.5f};
    const Image shot = Draw("images");
    const Rgba8 red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    EXPECT_TRUE(Near(At(shot, Screen({-350, 0})), red));
    EXPECT_TRUE(Near(At(shot, Screen({-150, 0})), blue));
    // x = -250 is the seam between the two pixels, so either colour is right. The height matters
    // here: 90 is inside the band's half height of 100, and 150 below is outside it.
    EXPECT_TRUE(Near(At(shot, Screen({-250, 90})), red) || Near(At(shot, Screen({-250, 90})), blue));
    EXPECT_EQ(At(shot, Screen({-250, 150})), Background) << "the picture keeps its 2:1 aspect";
    // Half of blue over the background is (20 / 2, 24 / 2, (32 + 255) / 2), or about (10, 12,
    // 144). The tolerance of 4 leaves room for rounding.
    EXPECT_TRUE(Near(At(shot, Screen({180, 0})), {10, 12, 144, 255}, 4))
        << "half-transparent blue over the background";
    EXPECT_TRUE(Near(At(shot, Screen({320, 0})), {10, 12, 144, 255}, 4));
}

// An 8 x 8 picture: a 2-pixel red border around a green centre, sliced with 20 UI units per border
// (0.1 texture pixels per unit), under a canvas scaler that is not 1.
Shared<Sprite> SlicedTestSprite() {
    Image picture = Image::Filled(8, 8, {255, 0, 0, 255});
    for (int y = 2; y < 6; ++y) {
        for (int x = 2; x < 6; ++x) picture.Set(x, y, {0, 255, 0, 255});
    }
    // The last argument gives the borders in texture pixels, 2 on each side, which matches the red
    // frame painted above.
    return Sprite::Whole(Texture::FromImage(picture, FilterMode::Point), 100, {2, 2, 2, 2});
}

TEST_F(UiFrameTest, SlicedImageKeepsItsBordersAtTheirSizeAtEverySize) {
    const Rgba8 red{255, 0, 0, 255}, green{0, 255, 0, 255};
    // Wide, tall, large and small. Even the smallest, 60 units, leaves 60 - 2 * 20 = 20 for the
    // centre, so the borders are not squeezed here.
    const Vector2 sizes[] = {{200, 200}, {600, 100}, {120, 500}, {60, 60}};
    for (const Vector2 size : sizes) {
        const std::string name = "sliced_" + std::to_string(static_cast<int>(size.x)) + "x" +
                                 std::to_string(static_cast<int>(size.y));
        GameObject& plate = Element("Plate", *root, Centred({0, 0}, size));
        auto& image = plate.AddComponent<UiImage>();
        image.Sprite = SlicedTestSprite();
        image.Type = ImageType::Sliced;
        image.PixelsPerUnitMultiplier = 0.1f;
        const Image shot = Draw(name);
        const Vector2 half = size / 2;
        constexpr float in = 3;  // canvas units inside an edge
        struct Probe {
            Vector2 at;
            Rgba8 colour;
        };
        // For the 200 unit plate the left border runs from -100 to -80. The probes at -97 and -83
        // must be red and the one at -77 green, which pins the border's end to within 3 units.
        const Probe probes[] = {
            {.at = {-half.x + in, 0}, .colour = red},
            {.at = {half.x - in, 0}, .colour = red},  // left and right borders
            {.at = {0, half.y - in}, .colour = red},
            {.at = {0, -half.y + in}, .colour = red},  // top and bottom borders
            {.at = {-half.x + 20 - in, 0}, .colour = red},
            {.at = {-half.x + 20 + in, 0}, .colour = green},  // the border ends at 20 units
            {.at = {half.x - 20 + in, 0}, .colour = red},
            {.at = {0, half.y - 20 - in}, .colour = green},
            {.at = {half.x + in, 0}, .colour = Background},
            {.at = {0, -half.y - in}, .colour = Background},
        };
        for (const Probe& p : probes) {
            EXPECT_TRUE(Near(At(shot, Screen(p.at)), p.colour)) << name << " at " << p.at.x << "," << p.at.y;
        }
        // Plates are all centred on the same spot, so one left active would show around the next,
        // smaller one.
        plate.SetActive(false);
    }
}

TEST_F(UiFrameTest, SlicedImageSmallerThanItsBordersShrinksThemInProportion) {
    // Two borders need 40 units and only 20 are there, so each shrinks by half to 10. They meet in
    // the middle, and the whole plate is red.
    GameObject& plate = Element("Plate", *root, Centred({0, 0}, {20, 20}));  // half of two 20-unit borders
    auto& image = plate.AddComponent<UiImage>();
    image.Sprite = SlicedTestSprite();
    image.Type = ImageType::Sliced;
    image.PixelsPerUnitMultiplier = 0.1f;
    const Image shot = Draw("sliced_small");
    const Rgba8 red{255, 0, 0, 255};
    EXPECT_TRUE(Near(At(shot, Screen({-6, 6})), red)) << "corners whole, never turned inside out";
    EXPECT_TRUE(Near(At(shot, Screen({6, -6})), red));
    EXPECT_EQ(At(shot, Screen({14, 0})), Background);
    // A sprite without borders draws whole, as a simple image does.
    image.Sprite = Sprite::Whole(Texture::White(), 100);
    image.Colour = {0, 0, 1, 1};
    const Image plain = Draw("sliced_borderless");
    EXPECT_TRUE(Near(At(plain, Screen({0, 0})), {0, 0, 255, 255}));
}

TEST_F(UiFrameTest, ScrollViewClipsItsContentToTheViewport) {
    GameObject& view = Element("Scroll", *root, Centred({0, 0}, {600, 400}));
    auto& scroll = view.AddComponent<ScrollView>();
    // Anchored to the view's top edge and stretched to its width. The content is 1200 high in a
    // view of 400, which leaves 800 units to scroll.
    GameObject& content = Element("Content", view, {{0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 1200}});
    scroll.Content = content.GetComponent<RectTransform>();
    // Three bands down the content: red, green, blue, 400 units each.
    const Engine::Colour bands[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    for (int i = 0; i < 3; ++i) {
        // Bands hang from the content's top at 0, -400 and -800, so they follow the content as it
        // scrolls.
        GameObject& band = Element("Band", content, {{0, 1}, {1, 1}, {.5f, 1}, {0, -400.0f * i}, {0, 400}});
        band.AddComponent<UiImage>().Colour = bands[i];
    }
    const Rgba8 red{255, 0, 0, 255}, blue{0, 0, 255, 255};

    const Image top = Draw("scroll_top");
    // The view shows y from -200 to 200, exactly the height of one band, so at the top red must
    // fill it from edge to edge.
    EXPECT_TRUE(Near(At(top, Screen({0, 190})), red));
    EXPECT_TRUE(Near(At(top, Screen({0, -190})), red));
    EXPECT_EQ(At(top, Screen({0, -230})), Background) << "the green band below the viewport is cut away";
    EXPECT_EQ(At(top, Screen({320, 0})), Background) << "nothing spills sideways";

    // Position 1 is the top and 0 the bottom, so 0.75 scrolls (1 - 0.75) * 800 = 200 units. The
    // seam between red and green then lies at y = 0, and the probes stay 100 units away from it.
    scroll.SetVerticalNormalizedPosition(0.75f);  // 200 units down: red above, green below
    const Image middle = Draw("scroll_middle");
    EXPECT_TRUE(Near(At(middle, Screen({0, 100})), red));
    EXPECT_TRUE(Near(At(middle, Screen({0, -100})), {0, 255, 0, 255}));
    EXPECT_EQ(At(middle, Screen({0, 230})), Background);

    // The full 800 units leave just the last band, 800 to 1200 down the content, in view.
    scroll.SetVerticalNormalizedPosition(0);
    const Image bottom = Draw("scroll_bottom");
    EXPECT_TRUE(Near(At(bottom, Screen({0, 0})), blue));
    EXPECT_EQ(At(bottom, Screen({0, 230})), Background) << "the bands above the viewport are cut away";
    EXPECT_EQ(At(bottom, Screen({0, -230})), Background);
}

}  // namespace
}  // namespace Ombrel::Engine
