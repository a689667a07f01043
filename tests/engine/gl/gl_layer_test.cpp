/*
 * Checks the GL context, framebuffer readback, owning handles and PNG files, drawing on a real
 * headless context. Tests on the shared context call SharedGl() first, since the Gl calls and
 * handle factories need a context to be current. The last test opens and closes contexts of its
 * own instead, to see what a handle does once its context has gone. TargetFixture gives both kinds
 * a surface to draw on. The PNG tests open no context and work in a folder that PngTest makes
 * before each test and removes after it.
 */
#include "engine/gl/gl_object.h"
#include "engine/gl/image.h"
#include "engine/gl/readback.h"
#include "tests/engine/gl/headless.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace Ombrel::Engine {
namespace {

using Testing::Near;
using Testing::SharedGl;

TEST(GlContextTest, OpensEsContextWithShaderHeaders) {
    GlContext& context = SharedGl().Context();
    ASSERT_TRUE(Gl::Loaded());
    EXPECT_EQ(context.Profile(), GlProfile::Es3);
    // rfind with position 0 can match only at the start, so this is a prefix test that accepts any
    // 3.x version.
    EXPECT_EQ(context.Version().rfind("OpenGL ES 3", 0), 0u) << context.Version();
    EXPECT_EQ(context.ShaderHeader(GL_VERTEX_SHADER), "#version 300 es\n");
    // ES gives fragment shaders no default float precision, so their header must declare one;
    // vertex shaders have a default.
    EXPECT_EQ(context.ShaderHeader(GL_FRAGMENT_SHADER), "#version 300 es\nprecision mediump float;\n");
}

// An RGBA8 texture bound to a framebuffer, as every frame that is read back is drawn.
struct TargetFixture {
    GlTexture texture = MakeGlTexture();
    GlFramebuffer framebuffer = MakeGlFramebuffer();
    // Leaves the texture and framebuffer bound, so the caller's next clears and status checks act
    // on this target.
    TargetFixture(int width, int height) {
        Gl::BindTexture(GL_TEXTURE_2D, texture.Id());
        Gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        Gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer.Id());
        Gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.Id(), 0);
    }
};

TEST(ReadbackTest, ReturnsRowsTopDownAndRestoresBinding) {
    SharedGl();
    TargetFixture target(8, 6);
    ASSERT_EQ(Gl::CheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    Gl::Viewport(0, 0, 8, 6);
    Gl::ClearColor(0, 0, 1, 1);
    Gl::Clear(GL_COLOR_BUFFER_BIT);
    // GL's y runs upwards: this paints the lower-left 3 × 2 pixels red.
    Gl::Enable(GL_SCISSOR_TEST);
    Gl::Scissor(0, 0, 3, 2);
    Gl::ClearColor(1, 0, 0, 1);
    Gl::Clear(GL_COLOR_BUFFER_BIT);
    Gl::Disable(GL_SCISSOR_TEST);
    // Moves only the read binding away from the target, so the check at the end can tell a
    // restored binding from one left on the framebuffer that was read.
    Gl::BindFramebuffer(GL_READ_FRAMEBUFFER, 0);

    const Image image = ReadFramebuffer(target.framebuffer.Id(), 8, 6);
    ASSERT_EQ(image.Width, 8);
    ASSERT_EQ(image.Height, 6);
    struct Case {
        int x, y;
        Rgba8 expected;
    };
    // The image row is 5 minus the GL row, so the red GL rows 0 and 1 land in rows 5 and 4, at x 0
    // to 2. A readback left unflipped would show red at (0, 0).
    const Case cases[] = {
        {.x = 0, .y = 5, .expected = {255, 0, 0, 255}},
        {.x = 2, .y = 4, .expected = {255, 0, 0, 255}},  // bottom-left corner is red
        {.x = 3, .y = 5, .expected = {0, 0, 255, 255}},
        {.x = 0, .y = 3, .expected = {0, 0, 255, 255}},  // just outside it
        {.x = 0, .y = 0, .expected = {0, 0, 255, 255}},
        {.x = 7, .y = 0, .expected = {0, 0, 255, 255}},  // the top row
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(image.At(c.x, c.y), c.expected)) << "pixel " << c.x << "," << c.y;
    }
    GLint bound = -1;
    Gl::GetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
    Gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

TEST(ReadbackTest, RejectsEmptyArea) {
    SharedGl();
    EXPECT_THROW(ReadFramebuffer(0, 0, 4), std::invalid_argument);
}

TEST(GlObjectTest, MoveTransfersOwnershipAndResetReleases) {
    SharedGl();
    GlTexture a = MakeGlTexture();
    const GLuint id = a.Id();
    ASSERT_NE(id, 0u);
    GlTexture b = std::move(a);
    // The moved-from handle holds 0, so its destructor has no texture to delete and b stays the
    // sole owner.
    EXPECT_EQ(a.Id(), 0u);
    EXPECT_EQ(b.Id(), id);
    GlTexture c = MakeGlTexture();
    c = std::move(b);  // c's own texture is released, b's taken over
    EXPECT_EQ(c.Id(), id);
    c.Reset();
    EXPECT_FALSE(c);
    EXPECT_EQ(Gl::GetError(), static_cast<GLenum>(GL_NO_ERROR));
}

class PngTest : public ::testing::Test {
  protected:
    // The process id keeps test processes that run at the same time out of each other's folders.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("ombrel_png_test_" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(folder); }
    void TearDown() override { std::filesystem::remove_all(folder); }
};

TEST_F(PngTest, RoundTripKeepsEveryPixelAndOrientation) {
    Image image = Image::Filled(3, 2, {10, 20, 30, 255});
    image.Set(0, 0, {255, 0, 0, 128});
    // Full green under zero alpha is lost if colour is multiplied by alpha on the way. This pixel
    // and the one at (0, 0) sit in opposite corners, so a flip in either direction shows too.
    image.Set(2, 1, {0, 255, 0, 0});
    const auto path = folder / "frame.png";
    SavePng(image, path);
    const Image loaded = LoadPng(path);
    EXPECT_EQ(loaded.Width, 3);
    EXPECT_EQ(loaded.Height, 2);
    EXPECT_EQ(loaded.Pixels, image.Pixels);
    EXPECT_FALSE(std::filesystem::exists(folder / "frame.png.tmp"));
}

TEST_F(PngTest, FailuresThrowAndLeaveNoFile) {
    EXPECT_THROW(LoadPng(folder / "missing.png"), std::runtime_error);
    { std::ofstream(folder / "junk.png") << "not a png"; }
    EXPECT_THROW(LoadPng(folder / "junk.png"), std::runtime_error);
    // The image is valid here, so the throw comes from the path: missing parent folders are an
    // error and are not created.
    EXPECT_THROW(SavePng(Image::Filled(2, 2, {}), folder / "no" / "such" / "dir.png"), std::runtime_error);
    EXPECT_THROW(SavePng(Image{}, folder / "empty.png"), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(folder / "empty.png"));
    EXPECT_THROW(Image::Filled(-1, 2, {}), std::invalid_argument);
}

TEST_F(PngTest, WritesThroughLinksAndRefusesWhatIsNoFile) {
    const Image image = Image::Filled(2, 2, {1, 2, 3, 4});
    // The target is relative, so it resolves against the link's own folder. It does not exist yet,
    // so the save has to create shot.png through a dangling link.
    std::filesystem::create_symlink("shot.png", folder / "link.png");
    SavePng(image, folder / "link.png");
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.png")) << "the link was replaced";
    EXPECT_EQ(LoadPng(folder / "shot.png").Pixels, image.Pixels);

    // Opening a pipe for writing normally blocks until a reader comes, and none does here, so a
    // save that simply opened it would hang the test.
    ASSERT_EQ(::mkfifo((folder / "pipe.png").c_str(), 0600), 0);
    // The folder inside shows later whether a refused save disturbed what the directory held.
    std::filesystem::create_directories(folder / "box.png" / "inside");
    for (const char* name : {"pipe.png", "box.png"}) {
        SCOPED_TRACE(name);
        try {
            SavePng(image, folder / name);
            // Records a failure without leaving the test, so the other name is still tried.
            ADD_FAILURE() << "written";
        } catch (const std::runtime_error& error) {
            // The reason is the first error met, never the clean-up's "Success".
            EXPECT_THAT(error.what(), ::testing::HasSubstr("is not a regular file"));
            EXPECT_THAT(error.what(), ::testing::Not(::testing::HasSubstr("Success")));
        }
    }
    EXPECT_EQ(std::filesystem::status(folder / "pipe.png").type(), std::filesystem::file_type::fifo);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "box.png" / "inside"));
    try {
        SavePng(image, folder / "no" / "such" / "dir.png");
        ADD_FAILURE() << "written";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("No such file or directory"));
    }
    // The four entries are link.png, shot.png, pipe.png and box.png. The iterator does not
    // descend, so the folder inside box.png is not counted.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 4)
        << "no temporary is left";
}

TEST(GlObjectTest, HandlesFromAClosedContextReleaseNothingInTheNextOne) {
    // Held by pointer so that this context can be closed while the handle made in it lives on.
    auto first = std::make_unique<HeadlessGl>(8, 8);
    GlTexture stale = MakeGlTexture();
    first.reset();
    HeadlessGl second(8, 8);
    TargetFixture live(4, 4);  // its texture may well get the stale handle's name
    stale.Reset();
    // Had the stale release deleted the live texture, the framebuffer would have lost its image.
    EXPECT_EQ(Gl::CheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    EXPECT_EQ(Gl::GetError(), static_cast<GLenum>(GL_NO_ERROR));
    Gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace
}  // namespace Ombrel::Engine
