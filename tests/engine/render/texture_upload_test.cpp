// What goes up to the GPU when pixels change: whole pictures, rows already in a texture's order,
// rectangles of a texture kept as stored, and the glyph atlas's new glyphs; read back to see that they
// land in place.
#include "engine/gl/gl_api.h"
#include "engine/gl/gl_object.h"
#include "engine/gl/readback.h"
#include "engine/render/texture.h"
#include "engine/render/world_text.h"
#include "tests/engine/gl/headless.h"

#include <gtest/gtest.h>

#include <vector>

namespace Ombrel::Engine {
namespace {

// Every rectangle sent by glTexSubImage2D while it lives, and how many whole allocations with pixels.
class UploadLog {
  public:
    UploadLog() : _real(Gl::TexSubImage2D), _realImage(Gl::TexImage2D) {
        Active() = this;
        Gl::TexSubImage2D = &Sub;
        Gl::TexImage2D = &Whole;
    }
    UploadLog(const UploadLog&) = delete;
    UploadLog& operator=(const UploadLog&) = delete;
    ~UploadLog() {
        Gl::TexSubImage2D = _real;
        Gl::TexImage2D = _realImage;
        Active() = nullptr;
    }
    std::vector<AtlasRegion> Regions;
    int WholeWithPixels = 0;

  private:
    static UploadLog*& Active() {
        static UploadLog* log = nullptr;
        return log;
    }
    static void GL_APIENTRY Sub(GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h,
                                GLenum format, GLenum type, const void* pixels) {
        Active()->Regions.push_back({x, y, w, h});
        Active()->_real(target, level, x, y, w, h, format, type, pixels);
    }
    static void GL_APIENTRY Whole(GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h,
                                  GLint border, GLenum format, GLenum type, const void* pixels) {
        if (pixels) ++Active()->WholeWithPixels;
        Active()->_realImage(target, level, internal, w, h, border, format, type, pixels);
    }
    PFNGLTEXSUBIMAGE2DPROC _real;
    PFNGLTEXIMAGE2DPROC _realImage;
};

// The texture's pixels as GL holds them, bottom row (v = 0) last, as every read-back frame.
Image ReadBack(const Texture& texture) {
    GlFramebuffer framebuffer = MakeGlFramebuffer();
    Gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer.Id());
    Gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.Id(), 0);
    Image image = ReadFramebuffer(framebuffer.Id(), texture.Width(), texture.Height());
    Gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    return image;
}

// The image upside down: how a texture kept as stored reads back.
Image TurnedOver(const Image& image) {
    Image out = image;
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x) out.Set(x, y, image.At(x, image.Height - 1 - y));
    return out;
}

constexpr Rgba8 Red{255, 0, 0, 255}, Blue{0, 0, 255, 255}, Green{0, 255, 0, 255};

TEST(TextureUploadTest, APictureKeepsItsBottomRowAtTheBottomAndRowsInThatOrderGoUpInOneCall) {
    Testing::SharedGl();
    Image picture = Image::Filled(6, 4, Red);
    picture.Set(0, 0, Blue);   // top left
    picture.Set(5, 3, Green);  // bottom right
    const auto texture = Texture::FromImage(picture);
    EXPECT_EQ(ReadBack(*texture).Pixels, picture.Pixels);
    // Rows already bottom first (as the video decoder writes them) go into the same storage as they are.
    picture.Set(2, 1, Green);
    const Image rows = TurnedOver(picture);
    UploadLog log;
    texture->UploadRows(rows.Width, rows.Height, rows.Pixels);
    EXPECT_EQ(log.WholeWithPixels, 0);
    ASSERT_EQ(log.Regions.size(), 1u);
    EXPECT_EQ(log.Regions[0], (AtlasRegion{0, 0, 6, 4}));
    EXPECT_EQ(ReadBack(*texture).Pixels, picture.Pixels);
}

TEST(TextureUploadTest, ARectangleOfATextureKeptAsStoredGoesUpAloneAndLandsInPlace) {
    Testing::SharedGl();
    Image pixels = Image::Filled(16, 8, Red);
    const auto texture = Texture::FromImage(pixels, FilterMode::Point, WrapMode::Clamp, RowOrder::AsStored);
    EXPECT_EQ(ReadBack(*texture).Pixels, TurnedOver(pixels).Pixels);
    for (int y = 2; y < 5; ++y)
        for (int x = 3; x < 7; ++x) pixels.Set(x, y, Blue);
    pixels.Set(0, 0, Green);  // changed, but outside the rectangle sent
    UploadLog log;
    texture->UploadRegion(pixels, 3, 2, 4, 3);
    ASSERT_EQ(log.Regions.size(), 1u);
    EXPECT_EQ(log.Regions[0], (AtlasRegion{3, 2, 4, 3}));
    Image expected = pixels;
    expected.Set(0, 0, Red);
    EXPECT_EQ(ReadBack(*texture).Pixels, TurnedOver(expected).Pixels);
}

TEST(TextureUploadTest, TheGlyphAtlasSendsOnlyItsNewGlyphsAndAllOfItOnceItGrows) {
    Testing::SharedGl();
    WorldTextResources text;
    GlyphAtlas& atlas = *text.Atlas();
    atlas.Get(FontStyle::Regular, 30, U'A');
    const Texture& texture = *text.AtlasTexture();
    {
        UploadLog log;
        for (char32_t c : std::u32string_view(U"BCD")) atlas.Get(FontStyle::Regular, 30, c);
        atlas.Get(FontStyle::Bold, 90, U'W');
        text.AtlasTexture();
        // The shelf's run of glyphs since the last send (A's region grew along it) goes up as one.
        ASSERT_EQ(atlas.Changes().size(), 1u);
        ASSERT_EQ(log.Regions.size(), 1u);
        EXPECT_EQ(log.Regions[0], atlas.Changes()[0]);
        EXPECT_EQ(log.WholeWithPixels, 0);
        EXPECT_LT(log.Regions[0].Width * log.Regions[0].Height, atlas.Size() * atlas.Size() / 20);
        EXPECT_EQ(ReadBack(texture).Pixels, TurnedOver(atlas.Pixels()).Pixels);
    }
    {
        UploadLog log;
        text.AtlasTexture();
        EXPECT_TRUE(log.Regions.empty()) << "nothing new, nothing sent";
    }
    {
        UploadLog log;
        const auto epoch = atlas.Epoch();
        const int size = atlas.Size();
        for (char32_t c = U'a'; atlas.Size() == size && c <= U'z'; ++c) atlas.Get(FontStyle::Bold, 200, c);
        ASSERT_GT(atlas.Size(), size);
        EXPECT_GT(atlas.Epoch(), epoch) << "the glyphs' coordinates changed";
        text.AtlasTexture();
        EXPECT_EQ(texture.Width(), atlas.Size());
        EXPECT_EQ(ReadBack(texture).Pixels, TurnedOver(atlas.Pixels()).Pixels);
    }
}

}  // namespace
}  // namespace Ombrel::Engine
