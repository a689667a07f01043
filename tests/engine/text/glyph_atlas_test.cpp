/*
 * Checks how GlyphAtlas packs drawn glyphs into one square texture, giving each style, size and
 * codepoint a box of its own. The two numbers passed to it are the side it starts with and the
 * largest side it may grow to. Get draws a glyph on first use and answers from the cache
 * afterwards; when room runs out the atlas grows, and at its limit it empties itself. Growing
 * raises Epoch alone, while emptying raises Generation as well, so a box fetched earlier holds
 * only as long as Generation stays the same.
 */
#include "engine/text/glyph_atlas.h"

#include "engine/math/colour.h"
#include "engine/math/geometry.h"

#include <gtest/gtest.h>

namespace Ombrel::Engine {
namespace {

std::uint8_t AlphaAt(const GlyphAtlas& atlas, int x, int y) {
    return atlas.Pixels().At(x, y).A;
}

// The atlas's alpha under a glyph's box, row by row, to compare before and after the atlas changes.
std::vector<std::uint8_t> Ink(const GlyphAtlas& atlas, const AtlasGlyph& g) {
    // Reading through the box's coordinates keeps the result independent of the atlas's side, so
    // lists taken before and after growing can be compared.
    std::vector<std::uint8_t> out;
    for (int y = g.Y; y < g.Y + g.Height; ++y)
        for (int x = g.X; x < g.X + g.Width; ++x) out.push_back(AlphaAt(atlas, x, y));
    return out;
}

class GlyphAtlasTest : public ::testing::Test {
  protected:
    // Loaded anew for each test. The atlases are locals of the test bodies, so they are gone
    // before the library they draw from.
    std::unique_ptr<FontLibrary> fonts = FontLibrary::FromDirectory(FontLibrary::DefaultDirectory());
};

TEST_F(GlyphAtlasTest, PacksEachGlyphOnceWithoutOverlap) {
    GlyphAtlas atlas(*fonts, 128, 128);
    std::vector<AtlasGlyph> placed;
    for (char32_t c = U'A'; c <= U'Z'; ++c) placed.push_back(atlas.Get(FontStyle::Regular, 20, c));
    // A copy, so that the later comparison sets the list as it was against the list after the
    // repeated Get.
    const std::vector<AtlasRegion> drawn = atlas.Changes();
    const auto epoch = atlas.Epoch();
    EXPECT_EQ(atlas.Get(FontStyle::Regular, 20, U'A').X, placed[0].X);
    EXPECT_TRUE(atlas.Changes() == drawn && atlas.Epoch() == epoch) << "a cached glyph draws nothing";
    for (size_t i = 0; i < placed.size(); ++i) {
        EXPECT_GT(placed[i].Width, 0);
        EXPECT_LE(placed[i].X + placed[i].Width, atlas.Size());
        EXPECT_LE(placed[i].Y + placed[i].Height, atlas.Size());
        for (size_t j = i + 1; j < placed.size(); ++j) {
            const Rect a{float(placed[i].X), float(placed[i].Y), float(placed[i].Width),
                         float(placed[i].Height)};
            const Rect b{float(placed[j].X), float(placed[j].Y), float(placed[j].Width),
                         float(placed[j].Height)};
            // Boxes that merely share an edge meet in zero area and pass; only a real overlap
            // fails.
            EXPECT_EQ(a.Intersect(b).width * a.Intersect(b).height, 0) << i << " and " << j;
        }
    }
    EXPECT_EQ(atlas.Get(FontStyle::Regular, 20, U' ').Width, 0) << "a space has no ink";
    // X + 1000 * Y folds a position into one number, distinct for each position because X stays
    // below 1000 in an atlas at most 128 wide.
    EXPECT_NE(atlas.Get(FontStyle::Bold, 20, U'A').X + 1000 * atlas.Get(FontStyle::Bold, 20, U'A').Y,
              placed[0].X + 1000 * placed[0].Y)
        << "bold is its own glyph";
}

TEST_F(GlyphAtlasTest, GrowingKeepsGlyphsWhereTheyWere) {
    GlyphAtlas atlas(*fonts, 64, 512);
    const AtlasGlyph first = atlas.Get(FontStyle::Regular, 40, U'W');
    const auto before = Ink(atlas, first);
    // Twenty-six letters at 40 pixels cannot fit in 64 by 64, and the limit of 512 leaves room to
    // grow instead of emptying.
    for (char32_t c = U'a'; c <= U'z'; ++c) atlas.Get(FontStyle::Regular, 40, c);
    EXPECT_GT(atlas.Size(), 64);
    EXPECT_EQ(atlas.Generation(), 1u);
    EXPECT_GT(atlas.Epoch(), 1u) << "the same pixels, at other texture coordinates";
    EXPECT_EQ(Ink(atlas, first), before);
}

TEST_F(GlyphAtlasTest, EmptiesWhenFullAndSaysSo) {
    GlyphAtlas atlas(*fonts, 64, 64);
    // Start and limit are both 64, so growing is ruled out and emptying is the only way to make
    // room.
    for (char32_t c = U'A'; c <= U'Z'; ++c) atlas.Get(FontStyle::Regular, 30, c);
    EXPECT_GT(atlas.Generation(), 1u);
    EXPECT_EQ(atlas.Epoch(), atlas.Generation());
    const AtlasGlyph z = atlas.Get(FontStyle::Regular, 30, U'Z');
    EXPECT_GT(z.Width, 0);
    // No amount of emptying would make room for this glyph, so Get has to answer with an empty
    // box.
    EXPECT_EQ(atlas.Get(FontStyle::Regular, 200, U'M').Width, 0)
        << "a glyph larger than the atlas draws as nothing";
}

TEST_F(GlyphAtlasTest, KeepsAnOpaqueWhiteBlockThatNoGlyphCoversAndThatOutlivesEmptying) {
    GlyphAtlas atlas(*fonts, 64, 64);
    auto white = [&] {
        // WhiteUv is a fraction of the side, so multiplying by Size gives pixels. The eight
        // neighbours are checked too, since linear filtering blends the texels around the sampled
        // point.
        const Vector2 uv = atlas.WhiteUv() * static_cast<float>(atlas.Size());  // pixels from the top left
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (atlas.Pixels().At(static_cast<int>(uv.x) + dx, static_cast<int>(uv.y) + dy) !=
                    Rgba8{255, 255, 255, 255})
                    return false;
        return true;
    };
    EXPECT_TRUE(white());
    for (char32_t c = U'A'; c <= U'Z'; ++c) {
        const AtlasGlyph g = atlas.Get(FontStyle::Bold, 30, c);
        // The block lies within pixels 0 to 3 on both axes, so a box starting past 3 on either one
        // cannot touch it.
        EXPECT_TRUE(g.X > 3 || g.Y > 3) << "glyph " << static_cast<char>(c) << " over the block";
    }
    EXPECT_GT(atlas.Generation(), 1u) << "emptied on the way";
    EXPECT_TRUE(white());
}

TEST_F(GlyphAtlasTest, ChangesAreTheShelvesRunsDrawnSinceTheEpochBegan) {
    GlyphAtlas atlas(*fonts, 128, 128);
    const AtlasGlyph a = atlas.Get(FontStyle::Regular, 20, U'A');
    const AtlasGlyph b = atlas.Get(FontStyle::Regular, 20, U'B');
    atlas.Get(FontStyle::Regular, 20, U' ');  // no ink, nothing drawn
    ASSERT_EQ(atlas.Changes().size(), 1u) << "neighbours on a shelf share one region";
    // The region runs from the left of A to the right of B. With A at 4 and B at 18 and 12 wide,
    // it would be 18 + 12 - 4 = 26 wide.
    EXPECT_EQ(atlas.Changes()[0], (AtlasRegion{a.X, a.Y, b.X + b.Width - a.X, std::max(a.Height, b.Height)}));
    // Glyphs wide enough to fill the shelf open another below it: a region of its own.
    AtlasGlyph wide{};
    for (char32_t c = U'C'; atlas.Changes().size() < 2 && c <= U'Z'; ++c)
        wide = atlas.Get(FontStyle::Bold, 40, c);
    ASSERT_EQ(atlas.Changes().size(), 2u);
    // The loop stops at the glyph that opened the second region, so wide is alone on its shelf, at
    // the left edge.
    EXPECT_EQ(atlas.Changes()[1], (AtlasRegion{0, wide.Y, wide.Width, wide.Height}));
    EXPECT_GT(wide.Y, a.Y);
    // Neither growing nor emptying happened on the way; either would have started a new epoch and
    // with it a new list of changes.
    EXPECT_EQ(atlas.Epoch(), 1u);
}

}  // namespace
}  // namespace Ombrel::Engine
