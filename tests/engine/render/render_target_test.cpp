/*
 * Checks that a render target's texture stays the same object while the target is drawn into,
 * resized, released and created again, so whoever holds it keeps seeing the current picture. One
 * frame's target is shown as a sprite in a second frame, and pixels are read back to catch a
 * flipped or stale image. A last test checks that uploading an image of another size keeps the GL
 * texture.
 */
#include "engine/render/render_target.h"
#include "tests/engine/render/render_fixture.h"

#include <gtest/gtest.h>

namespace Ombrel::Engine {
namespace {

using namespace Testing;

TEST(RenderTargetTest, DrawnIntoThenSampledKeepsItsPicture) {
    SharedGl();
    // Draw a green top half and a red bottom half into a 16 × 16 target.
    TestFrame offscreen(16, 16, 8);  // spans -1..1 both ways
    auto& top = offscreen.Sprite(WhiteSquare(), {0, 0.5f}, {0, 1, 0, 1});
    auto& bottom = offscreen.Sprite(WhiteSquare(), {0, -0.5f}, {1, 0, 0, 1});
    // Sliced mode lets SetSize stretch the unit square to 2 × 1. Centred at y 0.5 and -0.5, the
    // two sprites fill the halves 0 to 1 and -1 to 0 exactly.
    top.SetDrawMode(SpriteDrawMode::Sliced);
    top.SetSize({2, 1});
    bottom.SetDrawMode(SpriteDrawMode::Sliced);
    bottom.SetSize({2, 1});
    offscreen.Draw();

    // Show the target's texture as a 2 × 2 unit sprite in another frame.
    TestFrame screen(32, 32, 8);
    // 16 pixels at 8 per unit make a 2 × 2 sprite in a 4 × 4 unit view, so the probe at x 1.5
    // falls outside it. Green must still be the upper half, which fails if the target is sampled
    // upside down.
    screen.Sprite(Sprite::Whole(offscreen.target.Texture(), 8), {0, 0}, {1, 1, 1, 1});
    Image image = screen.Draw();
    EXPECT_TRUE(Near(screen.At(image, {0, 0.5f}), Green)) << Describe(screen.At(image, {0, 0.5f}));
    EXPECT_TRUE(Near(screen.At(image, {0, -0.5f}), Red));
    EXPECT_TRUE(Near(screen.At(image, {1.5f, 0}), Black));

    // Drawn into again: whoever samples it sees the new picture.
    offscreen.target.Clear({0, 0, 1, 1});
    image = screen.Draw();
    EXPECT_TRUE(Near(screen.At(image, {0, 0.5f}), Blue));
}

TEST(RenderTargetTest, ResizeReleaseAndCreateKeepTheTextureObject) {
    SharedGl();
    RenderTarget target(8, 4, "Boss A");
    const auto texture = target.Texture();
    EXPECT_EQ(target.Name(), "Boss A");
    EXPECT_TRUE(target.IsCreated());

    target.Resize(20, 10);
    EXPECT_EQ(target.Texture(), texture);
    EXPECT_EQ(texture->Width(), 20);
    target.Clear({1, 0, 0, 1});
    const Image pixels = target.ReadPixels();
    EXPECT_EQ(pixels.Width, 20);
    EXPECT_EQ(pixels.Height, 10);
    // The last column and row of the new size show that the clear reached the whole resized
    // target, not just the old 8 × 4.
    EXPECT_TRUE(Near(pixels.At(19, 9), Red));

    target.Release();
    EXPECT_FALSE(target.IsCreated());
    // Releasing gives up the GL texture but not the object, which remembers its 20 × 10 size for
    // Create to use again.
    EXPECT_EQ(texture->Id(), 0u);
    EXPECT_THROW(target.ReadPixels(), std::logic_error);
    target.Clear({0, 1, 0, 1});  // harmless while released

    target.Create();
    EXPECT_TRUE(target.IsCreated());
    EXPECT_EQ(texture->Width(), 20);
    target.Clear({0, 1, 0, 1});
    EXPECT_TRUE(Near(target.ReadPixels().At(0, 0), Green));

    EXPECT_THROW(RenderTarget(0, 4), std::invalid_argument);
    EXPECT_THROW(target.Resize(4, -1), std::invalid_argument);
}

}  // namespace
}  // namespace Ombrel::Engine

namespace Ombrel::Engine {
namespace {

using namespace Testing;

TEST(TextureTest, UploadOfAnotherSizeKeepsTheGlTextureAndDrawsTheNewPixels) {
    SharedGl();
    auto texture = Texture::FromImage(Image::Filled(4, 4, Red));
    const GLuint id = texture->Id();
    texture->Upload(Image::Filled(8, 2, Blue));
    EXPECT_EQ(texture->Id(), id);
    EXPECT_EQ(texture->Width(), 8);
    EXPECT_EQ(texture->Height(), 2);
    TestFrame frame(16, 16, 8);
    frame.Sprite(Sprite::Whole(texture, 8), {0, 0}, {1, 1, 1, 1});
    // 8 × 2 pixels at 8 per unit draw as 1 × 0.25 units, so the sprite ends at y 0.125 and the
    // probe at 0.4 sees the background.
    ExpectPixels(frame, frame.Draw(), {{{0, 0}, Blue}, {{0, 0.4f}, Black}});
    EXPECT_THROW(texture->Upload(Image{}), std::invalid_argument);
}

}  // namespace
}  // namespace Ombrel::Engine
