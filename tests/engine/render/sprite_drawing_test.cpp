/*
 * Draws small scenes through a TestFrame, reads the picture back and checks single points, so that
 * each expectation ties a place in the world to a colour. The drawing tests share one path: create
 * sprites, change their renderers, call Draw, then look pixels up by world position. Positions
 * count in units and textures in pixels, and the numbers below turn on the scale between them. The
 * SpriteTest cases draw nothing and check what sprite creation refuses and measures; they bring GL
 * up first because they make textures without a frame.
 */
#include "engine/render/sprite_renderer.h"
#include "tests/engine/render/render_fixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace Ombrel::Engine {
namespace {

using namespace Testing;

TEST(SpriteDrawingTest, DrawsSpritesAtTheirPlacesWithTheirColours) {
    TestFrame frame(64, 32, 8);  // the view spans x -4..4, y -2..2
    // The square is one unit across, so this one covers x -2.5..-1.5 and y -0.5..0.5. At 8 pixels
    // per unit the probes 0.45 from its centre fall inside the edge and those at 0.6 fall outside.
    frame.Sprite(WhiteSquare(), {-2, 0}, {1, 0, 0, 1});
    frame.Sprite(WhiteSquare(), {2, 1}, {0, 1, 0, 1});
    auto& hidden = frame.Sprite(WhiteSquare(), {0, -1}, {0, 0, 1, 1});
    hidden.SetEnabled(false);
    const Image image = frame.Draw();
    ExpectPixels(frame, image,
                 {
                     {{-2, 0}, Red},
                     {{-2.45f, 0.45f}, Red},
                     {{-1.55f, -0.45f}, Red},  // inside, near corners
                     {{-2.6f, 0}, Black},
                     {{-1.4f, 0}, Black},
                     {{-2, 0.6f}, Black},  // just outside
                     {{2, 1}, Green},
                     {{0, -1}, Black},  // disabled draws nothing
                 });
}

TEST(SpriteDrawingTest, HigherOrderDrawsOnTopAndEqualOrdersKeepCreationOrder) {
    struct Case {
        const char* name;
        int firstOrder, secondOrder;
        Rgba8 expectedOnTop;  // first is red, second blue
        // Cases that leave these out tie at 0, so only the order and then the creation order
        // decide.
        int firstTie = 0, secondTie = 0;
    };
    // Orders are compared first, then tie-breaks, then creation: 7 with tie-break 5 still loses to
    // 8 with 0. The extreme pair guards against comparing by subtraction, since the largest int
    // minus the smallest does not fit in an int.
    const Case cases[] = {
        {.name = "first higher", .firstOrder = 3, .secondOrder = -2, .expectedOnTop = Red},
        {.name = "second higher", .firstOrder = -2, .secondOrder = 3, .expectedOnTop = Blue},
        {.name = "equal: made later on top", .firstOrder = 7, .secondOrder = 7, .expectedOnTop = Blue},
        {.name = "equal, the first with the higher tie-break",
         .firstOrder = 7,
         .secondOrder = 7,
         .expectedOnTop = Red,
         .firstTie = 1,
         .secondTie = 0},
        {.name = "the tie-break never beats the order",
         .firstOrder = 7,
         .secondOrder = 8,
         .expectedOnTop = Blue,
         .firstTie = 5,
         .secondTie = 0},
        {.name = "a negative tie-break stays below",
         .firstOrder = 7,
         .secondOrder = 7,
         .expectedOnTop = Red,
         .firstTie = 0,
         .secondTie = -3},
        {.name = "the extreme orders",
         .firstOrder = std::numeric_limits<int>::max(),
         .secondOrder = std::numeric_limits<int>::min(),
         .expectedOnTop = Red},
    };
    for (const Case& c : cases) {
        // A new frame for each case keeps the sprites of the case before out of the picture.
        TestFrame frame(32, 32, 8);
        frame.Sprite(WhiteSquare(), {0, 0}, {1, 0, 0, 1}, c.firstOrder).SetSortingTieBreak(c.firstTie);
        frame.Sprite(WhiteSquare(), {0.5f, 0}, {0, 0, 1, 1}, c.secondOrder).SetSortingTieBreak(c.secondTie);
        const Image image = frame.Draw();
        // Red covers x -0.5..0.5 and blue 0..1, so 0.25 lies in the overlap and shows which is on
        // top. The next two points each lie in one square only and prove that both were drawn.
        EXPECT_TRUE(Near(frame.At(image, {0.25f, 0}), c.expectedOnTop)) << c.name;
        EXPECT_TRUE(Near(frame.At(image, {-0.4f, 0}), Red)) << c.name;
        EXPECT_TRUE(Near(frame.At(image, {0.9f, 0}), Blue)) << c.name;
    }
}

// The list keeps its renderers in drawing order, so a renderer moved between frames must be found
// again when it is switched off or destroyed.
TEST(SpriteDrawingTest, ARendererMovedBetweenFramesIsDrawnInItsNewPlaceAndLeavesCleanly) {
    TestFrame frame(32, 32, 8);
    // All three squares cover the same spot, so the centre pixel names whichever was drawn last.
    auto& red = frame.Sprite(WhiteSquare(), {0, 0}, {1, 0, 0, 1}, 1);
    frame.Sprite(WhiteSquare(), {0, 0}, {0, 0, 1, 1}, 2);
    auto& green = frame.Sprite(WhiteSquare(), {0, 0}, {0, 1, 0, 1}, 3);
    EXPECT_TRUE(Near(frame.At(frame.Draw(), {0, 0}), Green));

    red.SetSortingOrder(4);
    EXPECT_TRUE(Near(frame.At(frame.Draw(), {0, 0}), Red));
    red.SetSortingTieBreak(-1);
    // Red and green now both have order 4; green's tie-break of 0 beats red's -1, so green is
    // drawn later.
    green.SetSortingOrder(4);
    EXPECT_TRUE(Near(frame.At(frame.Draw(), {0, 0}), Green)) << "the tie-break puts red first among equals";

    green.SetEnabled(false);
    EXPECT_TRUE(Near(frame.At(frame.Draw(), {0, 0}), Red));
    // Destruction completes at the end of a step, so one runs before the next picture. Green is
    // still switched off, which leaves blue alone.
    frame.world.Destroy(red.Owner());
    frame.world.Step(0.01);
    EXPECT_TRUE(Near(frame.At(frame.Draw(), {0, 0}), Blue));
    // The order changes while green is switched off, and must count when it comes back: 0 lies
    // below blue's 2.
    green.SetSortingOrder(0);
    green.SetEnabled(true);
    EXPECT_TRUE(Near(frame.At(frame.Draw(), {0, 0}), Blue)) << "switched on again in its new place";
    // Blue and green remain; the destroyed renderer must have left the list.
    EXPECT_EQ(frame.Rendering().Renderers().Count(), 2u);
}

TEST(SpriteDrawingTest, ReorderingAfterCreationAndTranslucencyBlend) {
    TestFrame frame(32, 32, 8);
    frame.Sprite(WhiteSquare(), {0, 0}, {1, 0, 0, 1}, 5);
    auto& above = frame.Sprite(WhiteSquare(), {0, 0}, {0, 0, 1, 0.5f}, 0);
    // Created at 0 the blue square would lie under red's 5; 6 lifts it above, where its alpha can
    // blend.
    above.SetSortingOrder(6);
    const Image image = frame.Draw();
    // Half of red's 255 and half of blue's 255 are each about 127.5, so the tolerance of 3 absorbs
    // rounding either way. The result stays opaque.
    EXPECT_TRUE(Near(frame.At(image, {0, 0}), {128, 0, 127, 255}, 3)) << Describe(frame.At(image, {0, 0}));
}

TEST(SpriteDrawingTest, TextureRowsKeepTheirPlaceFromPngToScreen) {
    // Top half green, bottom half red, a blue pixel in the top-left corner.
    Image picture = Image::Filled(4, 4, Red);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) picture.Set(x, y, Green);
    }
    picture.Set(0, 0, Blue);
    // The process id keeps test processes running side by side from writing to the same file.
    const auto path =
        std::filesystem::temp_directory_path() / ("ombrel_rows_" + std::to_string(::getpid()) + ".png");
    SavePng(picture, path);
    TestFrame frame(32, 32, 8);
    auto texture = Texture::Load(path, FilterMode::Point);
    // The file can go as soon as the texture is loaded, before the expectations, so that a failing
    // one leaves nothing behind.
    std::filesystem::remove(path);
    EXPECT_EQ(texture->Name, path.stem().string());
    // A sprite of the left half only, to check sub-rectangles too.
    auto sprite = Sprite::Create(texture, {0, 0, 2, 4}, {0.5f, 0.5f}, 4);
    // 2 × 4 pixels at 4 per unit make 0.5 × 1 units.
    EXPECT_EQ(sprite->Size(), (Vector2{0.5f, 1}));
    frame.Sprite(sprite, {0, 0}, {1, 1, 1, 1});
    const Image image = frame.Draw();
    EXPECT_TRUE(Near(frame.At(image, {0, 0.3f}), Green));
    EXPECT_TRUE(Near(frame.At(image, {0, -0.3f}), Red));
    // One texture pixel is 0.25 units wide here, so the blue corner covers x -0.25..0 and y
    // 0.25..0.5. A picture flipped in either direction would show another colour at this point.
    EXPECT_TRUE(Near(frame.At(image, {-0.2f, 0.45f}), Blue));
    EXPECT_TRUE(Near(frame.At(image, {0.4f, 0}), Black));  // the right half of the texture is not drawn
}

TEST(SpriteDrawingTest, NineSliceKeepsItsBordersAtEverySize) {
    // The texture is made before the first TestFrame, so GL has to be up already.
    SharedGl();
    // 8 × 8 pixels at 8 per unit: a 2-pixel red border (0.25 units) around a green centre.
    Image picture = Image::Filled(8, 8, Red);
    for (int y = 2; y < 6; ++y) {
        for (int x = 2; x < 6; ++x) picture.Set(x, y, Green);
    }
    auto texture = Texture::FromImage(picture, FilterMode::Point);
    auto sprite = Sprite::Whole(texture, 8, {2, 2, 2, 2});
    // The sprite's natural size, one stretched along each axis, and one below the natural size,
    // where two borders of 0.25 still leave a centre of 0.25.
    const Vector2 sizes[] = {{1, 1}, {3, 1}, {1.5f, 3.5f}, {0.75f, 0.75f}};
    for (const Vector2 size : sizes) {
        TestFrame frame(80, 80, 16);  // 0.25 units = 4 pixels
        auto& tile = frame.Sprite(sprite, {0, 0}, {1, 1, 1, 1});
        tile.SetDrawMode(SpriteDrawMode::Sliced);
        tile.SetSize(size);
        EXPECT_EQ(tile.Bounds().extents, size / 2);
        const Image image = frame.Draw();
        const Vector2 half = size / 2;
        // Probing a pixel to either side of an edge avoids asking for the edge itself. At width 3
        // the left border runs from -1.5 to -1.25, so -1.4375 and -1.3125 are red and -1.1875 is
        // green.
        const float in = 1.0f / 16;  // one pixel inside
        ExpectPixels(frame, image,
                     {
                         {{-half.x + in, 0}, Red},
                         {{half.x - in, 0}, Red},  // left and right borders
                         {{0, half.y - in}, Red},
                         {{0, -half.y + in}, Red},  // top and bottom borders
                         {{-half.x + 0.25f - in, 0}, Red},
                         {{-half.x + 0.25f + in, 0}, Green},  // border ends at 0.25
                         {{half.x - 0.25f - in, 0}, Green},
                         {{0, half.y - 0.25f - in}, Green},
                         {{half.x + in, 0}, Black},
                     },
                     "size " + std::to_string(size.x) + "x" + std::to_string(size.y));
    }
}

TEST(SpriteDrawingTest, SliceSmallerThanItsBordersShrinksThemInProportion) {
    SharedGl();
    Image picture = Image::Filled(8, 8, Red);
    for (int y = 2; y < 6; ++y) {
        for (int x = 2; x < 6; ++x) picture.Set(x, y, Green);
    }
    auto sprite = Sprite::Whole(Texture::FromImage(picture, FilterMode::Point), 8, {2, 2, 2, 2});
    TestFrame frame(32, 32, 16);
    auto& tile = frame.Sprite(sprite, {0, 0}, {1, 1, 1, 1});
    tile.SetDrawMode(SpriteDrawMode::Sliced);
    // Two borders of 0.25 need 0.5 units but have 0.25, so each shrinks by half to 0.125 and no
    // green centre is left.
    tile.SetSize({0.25f, 0.25f});  // half the width of two borders
    const Image image = frame.Draw();
    EXPECT_TRUE(Near(frame.At(image, {-0.1f, 0.1f}), Red));
    EXPECT_TRUE(Near(frame.At(image, {0.1f, -0.1f}), Red));
    // The slice ends at 0.125, so a border kept at its full width must not spill out to here.
    EXPECT_TRUE(Near(frame.At(image, {0.2f, 0}), Black));
}

TEST(SpriteTest, RejectsBadShapes) {
    SharedGl();
    auto texture = Texture::White();  // 4 × 4
    struct Case {
        const char* name;
        Rect rect;
        float pixelsPerUnit;
        SpriteBorder border;
    };
    // Each case breaks one rule. The first rect runs from 2 to 6 in a texture 4 wide; the borders
    // of 3 and 2 would each fit alone, but their sum of 5 exceeds the rect's 4.
    const Case cases[] = {
        {.name = "rect past the texture", .rect = {2, 0, 4, 4}, .pixelsPerUnit = 4, .border = {}},
        {.name = "empty rect", .rect = {0, 0, 0, 4}, .pixelsPerUnit = 4, .border = {}},
        {.name = "negative origin", .rect = {-1, 0, 2, 2}, .pixelsPerUnit = 4, .border = {}},
        {.name = "zero pixels per unit", .rect = {0, 0, 4, 4}, .pixelsPerUnit = 0, .border = {}},
        {.name = "borders wider than the rect",
         .rect = {0, 0, 4, 4},
         .pixelsPerUnit = 4,
         .border = {3, 0, 2, 0}},
        {.name = "negative border", .rect = {0, 0, 4, 4}, .pixelsPerUnit = 4, .border = {0, -1, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(Sprite::Create(texture, c.rect, {0.5f, 0.5f}, c.pixelsPerUnit, c.border),
                     std::invalid_argument)
            << c.name;
    }
    EXPECT_THROW(Sprite::Whole(nullptr), std::invalid_argument);
}

TEST(SpriteTest, MeasuresInWorldUnitsAroundItsPivot) {
    SharedGl();
    auto texture = Texture::Blank(64, 32);
    // The pivot {0, 1} is the top left corner, so the sprite extends right and down from its
    // origin. 32 × 16 pixels at 16 per unit make 2 × 1 units, which puts the centre at (1, -0.5).
    auto sprite = Sprite::Create(texture, {16, 0, 32, 16}, {0, 1}, 16);
    EXPECT_EQ(sprite->Size(), (Vector2{2, 1}));
    EXPECT_EQ(sprite->LocalBounds().centre, (Vector2{1, -0.5f}));
    EXPECT_EQ(sprite->LocalBounds().extents, (Vector2{1, 0.5f}));
    // Fractions of the whole texture: 16/64 = 0.25 for the start, 32/64 and 16/32 = 0.5 for the
    // size.
    EXPECT_EQ(sprite->Uv(), (Rect{0.25f, 0, 0.5f, 0.5f}));
}

}  // namespace
}  // namespace Ombrel::Engine
