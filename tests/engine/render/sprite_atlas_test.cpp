/*
 * Packs patterned pictures into one page and checks the layout pixel by pixel, then that the
 * result does not depend on input order, which inputs are refused, and that a packed sprite draws
 * like one with its own texture. Pack returns a page image and a list of named places; the places
 * count from the page's bottom row while image rows run from the top, so the tests convert between
 * the two. Each picture is ringed by copies of its own edge pixels, and the layout and drawing
 * tests both depend on that ring.
 */
#include "engine/render/sprite_atlas.h"
#include "tests/engine/render/render_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace Ombrel::Engine {
namespace {

using namespace Testing;

// A picture whose every pixel differs from its neighbours, so a misplaced or turned copy shows.
Image Pattern(int width, int height, int seed) {
    // Red steps by 29 per column and green by 23 per row, wrapping at 256 in the cast: with seed
    // 3, column 7 gives 203 + 150 = 353, stored as 97. The seed shifts all three channels, so
    // pictures of one size still differ.
    Image image = Image::Filled(width, height, {});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.Set(
                x, y,
                {static_cast<std::uint8_t>(x * 29 + seed * 50), static_cast<std::uint8_t>(y * 23 + seed * 90),
                 static_cast<std::uint8_t>(seed * 40 + x + y), 255});
    return image;
}

struct Size {
    const char* Name;
    int Width, Height;
};

std::vector<AtlasEntry> Entries(std::initializer_list<Size> sizes) {
    std::vector<AtlasEntry> entries;
    int seed = 0;
    // Seeds count up from 1 in list order, so two entries of equal size never get the same
    // pattern.
    for (const Size& size : sizes) entries.push_back({size.Name, Pattern(size.Width, size.Height, ++seed)});
    return entries;
}

Rect Padded(Rect area) {
    constexpr float pad = SpriteAtlas::Padding;
    return {area.x - pad, area.y - pad, area.width + 2 * pad, area.height + 2 * pad};
}

TEST(SpriteAtlas, PacksEveryPictureWholeApartAndRingedByItsOwnEdges) {
    const std::vector<AtlasEntry> entries = Entries(
        {{"a", 8, 8}, {"b", 5, 12}, {"c", 16, 3}, {"d", 1, 1}, {"e", 7, 7}, {"f", 12, 5}, {"g", 20, 2}});
    const SpriteAtlas atlas = SpriteAtlas::Pack(entries, 32);  // narrow, so it takes several shelves
    const Image& page = atlas.Page();
    EXPECT_LE(page.Width, 32);
    ASSERT_EQ(atlas.Places().size(), entries.size());
    const Rect whole{0, 0, static_cast<float>(page.Width), static_cast<float>(page.Height)};
    for (const AtlasEntry& entry : entries) {
        SCOPED_TRACE(entry.Name);
        const std::optional<Rect> area = atlas.Find(entry.Name);
        ASSERT_TRUE(area);
        EXPECT_EQ(area->width, entry.Picture.Width);
        EXPECT_EQ(area->height, entry.Picture.Height);
        const Rect padded = Padded(*area);
        // Intersecting with the page gives back the same rect only when no part of it sticks out.
        EXPECT_EQ(padded.Intersect(whole), padded) << "the padding lies on the page";
        for (const AtlasPlace& other : atlas.Places())
            if (other.Name != entry.Name) {
                // The rings themselves must not overlap, as a shared pixel could not repeat the
                // edges of two pictures at once.
                EXPECT_FALSE(padded.Overlaps(Padded(other.Area))) << other.Name;
            }
        // The rect counts from the page's bottom row; the image's rows run from its top.
        const int left = static_cast<int>(area->x);
        // Turns the bottom-up rect into a top-down row. On a page 32 high, an area at y 2 with
        // height 8 starts at row 32 - 10 = 22.
        const int top = page.Height - static_cast<int>(area->y + area->height);
        constexpr int pad = SpriteAtlas::Padding;
        int wrong = 0;
        // Walks the picture and its ring together. Clamping maps each ring pixel to the nearest
        // picture pixel, so a corner of the ring repeats the corner pixel.
        for (int y = -pad; y < entry.Picture.Height + pad; ++y)
            for (int x = -pad; x < entry.Picture.Width + pad; ++x) {
                const Rgba8 expected = entry.Picture.At(std::clamp(x, 0, entry.Picture.Width - 1),
                                                        std::clamp(y, 0, entry.Picture.Height - 1));
                if (page.At(left + x, top + y) != expected) ++wrong;
            }
        EXPECT_EQ(wrong, 0);
    }
    EXPECT_FALSE(atlas.Find("z"));
}

TEST(SpriteAtlas, TheSamePicturesMakeTheSamePageInWhateverOrderTheyCome) {
    // Three pictures share the size 8 × 8, so size alone cannot settle their order, and a tie left
    // to input order would show once the list is reversed.
    std::vector<AtlasEntry> entries =
        Entries({{"a", 8, 8}, {"b", 8, 8}, {"c", 6, 9}, {"d", 3, 3}, {"e", 8, 8}});
    const SpriteAtlas first = SpriteAtlas::Pack(entries, 30);
    std::reverse(entries.begin(), entries.end());
    const SpriteAtlas second = SpriteAtlas::Pack(entries, 30);
    EXPECT_EQ(first.Page().Width, second.Page().Width);
    EXPECT_EQ(first.Page().Pixels, second.Page().Pixels);
    ASSERT_EQ(first.Places().size(), second.Places().size());
    // The places are compared index by index, so their order too must not depend on the input.
    for (std::size_t i = 0; i < first.Places().size(); ++i) {
        EXPECT_EQ(first.Places()[i].Name, second.Places()[i].Name);
        EXPECT_EQ(first.Places()[i].Area, second.Places()[i].Area);
    }
}

TEST(SpriteAtlas, RefusesAnEmptyPictureOneWiderThanThePageAndANameTwice) {
    struct Case {
        const char* Name;
        std::vector<AtlasEntry> Entries;
    };
    // The 29-pixel picture would fit a 32-pixel page by itself; only its padding makes it too
    // wide. The array is not const because each list is moved into Pack.
    Case cases[] = {
        {.Name = "empty", .Entries = {{"a", Pattern(4, 4, 1)}, {"b", Image{}}}},
        {.Name = "too wide with its padding", .Entries = {{"a", Pattern(29, 4, 1)}}},
        {.Name = "a name twice", .Entries = {{"a", Pattern(4, 4, 1)}, {"a", Pattern(3, 3, 2)}}},
    };
    for (Case& c : cases)
        EXPECT_THROW(SpriteAtlas::Pack(std::move(c.Entries), 32), std::invalid_argument) << c.Name;
    // An empty list is no error, unlike an empty picture: it gives an empty page.
    EXPECT_TRUE(SpriteAtlas::Pack({}, 32).Page().Empty());
}

// Bilinear sampling at a packed sprite's border reads its own edge, as its own clamped texture would, never
// the solid neighbours packed around it: magnified, shrunk, turned and off the pixel grid alike.
TEST(SpriteAtlas, APackedSpriteDrawsTheSamePixelsAsOnItsOwnTexture) {
    const Image picture = Pattern(8, 8, 3);
    // A flat colour far from the pattern makes any bleeding from a neighbour show up as a
    // differing pixel.
    const Image magenta = Image::Filled(8, 8, {255, 0, 255, 255});
    // Two to a shelf: the picture has a neighbour beside it and another above.
    const SpriteAtlas atlas =
        SpriteAtlas::Pack({{"n1", magenta}, {"n2", magenta}, {"n3", magenta}, {"picture", picture}}, 24);
    const auto page = Texture::FromImage(atlas.Page());
    // The centre pivot and 8 pixels per unit must match the sprite made from its own texture, or
    // the two would differ in place or size rather than in sampling.
    const auto packed = Sprite::Create(page, *atlas.Find("picture"), {0.5f, 0.5f}, 8);
    const auto own = Sprite::Whole(Texture::FromImage(picture), 8);

    struct Case {
        const char* Name;
        Vector2 At;
        float Scale, Degrees;
    };
    // The picture is one unit wide, so these scales stretch its 8 pixels over 40, shrink them to
    // about 5, and spread them over about 26 at an angle.
    const Case cases[] = {
        {.Name = "magnified", .At = {0, 0}, .Scale = 5, .Degrees = 0},
        {.Name = "shrunk", .At = {0.3f, -0.2f}, .Scale = 0.6f, .Degrees = 0},
        {.Name = "turned off the grid", .At = {0.37f, 0.11f}, .Scale = 3.3f, .Degrees = 33},
    };
    for (const Case& c : cases) {
        Image drawn[2];
        for (int which = 0; which < 2; ++which) {
            // Both versions get a fresh frame with the same settings, so the texture behind the
            // sprite is the only difference between the two images.
            TestFrame frame(64, 64, 8);
            auto& renderer = frame.Sprite(which == 0 ? own : packed, c.At, Colour::White());
            renderer.Owner().GetTransform().SetLocalScale({c.Scale, c.Scale});
            renderer.Owner().GetTransform().SetLocalRotation(c.Degrees);
            drawn[which] = frame.Draw();
        }
        int differing = 0, lit = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                if (!Near(drawn[0].At(x, y), drawn[1].At(x, y))) ++differing;
                // Two black frames would also agree, so lit pixels are counted to prove that
                // something was drawn. Even the shrunk sprite covers about 4.8 × 4.8 = 23 pixels,
                // well over the 10 asked for.
                if (drawn[0].At(x, y) != Black) ++lit;
            }
        EXPECT_EQ(differing, 0) << c.Name;
        EXPECT_GT(lit, 10) << c.Name << ": the sprite is on screen";
    }
}

}  // namespace
}  // namespace Ombrel::Engine
