/*
 * Steps a world with and without a camera and reads the window's own framebuffer, to see that a
 * step by itself draws the scene to the screen.
 */
#include "engine/render/world_render_pass.h"
#include "engine/gl/readback.h"
#include "tests/engine/render/render_fixture.h"

#include <gtest/gtest.h>

namespace Ombrel::Engine {
namespace {

using namespace Testing;

TEST(WorldRenderPassTest, EachFrameDrawsTheWorldThroughTheMainCameraOntoTheScreen) {
    SharedGl();  // a 64 × 64 window
    World world;
    world.SetScreenSize(64, 64);
    auto& sprite = world.CreateObject("Stone").AddComponent<SpriteRenderer>();
    sprite.SetSprite(WhiteSquare());
    sprite.SetColour({0, 1, 0, 1});

    // No camera: the frame leaves the screen alone.
    Gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    // Blue is neither the sprite's nor the camera's colour, so finding it after the step proves
    // that nothing was drawn over it.
    Gl::ClearColor(0, 0, 1, 1);
    Gl::Clear(GL_COLOR_BUFFER_BIT);
    world.Step(1.0 / 60);
    EXPECT_TRUE(Near(ReadFramebuffer(0, 64, 64).At(32, 32), Blue));

    GameObject& eye = world.CreateObject("Main Camera");
    auto& camera = eye.AddComponent<Camera>();
    camera.OrthographicSize = 2;  // 16 pixels per unit
    camera.BackgroundColour = {1, 0, 0, 1};
    eye.GetTransform().SetLocalPosition({1, 0, -10});  // the stone sits a unit left of centre
    world.Step(1.0 / 60);
    const Image frame = ReadFramebuffer(0, 64, 64);
    // The stone lies one unit, or 16 pixels, left of the middle column 32, so it covers about
    // columns 8 to 24. Column 40 is beyond it and shows the camera's background.
    EXPECT_TRUE(Near(frame.At(16, 32), Green)) << Describe(frame.At(16, 32));
    EXPECT_TRUE(Near(frame.At(40, 32), Red));
    EXPECT_EQ(world.Service<WorldRenderPass>().LastDrawCalls(), 1);
}

}  // namespace
}  // namespace Ombrel::Engine
