/*
 * Pins the easing curves at their ends and at one point between, and the blends at values worked
 * out by hand.
 */
#include "engine/math/animation_math.h"

#include <gtest/gtest.h>

#include "engine/math/colour.h"
#include "engine/math/geometry.h"

namespace Ombrel::Engine {
namespace {

TEST(AnimationMath, EasingsStartAtZeroEndAtOneAndOvershootWhereTheySay) {
    EXPECT_FLOAT_EQ(EaseOutBack(0), 0);
    EXPECT_FLOAT_EQ(EaseOutBack(1), 1);
    EXPECT_NEAR(EaseOutBack(0.63f), 1.06f, 0.005f);
    // A tolerance is given because EXPECT_FLOAT_EQ allows almost no rounding error around zero.
    EXPECT_NEAR(EaseInOutBulge(0), 0, 1e-6f);
    EXPECT_NEAR(EaseInOutBulge(1), 1, 1e-6f);
    EXPECT_NEAR(EaseInOutBulge(0.5f), 0.56f, 1e-6f);
}

TEST(AnimationMath, BlendsRunFromTheFirstValueToTheSecondAndClampHoldsZeroToOne) {
    EXPECT_FLOAT_EQ(Clamp01(-0.5f), 0);
    EXPECT_FLOAT_EQ(Clamp01(0.25f), 0.25f);
    EXPECT_FLOAT_EQ(Clamp01(3), 1);
    // A quarter of the way: 2 + 0.25 × 4 = 3; at 1.5 below, 2 + 1.5 × 4 = 8.
    EXPECT_FLOAT_EQ(Lerp(2, 6, 0.25f), 3);
    EXPECT_FLOAT_EQ(Lerp(2, 6, 1.5f), 8);  // not clamped: an overshooting easing carries past the end
    EXPECT_EQ(Lerp(Vector3(0, 2, 4), Vector3(4, 2, 0), 0.5f), Vector3(2, 2, 2));
    EXPECT_EQ(Lerp(Colour::Black(), Colour::White(), 0.5f), (Colour{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_FLOAT_EQ(Tau, 2 * Pi);
}

}  // namespace
}  // namespace Ombrel::Engine
