/*
 * Checks the geometry behind images and scrolling: AddFilledQuad cuts a textured rectangle down to
 * a share of itself, FitPreservingAspect places a picture in a box, and ScrollMotion moves a
 * scroll offset. The main fill test judges a mesh by its winding, its area and the points it
 * covers, not by its list of vertices, so the cut may be split into triangles in any way. The
 * scroll tests work the arithmetic through with round numbers.
 */
#include "engine/ui/image_geometry.h"

#include "engine/ui/scroll_math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Ombrel::Engine {
namespace {

float Cross(Vector2 o, Vector2 a, Vector2 b) {
    // Twice the signed area of the triangle o, a, b: positive when b lies to the left of the way
    // from o to a. For (0,0), (1,0), (0,1) it is 1.
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Signed area of every triangle: positive when all wind counter-clockwise.
float Area(const UiMesh& mesh) {
    float area = 0;
    // Writing i + 2 < size avoids subtracting from an unsigned size, which would wrap around for
    // an empty mesh.
    for (size_t i = 0; i + 2 < mesh.Indices.size(); i += 3) {
        area += Cross(mesh.Vertices[mesh.Indices[i]].Position, mesh.Vertices[mesh.Indices[i + 1]].Position,
                      mesh.Vertices[mesh.Indices[i + 2]].Position) /
                2;
    }
    return area;
}

bool Covers(const UiMesh& mesh, Vector2 p) {
    for (size_t i = 0; i + 2 < mesh.Indices.size(); i += 3) {
        const Vector2 a = mesh.Vertices[mesh.Indices[i]].Position;
        const Vector2 b = mesh.Vertices[mesh.Indices[i + 1]].Position;
        const Vector2 c = mesh.Vertices[mesh.Indices[i + 2]].Position;
        // A point is inside when it lies left of all three edges or on one of them, so borders
        // count as covered. This relies on counter-clockwise triangles.
        if (Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0) return true;
    }
    return false;
}

struct FillCase {
    const char* name;
    FillSettings fill;
    // Points run from (0, 0) at the bottom left to (1, 1) at the top right; Rect::At maps them
    // onto the rectangle.
    std::vector<Vector2> inside;   // unit-square points that must be shown
    std::vector<Vector2> outside;  // and points that must not
};

TEST(ImageGeometryTest, FillsShowTheRightPartOfTheRectangle) {
    // A wide rectangle, so a fill measured on the rectangle instead of the picture would show.
    const Rect rect{-100, -25, 200, 50};
    // Radial angles are meant on the unit square, before stretching. From the bottom clockwise, 60
    // % is 216 degrees: past the left and the top, then 36 more. So (.55, .9), about 7 degrees
    // beyond the top, is shown, and (.9, .5), at 90, is not.
    const FillCase cases[] = {
        {.name = "vertical from the bottom, 30 %",
         .fill = {FillMethod::Vertical, FillOrigin::Bottom, 0.3f},
         .inside = {{.5f, .1f}, {.9f, .29f}},
         .outside = {{.5f, .35f}, {.1f, .9f}}},
        {.name = "vertical from the top, 30 %",
         .fill = {FillMethod::Vertical, FillOrigin::Top, 0.3f},
         .inside = {{.5f, .9f}},
         .outside = {{.5f, .5f}}},
        {.name = "horizontal from the right, 50 %",
         .fill = {FillMethod::Horizontal, FillOrigin::Right, 0.5f},
         .inside = {{.75f, .5f}},
         .outside = {{.25f, .5f}}},
        {.name = "radial from the top, clockwise, 25 %",
         .fill = {FillMethod::Radial360, FillOrigin::Top, 0.25f, true},
         .inside = {{.6f, .9f}, {.9f, .6f}, {.99f, .99f}},
         .outside = {{.4f, .9f}, {.9f, .4f}, {.1f, .1f}}},
        {.name = "radial from the top, anticlockwise, 25 %",
         .fill = {FillMethod::Radial360, FillOrigin::Top, 0.25f, false},
         .inside = {{.4f, .9f}, {.1f, .6f}},
         .outside = {{.6f, .9f}, {.9f, .6f}}},
        {.name = "radial from the bottom, clockwise, 60 %",
         .fill = {FillMethod::Radial360, FillOrigin::Bottom, 0.6f, true},
         .inside = {{.4f, .1f}, {.1f, .9f}, {.55f, .9f}},
         .outside = {{.6f, .1f}, {.9f, .5f}}},
        {.name = "radial from the right, clockwise, 10 %",
         .fill = {FillMethod::Radial360, FillOrigin::Right, 0.1f, true},
         .inside = {{.95f, .45f}},
         .outside = {{.95f, .55f}, {.5f, .05f}}},
    };
    for (const FillCase& c : cases) {
        UiMesh mesh;
        AddFilledQuad(mesh, rect, {0, 0, 1, 1}, Colour::White(), c.fill);
        for (size_t i = 0; i + 2 < mesh.Indices.size(); i += 3) {
            // Zero passes, so a triangle without area is tolerated and only a clockwise one fails.
            EXPECT_GE(
                Cross(mesh.Vertices[mesh.Indices[i]].Position, mesh.Vertices[mesh.Indices[i + 1]].Position,
                      mesh.Vertices[mesh.Indices[i + 2]].Position),
                0)
                << c.name << ": wound counter-clockwise";
        }
        // A hand sweeps area unevenly within a quarter, but each whole quarter covers a quarter of the
        // rectangle.
        const float quarters = c.fill.Amount * 4;
        // An amount of 0.25 makes 1 quarter and is checked, 0.6 makes 2.4 and is left out.
        // Straight fills are checked at any amount: 30 % of 200 by 50 is 3000.
        if (c.fill.Method != FillMethod::Radial360 || quarters == std::round(quarters)) {
            EXPECT_NEAR(Area(mesh), rect.width * rect.height * c.fill.Amount, 1.0f) << c.name << ": area";
        }
        for (Vector2 p : c.inside)
            EXPECT_TRUE(Covers(mesh, rect.At(p))) << c.name << " at " << p.x << "," << p.y;
        for (Vector2 p : c.outside)
            EXPECT_FALSE(Covers(mesh, rect.At(p))) << c.name << " at " << p.x << "," << p.y;
        for (const UiVertex& v : mesh.Vertices) {
            // The picture is cut along with the rectangle: texture coordinates follow positions.
            EXPECT_NEAR(v.Uv.x, (v.Position.x - rect.x) / rect.width, 1e-5f) << c.name;
            EXPECT_NEAR(v.Uv.y, (v.Position.y - rect.y) / rect.height, 1e-5f) << c.name;
        }
    }
}

TEST(ImageGeometryTest, EmptyAndFullFills) {
    const Rect rect{0, 0, 10, 10};
    // Nothing to show has to mean no triangles, and a negative amount must not sweep backwards.
    for (float amount : {0.0f, -1.0f}) {
        UiMesh mesh;
        AddFilledQuad(mesh, rect, {0, 0, 1, 1}, Colour::White(),
                      {FillMethod::Radial360, FillOrigin::Top, amount});
        EXPECT_TRUE(mesh.Indices.empty()) << amount;
    }
    UiMesh full;
    AddFilledQuad(full, rect, {0, 0, 1, 1}, Colour::White(), {FillMethod::Radial360, FillOrigin::Top, 3.0f});
    // An amount of 3 is held to 1, which gives two triangles of three indices.
    EXPECT_EQ(full.Indices.size(), 6u) << "a full fill is a plain quad";
    UiMesh almost;
    AddFilledQuad(almost, rect, {0, 0, 1, 1}, Colour::White(),
                  {FillMethod::Radial360, FillOrigin::Top, 0.999f});
    // The missing wedge is 0.36 degrees wide at the middle of the top edge, where it covers 12.5 *
    // tan(0.36°), about 0.08 and not 0.1. The tolerance allows for that.
    EXPECT_NEAR(Area(almost), 99.9f, 0.05f);
}

TEST(ImageGeometryTest, PreservingAspectFitsInsideByThePivot) {
    struct Case {
        Rect rect;
        Vector2 picture;
        Vector2 pivot;
        Rect fit;
    };
    // The smaller of the two scales wins and the pivot shares out the space left. In the third
    // case 200 by 100 shrinks to 100 by 50, leaving 250 in height, all of it below at pivot 1. A
    // picture without size has no ratio, so the rectangle is kept.
    const Case cases[] = {
        {.rect = {0, 0, 200, 100}, .picture = {50, 50}, .pivot = {.5f, .5f}, .fit = {50, 0, 100, 100}},
        {.rect = {0, 0, 200, 100}, .picture = {50, 50}, .pivot = {0, .5f}, .fit = {0, 0, 100, 100}},
        {.rect = {0, 0, 100, 300}, .picture = {200, 100}, .pivot = {.5f, 1}, .fit = {0, 250, 100, 50}},
        {.rect = {0, 0, 100, 300}, .picture = {0, 0}, .pivot = {.5f, .5f}, .fit = {0, 0, 100, 300}},
    };
    for (const Case& c : cases) EXPECT_EQ(FitPreservingAspect(c.rect, c.picture, c.pivot), c.fit);
}

TEST(ScrollMotionTest, NormalisedPositionRunsFromTopToBottom) {
    ScrollMotion motion;
    EXPECT_FLOAT_EQ(motion.Normalized(1000, 400), 1.0f) << "starts at the top";
    motion.SetNormalized(0, 1000, 400);
    // Offset counts down from the top and can reach content minus view, 1000 - 400 = 600.
    // Normalized is 1 - Offset / 600, so 0.25 stands for 450.
    EXPECT_FLOAT_EQ(motion.Offset, 600);
    motion.SetNormalized(0.25f, 1000, 400);
    EXPECT_FLOAT_EQ(motion.Offset, 450);
    EXPECT_FLOAT_EQ(motion.Normalized(1000, 400), 0.25f);
    // Offset can be set directly to any value; it takes Clamp to bring 900 back to 600.
    motion.Offset = 900;
    motion.Clamp(1000, 400);
    EXPECT_FLOAT_EQ(motion.Offset, 600);
    // Content that fits rests at its top, whatever is asked.
    motion.SetNormalized(0, 300, 400);
    EXPECT_FLOAT_EQ(motion.Offset, 0);
    // The scrollable length would be 300 - 400, below zero, so the position cannot come from
    // dividing by it and is given as the top.
    EXPECT_FLOAT_EQ(motion.Normalized(300, 400), 1.0f);
}

TEST(ScrollMotionTest, AFlickGlidesSlowsAndStopsAtTheEnd) {
    ScrollMotion motion{100, 1000};
    motion.Glide(0.1f, 0.135f, 3000, 400);
    // The offset moves by the old velocity before that is slowed: 100 + 1000 * 0.1 = 200. The
    // velocity then falls to 1000 * 0.135^0.1, about 819.
    EXPECT_FLOAT_EQ(motion.Offset, 200);
    EXPECT_NEAR(motion.Velocity, 1000 * std::pow(0.135f, 0.1f), 0.01f);
    // Decay by a factor alone would not reach zero soon, so Glide has to cut a small velocity off.
    // The limit of 600 frames, ten seconds, keeps the loop finite if it does not.
    for (int frame = 0; frame < 600 && motion.Velocity != 0; ++frame)
        motion.Glide(1 / 60.0f, 0.135f, 3000, 400);
    EXPECT_EQ(motion.Velocity, 0) << "comes to rest";
    EXPECT_GT(motion.Offset, 200);
    EXPECT_LT(motion.Offset, 2600);
    ScrollMotion fast{2500, 5000};
    fast.Glide(0.1f, 0.135f, 3000, 400);
    // The step would lead to 2500 + 500 = 3000, past the end at 3000 - 400 = 2600. The offset is
    // held there and the velocity dropped, so later frames do not push on.
    EXPECT_FLOAT_EQ(fast.Offset, 2600) << "stops at the bottom";
    EXPECT_EQ(fast.Velocity, 0);
}

}  // namespace
}  // namespace Ombrel::Engine
