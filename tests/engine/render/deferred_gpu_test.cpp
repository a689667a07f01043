#include "engine/gl/headless_gl.h"
#include "engine/render/render_target.h"
#include "engine/render/world_render_pass.h"
#include "tests/engine/render/render_fixture.h"

#include <gtest/gtest.h>

namespace Ombrel::Engine {
namespace {

using namespace Testing;

// Scenes are built, and components that draw are tested, without a GL context; what they made
// must then draw once a context is there.
TEST(DeferredGpuTest, ResourcesMadeWithoutAContextDrawOnceOneOpens) {
    // Starts as a fresh process does, with no context open.
    Testing::CloseSharedGl();
    ASSERT_FALSE(Gl::Loaded());
    const auto white = Texture::White();
    EXPECT_EQ(white->Width(), 4);
    auto sprite = Sprite::Whole(white, 4, {1, 1, 1, 1}, "BoardVeil");
    auto face = std::make_shared<Material>(Shader::Find("Sprites/Default"), "Backdrop");
    face->SetColour({0, 1, 0, 1});
    RenderTarget target(16, 16, "Boss A");
    EXPECT_FALSE(target.IsCreated());

    World world;
    world.SetScreenSize(16, 16);
    auto& camera = world.CreateObject("Camera").AddComponent<Camera>();
    camera.OrthographicSize = 1;
    auto& renderer = world.CreateObject("Veil").AddComponent<SpriteRenderer>();
    renderer.SetSprite(sprite);
    renderer.SetSharedMaterial(face);
    world.Step(1.0 / 60);  // the world pass has nothing to draw with and draws nothing

    HeadlessGl gl(16, 16);
    target.Create();
    ASSERT_TRUE(target.IsCreated());
    camera.SetPixelSize(16, 16);
    world.Service<WorldRenderPass>().RenderTo(target, camera);
    EXPECT_TRUE(Near(target.ReadPixels().At(8, 8), Green));
    EXPECT_TRUE(face->Shader()->HasProperty("_Color"));
}

// A headless run opens its context late: pixels sent after it opens must not be undone by what waited.
TEST(DeferredGpuTest, PixelsSentOnceAContextIsOpenReplaceWhatWaitedForIt) {
    Testing::CloseSharedGl();
    ASSERT_FALSE(Gl::Loaded());
    RenderTarget target(4, 4, "Boss A");  // storage waiting for a context
    const auto texture = Texture::FromImage(Image::Filled(4, 4, {255, 0, 0, 255}));  // red waiting

    HeadlessGl gl(16, 16);
    const Image green = Image::Filled(4, 4, {0, 255, 0, 255});
    target.Texture()->UploadRows(4, 4, green.Pixels);
    texture->Upload(green);
    ASSERT_TRUE(target.Create());
    EXPECT_TRUE(Near(target.ReadPixels().At(2, 2), Green)) << "the target's storage wiped the picture";

    World world;
    auto& camera = world.CreateObject("Camera").AddComponent<Camera>();
    camera.OrthographicSize = 1;
    camera.SetPixelSize(4, 4);
    world.CreateObject("Veil").AddComponent<SpriteRenderer>().SetSprite(Sprite::Whole(texture, 4));
    world.Service<WorldRenderPass>().RenderTo(target, camera);
    EXPECT_TRUE(Near(target.ReadPixels().At(2, 2), Green)) << "the texture's waiting red came back";
}

}  // namespace
}  // namespace Ombrel::Engine
