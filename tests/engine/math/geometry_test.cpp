/*
 * Checks 2D transforms, rectangle overlap and colour packing against small cases worked out by
 * hand.
 */
#include "engine/math/geometry.h"
#include "engine/math/colour.h"

#include <gtest/gtest.h>

namespace Ombrel::Engine {
namespace {

TEST(AffineTest, ComposesAndInvertsRoundTrip) {
    const Affine2 parent = Affine2::Trs({3, -2}, 90, {2, 2});
    const Affine2 child = Affine2::Trs({1, 0}, 30, {0.5f, 3});
    // The right-hand factor acts first: a point goes through child, then parent.
    const Affine2 world = parent * child;
    const Vector2 p{0.25f, -1.5f};
    const Vector2 viaBoth = parent.Apply(child.Apply(p));
    EXPECT_NEAR(world.Apply(p).x, viaBoth.x, 1e-5f);
    EXPECT_NEAR(world.Apply(p).y, viaBoth.y, 1e-5f);
    // 90° turns (1, 0) to (0, 1), then scale 2 and move.
    EXPECT_NEAR(parent.Apply({1, 0}).x, 3, 1e-5f);
    // (0, 1) scaled by 2 is (0, 2), and moving by (3, -2) gives (3, 0).
    EXPECT_NEAR(parent.Apply({1, 0}).y, 0, 1e-5f);
    const auto inverse = world.Inverse();
    ASSERT_TRUE(inverse.has_value());
    const Vector2 back = inverse->Apply(world.Apply(p));
    EXPECT_NEAR(back.x, p.x, 1e-5f);
    EXPECT_NEAR(back.y, p.y, 1e-5f);
    // A zero x scale flattens the plane to a line, so no inverse exists.
    EXPECT_FALSE(Affine2::Trs({}, 0, {0, 1}).Inverse().has_value());
}

TEST(RectTest, OverlapIgnoresTouchingEdges) {
    const Rect r{0, 0, 2, 2};
    struct Case {
        Rect other;
        bool overlaps;
    };
    // The second case starts at x = 2, where r ends, and the third ends at y = 0, where r starts.
    // The fourth lies wholly inside r.
    const Case cases[] = {
        {.other = {1, 1, 2, 2}, .overlaps = true},    {.other = {2, 0, 1, 1}, .overlaps = false},
        {.other = {0, -1, 1, 1}, .overlaps = false},  {.other = {0.5f, 0.5f, 0.1f, 0.1f}, .overlaps = true},
        {.other = {-3, -3, 1, 1}, .overlaps = false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.Overlaps(c.other), c.overlaps) << c.other.x << "," << c.other.y;
        EXPECT_EQ(c.other.Overlaps(r), c.overlaps);
    }
}

TEST(ColourTest, PacksClampedBytesInMemoryOrder) {
    // 0.5 × 255 = 127.5 rounds up to 128; -2 and 3 are clamped to 0 and 255.
    const std::uint32_t packed = Colour{1, 0.5f, -2, 3}.Packed();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&packed);
    EXPECT_EQ(bytes[0], 255);
    EXPECT_EQ(bytes[1], 128);
    EXPECT_EQ(bytes[2], 0);
    EXPECT_EQ(bytes[3], 255);
}

}  // namespace
}  // namespace Ombrel::Engine
