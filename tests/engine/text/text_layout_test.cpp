/*
 * Checks LayOutText, which places the glyphs of a marked-up text line by line in a box, and
 * BuildGlyphQuads, which turns such a layout into rectangles with the help of a GlyphAtlas.
 * Positions and widths are in the label's units with y growing upwards, so each further line has a
 * lower baseline. The pixels-per-unit factor picks the size of the face that is measured and
 * drawn. Where they can, the tests compare with metrics from the same FontLibrary or with another
 * layout, not with fixed font measurements.
 */
#include "engine/text/text_layout.h"

#include <gtest/gtest.h>

#include <memory>

namespace Ombrel::Engine {
namespace {

class TextLayoutTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The library is loaded once and shared by the tests of the suite. release hands it over
        // to the raw pointer, so TearDownTestSuite must delete it.
        fonts = FontLibrary::FromDirectory(FontLibrary::DefaultDirectory()).release();
    }
    static void TearDownTestSuite() {
        delete fonts;
        fonts = nullptr;
    }
    // The default box is wide enough to keep short texts from wrapping, and one pixel per unit
    // makes a glyph's PixelSize equal to its size in units.
    static TextLayout LayOut(const char* text, TextSettings settings, Rect box = {0, 0, 1000, 1000},
                             float ppu = 1) {
        return LayOutText(text, settings, box, ppu, *fonts);
    }
    static FontLibrary* fonts;
};
FontLibrary* TextLayoutTest::fonts = nullptr;

TEST_F(TextLayoutTest, NestedSizesShareOneBaselineAndTheTallestSetsTheLine) {
    TextSettings settings;
    settings.FontSize = 100;
    const TextLayout layout = LayOut("a<size=60%>b<size=46%>c</size>d</size>e", settings);
    ASSERT_EQ(layout.Lines.size(), 1u);
    // Five letters give five glyphs: the tags leave nothing behind in the layout.
    ASSERT_EQ(layout.Glyphs.size(), 5u);
    const int expected[] = {100, 60, 46, 60, 100};
    for (size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(layout.Glyphs[k].PixelSize, expected[k]) << k;
        EXPECT_EQ(layout.Glyphs[k].Pen.y, layout.Lines[0].Baseline) << k;
        if (k > 0) {
            EXPECT_GT(layout.Glyphs[k].Pen.x, layout.Glyphs[k - 1].Pen.x) << k;
        }
    }
    const SizedFont& big = fonts->At(FontStyle::Regular, 100);
    // The line's ascent is that of the 100-pixel face, although three of its five glyphs are
    // smaller.
    EXPECT_FLOAT_EQ(layout.Lines[0].Ascent, static_cast<float>(big.Ascent()));
    // The box's top is at 1000, and the first baseline lies one ascent below it: an ascent of 93
    // would put it at 907.
    EXPECT_FLOAT_EQ(layout.Lines[0].Baseline, 1000.0f - static_cast<float>(big.Ascent()))
        << "top-aligned in the box";
}

TEST_F(TextLayoutTest, NestedSizeLinesStackByTheirOwnHeights) {
    // A run's closing callout: the reward list at 46 % inside a 60 % block.
    TextSettings settings;
    settings.FontSize = 100;
    settings.Alignment = TextAlignment::Centre;
    const TextLayout layout =
        LayOut("Score 1234\n<size=60%>+3 skill points\n<size=46%>First\nSecond</size></size>", settings);
    ASSERT_EQ(layout.Lines.size(), 4u);
    // The 60 % block stays open across the newline, and both 46 % lines are measured against 100,
    // not against 60.
    const int sizes[] = {100, 60, 46, 46};
    for (size_t line = 0; line < 4; ++line) {
        const SizedFont& font = fonts->At(FontStyle::Regular, sizes[line]);
        EXPECT_FLOAT_EQ(layout.Lines[line].Ascent, static_cast<float>(font.Ascent())) << line;
        // The face gives its descent as a negative number, below the baseline, while a line stores
        // it as a positive depth.
        EXPECT_FLOAT_EQ(layout.Lines[line].Descent, static_cast<float>(-font.Descent())) << line;
        EXPECT_EQ(layout.Glyphs[layout.Lines[line].FirstGlyph].PixelSize, sizes[line]) << line;
        if (line > 0) {
            const TextLine& above = layout.Lines[line - 1];
            // Baselines are apart by the depth of the upper line plus the height of the lower one,
            // with no extra leading. Each pair therefore has its own distance when the sizes
            // differ.
            EXPECT_FLOAT_EQ(above.Baseline - layout.Lines[line].Baseline,
                            above.Descent + layout.Lines[line].Ascent)
                << line;
        }
        // The box runs from 0 to 1000, so its centre is at 500; one unit of slack is left for
        // rounding.
        EXPECT_NEAR(layout.Lines[line].Left + layout.Lines[line].Width / 2, 500.0f, 1.0f)
            << "centred line " << line;
    }
    // The same word at 46 and at 100 units. Advances need not scale exactly with the pixel size,
    // hence the tolerance.
    EXPECT_NEAR(layout.Lines[2].Width / LayOut("First", settings).Lines[0].Width, 0.46f, 0.03f);
    float total = 0;
    for (const TextLine& line : layout.Lines) total += line.Ascent + line.Descent;
    // The block is the plain sum of its lines, with nothing added above the first or below the
    // last.
    EXPECT_FLOAT_EQ(layout.Height, total);
}

TEST_F(TextLayoutTest, WidthsScaleWithTheSizeTag) {
    TextSettings settings;
    settings.FontSize = 100;
    const float full = LayOut("The Weave slips", settings).Lines[0].Width;
    const float small = LayOut("<size=50%>The Weave slips</size>", settings).Lines[0].Width;
    EXPECT_NEAR(small / full, 0.5f, 0.03f);
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndBreaksOverlongWords) {
    TextSettings settings;
    settings.FontSize = 36;
    const Rect box{0, 0, 300, 400};
    const TextLayout layout =
        LayOut("This takes everything: the build, the skill points, every challenge", settings, box);
    ASSERT_GT(layout.Lines.size(), 2u);
    for (const TextLine& line : layout.Lines) {
        EXPECT_LE(line.Width, 300.0f);
        EXPECT_GT(line.GlyphCount, 0u);
        // No line starts or ends with the space it broke at.
        EXPECT_NE(layout.Glyphs[line.FirstGlyph].Codepoint, U' ');
        EXPECT_NE(layout.Glyphs[line.FirstGlyph + line.GlyphCount - 1].Codepoint, U' ');
    }
    // The word has no space to break at, so it has to be cut between letters to stay within 120.
    const TextLayout word = LayOut("Incomprehensibilities", settings, {0, 0, 120, 400});
    ASSERT_GT(word.Lines.size(), 1u);
    size_t glyphs = 0;
    for (const TextLine& line : word.Lines) {
        EXPECT_LE(line.Width, 120.0f);
        // Adding up the glyphs of the pieces shows that a cut neither drops a letter nor adds a
        // hyphen: the word has 21 letters.
        glyphs += line.GlyphCount;
    }
    EXPECT_EQ(glyphs, 21u) << "every letter kept";

    settings.Wrap = false;
    const TextLayout unwrapped = LayOut("This takes everything: the build", settings, box);
    ASSERT_EQ(unwrapped.Lines.size(), 1u);
    // With Wrap off the box no longer limits the line, which simply runs past its right edge.
    EXPECT_GT(unwrapped.Lines[0].Width, 300.0f);
}

TEST_F(TextLayoutTest, AlignsLinesAndTheBlock) {
    struct Case {
        TextAlignment h;
        TextVerticalAlignment v;
        float left;  // of the first line, given its width w: 0, (400 - w) / 2 or 400 - w
        float top;   // of the block
    };
    TextSettings settings;
    settings.FontSize = 40;
    const Rect box{-200, -100, 400, 200};
    // Here left is the share of the free width that goes before the line: none, half or all of it.
    const Case cases[] = {
        {.h = TextAlignment::Left, .v = TextVerticalAlignment::Top, .left = 0, .top = 100},
        {.h = TextAlignment::Centre, .v = TextVerticalAlignment::Middle, .left = 0.5f, .top = 0},
        {.h = TextAlignment::Right, .v = TextVerticalAlignment::Bottom, .left = 1, .top = -100},
    };
    for (const Case& c : cases) {
        settings.Alignment = c.h;
        settings.Vertical = c.v;
        const TextLayout layout = LayOut("RESET\nKEEP", settings, box);
        ASSERT_EQ(layout.Lines.size(), 2u);
        for (const TextLine& line : layout.Lines) {
            EXPECT_NEAR(line.Left, -200 + (400 - line.Width) * c.left, 1.0f);
        }
        const float blockTop = layout.Lines[0].Baseline + layout.Lines[0].Ascent;
        // The box spans -100 to 100 vertically. A block 90 high has its top at 100 when aligned to
        // the top, at 45 in the middle and at -10 at the bottom.
        const float expectedTop = c.v == TextVerticalAlignment::Middle   ? layout.Height / 2
                                  : c.v == TextVerticalAlignment::Bottom ? -100 + layout.Height
                                                                         : 100;
        EXPECT_NEAR(blockTop, expectedTop, 1.0f);
    }
}

TEST_F(TextLayoutTest, MeasuresAtThePixelSizeItDrawsAt) {
    // A 36-unit label on a canvas scaled 3 pixels per unit is drawn from a 108-pixel face.
    TextSettings settings;
    settings.FontSize = 36;
    const TextLayout layout = LayOut("Tap a rune.", settings, {0, 0, 1000, 100}, 3.0f);
    EXPECT_EQ(layout.Glyphs[0].PixelSize, 108);
    // Metrics are read in pixels from the 108-pixel face and divided by 3 to get back to label
    // units.
    EXPECT_FLOAT_EQ(layout.Lines[0].Ascent,
                    static_cast<float>(fonts->At(FontStyle::Regular, 108).Ascent()) / 3.0f);
    const float atOne = LayOut("Tap a rune.", settings, {0, 0, 1000, 100}, 1.0f).Lines[0].Width;
    // The scale changes the face but hardly the width in units, so a label keeps its place on
    // canvases of different scale.
    EXPECT_NEAR(layout.Lines[0].Width, atOne, 2.0f);
}

TEST_F(TextLayoutTest, OutlandishSizesAreHeldToWhatAFaceCanOpen) {
    TextSettings settings;
    settings.FontSize = 40;
    const TextLayout layout = LayOut("<size=100000>A</size><size=0>b</size><size=0.0001%>c</size>", settings);
    // Three glyphs and no tag characters: a size of 0 is still accepted as a tag, unlike a
    // negative one, which stays text.
    ASSERT_EQ(layout.Glyphs.size(), 3u);
    // Pixel sizes are held between 1 and 2048. The last letter asks for 0.0001 % of 40, which is
    // 0.00004, and is raised to 1.
    EXPECT_EQ(layout.Glyphs[0].PixelSize, 2048);
    EXPECT_EQ(layout.Glyphs[1].PixelSize, 1);
    EXPECT_EQ(layout.Glyphs[2].PixelSize, 1);
}

TEST_F(TextLayoutTest, EmptyLinesKeepTheirHeight) {
    TextSettings settings;
    settings.FontSize = 50;
    const TextLayout layout = LayOut("a\n\nb", settings);
    ASSERT_EQ(layout.Lines.size(), 3u);
    EXPECT_EQ(layout.Lines[1].GlyphCount, 0u);
    // The middle line has no glyph to take its height from, so it must fall back on the label's
    // own size. Equal distances between the baselines show that it did.
    EXPECT_FLOAT_EQ(layout.Lines[0].Baseline - layout.Lines[1].Baseline,
                    layout.Lines[1].Baseline - layout.Lines[2].Baseline);
}

TEST_F(TextLayoutTest, LayingOutAgainInKeptBuffersGivesWhatAFreshLayoutGives) {
    // Each text after another in the same buffers: longer and shorter, wrapped, broken, marked up.
    const char* texts[] = {
        "This takes everything: the build, the skill points, every challenge",
        "4.07",
        "Incomprehensibilities",
        "a<size=60%>b<size=46%>c</size>d</size>e\n\n<b>BLOCK</b> <color=#E04A5A>x3</color>",
        "",
        "   leading spaces before a word that wraps",
        "This takes everything: the build, the skill points, every challenge",
    };
    TextSettings settings;
    settings.FontSize = 36;
    settings.Alignment = TextAlignment::Centre;
    const Rect box{0, 0, 300, 400};
    // Both outlive the loop on purpose: glyphs, lines or runs left over from a longer text would
    // show up in the next, shorter one.
    TextScratch scratch;
    TextLayout kept;
    for (const char* text : texts) {
        LayOutText(text, settings, box, 1.5f, *fonts, scratch, kept);
        const TextLayout fresh = LayOut(text, settings, box, 1.5f);
        // Compared without tolerance, since the same steps on the same input have to give the same
        // floats.
        EXPECT_EQ(kept.Width, fresh.Width) << text;
        EXPECT_EQ(kept.Height, fresh.Height) << text;
        EXPECT_EQ(kept.UnitsPerPixel, fresh.UnitsPerPixel) << text;
        // An ASSERT, because the loop below indexes both lists by the length of one.
        ASSERT_EQ(kept.Lines.size(), fresh.Lines.size()) << text;
        for (size_t k = 0; k < kept.Lines.size(); ++k) {
            const TextLine &a = kept.Lines[k], &b = fresh.Lines[k];
            EXPECT_TRUE(a.Left == b.Left && a.Width == b.Width && a.Baseline == b.Baseline &&
                        a.Ascent == b.Ascent && a.Descent == b.Descent && a.FirstGlyph == b.FirstGlyph &&
                        a.GlyphCount == b.GlyphCount)
                << text << " line " << k;
        }
        ASSERT_EQ(kept.Glyphs.size(), fresh.Glyphs.size()) << text;
        for (size_t k = 0; k < kept.Glyphs.size(); ++k) {
            const PlacedGlyph &a = kept.Glyphs[k], &b = fresh.Glyphs[k];
            EXPECT_TRUE(a.Codepoint == b.Codepoint && a.Style == b.Style && a.PixelSize == b.PixelSize &&
                        a.Pen == b.Pen && a.Colour == b.Colour)
                << text << " glyph " << k;
        }
    }
}

TEST_F(TextLayoutTest, GameSymbolsHaveInkInTheAtlas) {
    GlyphAtlas atlas(*fonts, 64, 256);
    TextSettings settings;
    settings.FontSize = 40;
    const TextLayout layout = LayOut("\xC2\xB7\xC3\x97\xE2\x80\x94\xE2\x88\x92", settings);  // · × — −
    const auto quads = BuildGlyphQuads(layout, atlas);
    // One quad for each symbol, in text order: 0 is the middle dot, 1 the multiplication sign, 2
    // the em dash and 3 the minus.
    ASSERT_EQ(quads.size(), 4u);
    for (const GlyphQuad& q : quads) {
        // The atlas gives a glyph without ink a width of 0, so a positive size shows that the face
        // really draws the symbol.
        EXPECT_GT(q.Position.width, 0);
        EXPECT_GT(q.Position.height, 0);
    }
    // The em dash is a long thin bar, the minus a shorter one at the same height as the middle dot.
    EXPECT_GT(quads[2].Position.width, 2.5f * quads[2].Position.height);
    EXPECT_LT(quads[3].Position.width, quads[2].Position.width);
    EXPECT_NEAR(quads[0].Position.Centre().y, quads[3].Position.Centre().y, 3.0f);
}

}  // namespace
}  // namespace Ombrel::Engine
