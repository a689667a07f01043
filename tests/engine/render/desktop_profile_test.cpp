#include "engine/gl/headless_gl.h"
#include "tests/engine/render/render_fixture.h"

#include <gtest/gtest.h>

namespace Ombrel::Engine {
namespace {

using namespace Testing;

// Machines without ES fall back to desktop GL 3.3 core: the same shaders must build and draw there.
TEST(DesktopProfileTest, ShadersBuildAndDrawOnCoreProfile) {
    // Starts as a fresh process does, with no context open.
    Testing::CloseSharedGl();
    ASSERT_FALSE(Gl::Loaded());
    std::unique_ptr<HeadlessGl> gl;
    try {
        gl = std::make_unique<HeadlessGl>(16, 16, GlProfile::Core33);
    } catch (const std::runtime_error& error) {
        GTEST_SKIP() << "no desktop GL here: " << error.what();
    }
    EXPECT_EQ(gl->Context().Profile(), GlProfile::Core33);
    EXPECT_EQ(gl->Context().ShaderHeader(GL_FRAGMENT_SHADER), "#version 330 core\n");
    for (const char* file : {"stone_face.glsl", "threat_ring.glsl"}) {
        EXPECT_NO_THROW(Shader::Load(file, std::filesystem::path(OMBREL_ASSET_DIR) / "shaders" / file))
            << file;
    }
    TestFrame frame(16, 16, 8);
    ASSERT_EQ(GlContext::Current(), &gl->Context());
    frame.Sprite(WhiteSquare(), {0, 0}, {0, 1, 0, 1});
    const Image image = frame.Draw();
    ExpectPixels(frame, image, {{{0, 0}, Green}, {{0.8f, 0.8f}, Black}}, "core profile");
}

}  // namespace
}  // namespace Ombrel::Engine
