/*
 * Draws text through a TestFrame and judges it by its ink: InkOf reduces a picture to the box and
 * the number of its lit pixels, and the tests compare these rather than exact glyph shapes.
 * TextScene supplies a frame with a single digit, which each test then changes before it draws.
 * The tolerances are wide because the shapes depend on the font. The last test points the font
 * folder at a path without fonts and puts the environment back afterwards.
 */
#include "engine/render/world_text.h"
#include "tests/engine/render/render_fixture.h"

#include <gtest/gtest.h>

namespace Ombrel::Engine {
namespace {

using namespace Testing;

// The box around the lit pixels of a frame, in pixels (image rows top-down), and their count.
struct Ink {
    // The box starts inside out, so the first lit pixel sets all four sides. With no ink it stays
    // that way, so the count must be checked before the box is used.
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1, count = 0;
};

Ink InkOf(const Image& image) {
    Ink ink;
    for (int y = 0; y < image.Height; ++y) {
        for (int x = 0; x < image.Width; ++x) {
            // Only red is looked at: white and red text count as ink, while a blue sprite or the
            // black background does not.
            if (image.At(x, y).R < 128) continue;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
            ++ink.count;
        }
    }
    return ink;
}

struct TextScene {
    TestFrame frame{96, 48, 16};  // spans x -3..3, y -1.5..1.5
    // Declared after the frame because it is created in the frame's world; members are initialised
    // in the order of their declaration.
    WorldText& text = frame.world.CreateObject("Digit").AddComponent<WorldText>();
    TextScene() {
        text.SetText("8");
        text.SetFontSize(10);  // one unit per em: about 16 pixels
    }
};

TEST(WorldTextTest, AlignsInItsBoxAroundTheObject) {
    struct Case {
        TextAlignment alignment;
        // With left alignment the box spans x 0..2 and a digit 0.6 wide has its middle at 0.3;
        // right alignment mirrors that to 1.7.
        float expectedCentreX;  // world units, for the ink's middle
    };
    // The digit is about 0.6 units wide in a 2-unit box centred on the object at x = 1.
    const Case cases[] = {{.alignment = TextAlignment::Centre, .expectedCentreX = 1},
                          {.alignment = TextAlignment::Left, .expectedCentreX = 0.3f},
                          {.alignment = TextAlignment::Right, .expectedCentreX = 1.7f}};
    for (const Case& c : cases) {
        TextScene scene;
        scene.text.Owner().GetTransform().SetLocalPosition({1, 0});
        scene.text.SetAlignment(c.alignment);
        const Ink ink = InkOf(scene.frame.Draw());
        ASSERT_GT(ink.count, 20);
        // The 1 takes in the full width of the last pixel. Ink in columns 59 to 68 has its middle
        // at 64, and 64 / 16 - 3 = 1. The next line turns y over, since image rows count
        // downwards.
        const float centreX = ((ink.left + ink.right + 1) / 2.0f) / 16 - 3;
        const float centreY = 1.5f - ((ink.top + ink.bottom + 1) / 2.0f) / 16;
        EXPECT_NEAR(centreX, c.expectedCentreX, 0.2f) << static_cast<int>(c.alignment);
        EXPECT_NEAR(centreY, 0, 0.2f);
        EXPECT_NEAR((ink.bottom - ink.top + 1) / 16.0f, 0.73f, 0.15f);  // a digit is about 3/4 of the em
    }
}

TEST(WorldTextTest, BoldColourAndSortingApply) {
    TextScene regular;
    const Ink thin = InkOf(regular.frame.Draw());

    TextScene bold;
    bold.text.SetBold(true);
    bold.text.SetColour({1, 0, 0, 1});
    const Image image = bold.frame.Draw();
    const Ink thick = InkOf(image);
    EXPECT_GT(thick.count, thin.count);
    // One pixel below the top of the 8, in the middle, lies in its upper stroke rather than in one
    // of its holes.
    const Rgba8 inside = image.At((thick.left + thick.right) / 2, thick.top + 1);
    EXPECT_GT(inside.R, 128);
    EXPECT_LT(inside.G, 64);

    // A sprite above the text's order hides it; below, the text shows over the sprite.
    bold.text.SetSortingOrder(27);
    // The chip has no red, so wherever it covers the digit InkOf finds nothing.
    auto& chip = bold.frame.Sprite(WhiteSquare(), {0, 0}, {0, 0, 1, 1}, 28);
    chip.SetDrawMode(SpriteDrawMode::Sliced);
    chip.SetSize({2, 2});
    EXPECT_EQ(InkOf(bold.frame.Draw()).count, 0);
    chip.SetSortingOrder(26);
    EXPECT_GT(InkOf(bold.frame.Draw()).count, 20);
}

TEST(WorldTextTest, EmptyTextDrawsNothingAndChangesRelayOut) {
    TextScene scene;
    scene.text.SetText("");
    EXPECT_EQ(InkOf(scene.frame.Draw()).count, 0);
    scene.text.SetText("88");
    const Ink two = InkOf(scene.frame.Draw());
    scene.text.SetText("8");
    const Ink one = InkOf(scene.frame.Draw());
    // Two digits must be more than one and a half times as wide as one, which fails if the old
    // layout is kept.
    EXPECT_GT(two.right - two.left, (one.right - one.left) * 3 / 2);
}

}  // namespace
}  // namespace Ombrel::Engine

namespace Ombrel::Engine {
namespace {

TEST(WorldTextTest, WithoutFontsTextDrawsNothingAndTheWorldStillDraws) {
    const char* previous = std::getenv("OMBREL_FONT_DIR");
    // Copied because setenv may invalidate the string that getenv returned; afterwards the pointer
    // is only compared with null.
    const std::string kept = previous != nullptr ? previous : "";
    // Set before the frame exists, so that the fonts are looked for here when the text is first
    // drawn.
    setenv("OMBREL_FONT_DIR", "/no/such/fonts", 1);
    Testing::TestFrame frame(32, 32, 8);
    auto& text = frame.world.CreateObject("Digit").AddComponent<WorldText>();
    text.SetText("3");
    frame.Sprite(Testing::WhiteSquare(), {1, 1}, {0, 1, 0, 1});
    Image image;
    EXPECT_NO_THROW(image = frame.Draw());
    EXPECT_EQ(frame.world.Service<WorldTextResources>().Atlas(), nullptr);
    EXPECT_TRUE(Testing::Near(frame.At(image, {1, 1}), Testing::Green));
    EXPECT_TRUE(Testing::Near(frame.At(image, {0, 0}), Testing::Black));
    // Later tests in this process need the old setting back. A variable that was not set is
    // removed, since an empty value is not the same as none.
    if (previous != nullptr) {
        setenv("OMBREL_FONT_DIR", kept.c_str(), 1);
    } else {
        unsetenv("OMBREL_FONT_DIR");
    }
}

}  // namespace
}  // namespace Ombrel::Engine
