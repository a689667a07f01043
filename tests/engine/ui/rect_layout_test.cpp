/*
 * Checks the arithmetic that places UI rectangles: anchors, pivot and offsets inside a parent, the
 * canvas scale for a screen size, and the way back from a screen point to a rectangle's own
 * coordinates. The layout tests work in the parent's space with y up, and the mapping test chains
 * the scaler's factor with nested transforms as a canvas would. Most checks are tables of
 * hand-worked cases, compared through one helper that allows for float error.
 */
#include "engine/ui/rect_layout.h"

#include "engine/ui/canvas_scaler.h"

#include <gtest/gtest.h>

namespace Ombrel::Engine {
namespace {

void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// The layouts in the table list lower anchor, upper anchor, pivot, anchored position and size
// delta, in that order.
struct LayoutCase {
    const char* name;
    RectLayout layout;
    Vector2 size;      // expected size in a 400 x 300 parent
    Vector2 min;       // expected lower-left corner in the parent's space (parent pivot at its centre)
    Vector2 position;  // expected pivot position in the parent's space
};

TEST(RectLayoutTest, PlacesRectanglesForAnchorPivotAndSizeCases) {
    const Rect parent{-200, -150, 400, 300};
    const LayoutCase cases[] = {
        {.name = "centred",
         .layout = {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}},
         .size = {100, 50},
         .min = {-50, -25},
         .position = {0, 0}},
        {.name = "centred, moved",
         .layout = {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {30, -20}, {100, 50}},
         .size = {100, 50},
         .min = {-20, -45},
         .position = {30, -20}},
        {.name = "bottom-left anchor, pivot corner",
         .layout = {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 40}},
         .size = {50, 40},
         .min = {-190, -130},
         .position = {-190, -130}},
        {.name = "top centre, pivot top",
         .layout = {{.5f, 1}, {.5f, 1}, {.5f, 1}, {0, -26}, {300, 60}},
         .size = {300, 60},
         .min = {-150, 64},
         .position = {0, 124}},
        {.name = "top right, pivot top right",
         .layout = {{1, 1}, {1, 1}, {1, 1}, {-24, -26}, {80, 80}},
         .size = {80, 80},
         .min = {96, 44},
         .position = {176, 124}},
        {.name = "stretched over parent",
         .layout = {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}},
         .size = {400, 300},
         .min = {-200, -150},
         .position = {0, 0}},
        {.name = "stretched, inset 10",
         .layout = {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -20}},
         .size = {380, 280},
         .min = {-190, -140},
         .position = {0, 0}},
        {.name = "stretched horizontally, bottom strip",
         .layout = {{0, 0}, {1, 0}, {.5f, 0}, {0, 5}, {0, 40}},
         .size = {400, 40},
         .min = {-200, -145},
         .position = {0, -145}},
        {.name = "left half, pivot right",
         .layout = {{0, 0}, {.5f, 1}, {1, .5f}, {0, 0}, {0, 0}},
         .size = {200, 300},
         .min = {-200, -150},
         .position = {0, 0}},
    };
    for (const LayoutCase& c : cases) {
        // Size is the anchors' span of the parent plus the size delta. The left half gives 0.5 *
        // 400 + 0 = 200 by 1 * 300 + 0 = 300, and the inset case 400 - 20 by 300 - 20.
        const Vector2 size = c.layout.Size(parent.Size());
        const Rect local = c.layout.LocalRect(parent.Size());
        // The pivot sits at its own fraction of the anchors' span, moved by the anchored position.
        // For the top centre case that is y = 150 - 26 = 124.
        const Vector2 position = c.layout.LocalPosition(parent);
        ExpectNear(size, c.size, c.name);
        ExpectNear(position, c.position, c.name);
        // LocalRect is measured from the rectangle's own pivot, so the position must be added to
        // reach the parent's space. For the top centre case, (-150, -60) + (0, 124) = (-150, 64).
        ExpectNear(position + local.Min(), c.min, c.name);
        ExpectNear(local.Size(), c.size, c.name);
    }
}

TEST(RectLayoutTest, OffsetsMoveOneCornerAndKeepTheOther) {
    const Rect parent{-50, -40, 100, 80};  // a button 80 high
    // A cap on the left edge 60 wide over the full height, then a strip from 59 to the centre.
    RectLayout cap{{0, 0}, {0, 1}, {0, .5f}};
    // Offsets run from each anchor to its own corner of the rectangle. Both anchors have x = 0
    // here, so the width is simply 60 - 0.
    cap.SetOffsetMin({0, 0});
    cap.SetOffsetMax({60, 0});
    ExpectNear(cap.Size(parent.Size()), {60, 80}, "cap size");
    ExpectNear(cap.LocalPosition(parent) + cap.LocalRect(parent.Size()).Min(), {-50, -40}, "cap corner");

    RectLayout strip{{0, 0}, {.5f, 1}, {.5f, .5f}};
    strip.SetOffsetMin({59, 0});
    // The right anchor is the parent's centre, x = 0, so this edge lands at -9.25, left of the
    // other edge at -50 + 59 = 9. The width is 50 - 59 - 9.25 = -18.25, and the checks below hold
    // only while a negative width is kept as it is, neither clamped nor swapped.
    strip.SetOffsetMax({1 - 10.25f, 0});
    const Vector2 min = strip.LocalPosition(parent) + strip.LocalRect(parent.Size()).Min();
    ExpectNear(min, {9, -40}, "strip lower-left");
    ExpectNear(min + strip.Size(parent.Size()), {-9.25f, 40}, "strip upper-right");
    ExpectNear(strip.OffsetMin(), {59, 0}, "offset min read back");
    ExpectNear(strip.OffsetMax(), {-9.25f, 0}, "offset max read back");
}

TEST(RectLayoutTest, SetLocalPositionAndSizeKeepAnchors) {
    const Rect parent{-200, -150, 400, 300};
    RectLayout layout{{0, 1}, {0, 1}, {.5f, .5f}, {0, 0}, {40, 40}};
    layout.SetLocalPosition({-100, 100}, parent);
    // The anchor is the parent's top-left corner (-200, 150), and (-100, 100) less that is (100,
    // -50).
    ExpectNear(layout.AnchoredPosition, {100, -50}, "anchored from local");
    ExpectNear(layout.LocalPosition(parent), {-100, 100}, "local round trip");

    RectLayout fill{{0, 0}, {1, 0}, {0, .5f}, {0, 0}, {0, 20}};
    // The anchors already stretch over 400 units, so a width of 150 needs a delta of 150 - 400 =
    // -250. The other axis must keep its delta of 20.
    fill.SetSizeWithCurrentAnchors(RectAxis::Horizontal, 150, parent.Size());
    ExpectNear(fill.Size(parent.Size()), {150, 20}, "width set, height kept");
    ExpectNear(fill.SizeDelta, {-250, 20}, "delta against the stretch");
}

TEST(CanvasScalerTest, ScalesToTheReferenceResolution) {
    struct Case {
        Vector2 screen;
        float match;
        float factor;
    };
    // A match of 0 follows the width ratio and 1 the height ratio. Between them the blend is
    // geometric: for 1080 x 2400 the ratios are 1 and 1.25, and the square root of 1.25 is 1.118,
    // where a plain average would give 1.125 and fail. An empty screen gives 1, so that dividing
    // by the factor stays possible.
    const Case cases[] = {
        {.screen = {1080, 1920}, .match = 0.5f, .factor = 1.0f},
        {.screen = {540, 960}, .match = 0.5f, .factor = 0.5f},
        {.screen = {1080, 2400}, .match = 0.0f, .factor = 1.0f},
        {.screen = {1080, 2400}, .match = 1.0f, .factor = 1.25f},
        {.screen = {1080, 2400}, .match = 0.5f, .factor = 1.118f},
        {.screen = {720, 1280}, .match = 0.0f, .factor = 0.6667f},
        {.screen = {0, 0}, .match = 0.5f, .factor = 1.0f},
    };
    for (const Case& c : cases) {
        CanvasScaler scaler{{1080, 1920}, c.match};
        EXPECT_NEAR(scaler.ScaleFactor(c.screen), c.factor, 1e-3f) << c.screen.x << "x" << c.screen.y;
    }
    const CanvasScaler scaler{{1080, 1920}, 1.0f};
    // 2400 / 1920 = 1.25, so the width becomes 1080 / 1.25 = 864 units.
    ExpectNear(scaler.CanvasSize({1080, 2400}), {864, 1920}, "a taller phone keeps the height");
}

TEST(CanvasScalerTest, ExpandingKeepsTheWholeReferenceOnEveryShape) {
    // Expand takes the smaller of the two ratios, so neither side of the canvas falls below the
    // reference. The tablet has 1536 / 1080 = 1.42 and 2048 / 2340 = 0.875, which makes it 1536 /
    // 0.875 = 1755 units wide. The match of 0 plays no part, or that width would stay 1080.
    const CanvasScaler scaler{{1080, 2340}, 0.0f, ScreenMatchMode::Expand};
    struct Case {
        const char* name;
        Vector2 screen, canvas;
    };
    const Case cases[] = {
        {.name = "the reference", .screen = {1080, 2340}, .canvas = {1080, 2340}},
        {.name = "a smaller phone of its shape", .screen = {720, 1560}, .canvas = {1080, 2340}},
        {.name = "a narrower phone grows taller", .screen = {1080, 2520}, .canvas = {1080, 2520}},
        {.name = "a tablet grows wider", .screen = {1536, 2048}, .canvas = {1755, 2340}},
        {.name = "a landscape screen grows wider", .screen = {2340, 1080}, .canvas = {5070, 2340}},
    };
    for (const Case& c : cases) ExpectNear(scaler.CanvasSize(c.screen), c.canvas, c.name);
}

TEST(ScreenMappingTest, MapsScreenPointsIntoRotatedAndScaledRectangles) {
    const CanvasScaler scaler{{1080, 1920}, 0.5f};
    const Vector2 screen{540, 960};  // half the reference: 0.5 px per unit
    const float k = scaler.ScaleFactor(screen);
    const Affine2 root = Affine2::Trs(screen / 2, 0, {k, k});  // the canvas root, centred on the screen
    // A child at (200, 400) units from the canvas centre, turned 90 degrees and scaled 2.
    const Affine2 child = root * Affine2::Trs({200, 400}, 90, {2, 2});
    struct Case {
        Vector2 screen;
        Vector2 local;
    };
    const Case cases[] = {
        {.screen = {370, 680}, .local = {0, 0}},  // the child's pivot: centre (270, 480) + (200, 400) * 0.5
        {.screen = {370, 690},
         .local = {10, 0}},  // 20 units up on screen is the child's +x after the quarter turn
        {.screen = {360, 680}, .local = {0, 10}},  // left on screen is the child's +y
        {.screen = {270, 480},
         .local = {-200, 100}},  // the canvas centre: (-200, -400) units away, halved and turned back
    };
    for (const Case& c : cases) {
        const auto local = ScreenPointToLocalPoint(child, c.screen);
        // Must stop the test here, because the lines below read the optional's value.
        ASSERT_TRUE(local);
        ExpectNear(*local, c.local, "screen to local");
        ExpectNear(child.Apply(*local), c.screen, "local back to screen");
    }
    // A scale of 0 in x flattens the transform to a line, which has no inverse, so the result is
    // empty.
    EXPECT_FALSE(ScreenPointToLocalPoint(root * Affine2::Trs({0, 0}, 0, {0, 1}), {10, 10}))
        << "a rectangle scaled to nothing cannot take a point";
}

}  // namespace
}  // namespace Ombrel::Engine
