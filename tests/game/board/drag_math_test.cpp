/*
 * Checks the arithmetic of a drag through tables of cases: a delta picks a rail toward a
 * neighbouring cell, later deltas are measured along that rail, and the distance and speed decide
 * whether the move is taken. Deltas are in world space, where y grows upward, while rail offsets
 * are in board cells, where rows grow downward, so the vertical sign flips between the two. A rail
 * that does not exist is a legal input and yields zero travel, zero speed and no move.
 */
#include "game/board/drag_math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Ombrel::Game {
namespace {

using Core::Coord;
using Engine::Vector2;

const float Root2 = std::sqrt(2.0f);

TEST(DragMathTest, RailsFollowTheNearestNeighbourOnceTheDeadZoneIsLeft) {
    const struct {
        Vector2 Delta;
        bool Picked;
        Coord Offset;
        float Length;
    } cases[] = {
        {{0.2f, 0}, true, {1, 0}, 2},
        {{0, 0.3f}, true, {0, -1}, 2},  // world up is board row −1
        {{0.5f, -0.5f}, true, {1, 1}, 2 * Root2},
        {{-0.3f, 0.05f}, true, {-1, 0}, 2},
        {{-0.3f, -0.28f}, true, {-1, 1}, 2 * Root2},
        {{0.2f, 0}, true, {1, 0}, 2},      // exactly on the dead zone's edge
        {{0.1999f, 0}, false, {0, 0}, 0},  // just inside it
    };
    for (const auto& c : cases) {
        // The rail starts with stale values, so a refused pick has to clear it as well as return
        // false: the last case expects offset (0, 0) and length 0.
        DragRail rail({9, 9}, {1, 1}, 5);
        // With a cell size of 2 a straight rail is 2 long and a diagonal one 2√2. The delta (-0.3,
        // 0.05) lies about 9° off the axis and stays straight; (-0.3, -0.28) lies about 43° off
        // and goes diagonal.
        EXPECT_EQ(DragMath::TryPickRail(c.Delta, 0.2f, 2, rail), c.Picked) << c.Delta.x << "," << c.Delta.y;
        EXPECT_EQ(rail.Exists(), c.Picked);
        EXPECT_EQ(rail.Offset, c.Offset) << c.Delta.x << "," << c.Delta.y;
        EXPECT_NEAR(rail.Length, c.Length, 1e-5f);
        if (c.Picked) {
            EXPECT_NEAR(rail.Direction.Length(), 1, 1e-5f);
            EXPECT_NEAR(rail.Direction.x * static_cast<float>(c.Offset.X), std::abs(rail.Direction.x), 1e-6f);
            EXPECT_NEAR(-rail.Direction.y * static_cast<float>(c.Offset.Y), std::abs(rail.Direction.y),
                        1e-6f);
        }
    }
}

TEST(DragMathTest, ADeltaWithNoDirectionPicksNoRail) {
    DragRail rail;
    // A zero delta is not shorter than a dead zone of 0, so the dead-zone test alone would let it
    // through to a division by its length. NaN fails every ordered comparison and needs the same
    // refusal.
    EXPECT_FALSE(DragMath::TryPickRail({}, 0, 1, rail));
    EXPECT_FALSE(rail.Exists());
    EXPECT_FALSE(DragMath::TryPickRail({std::nanf(""), 0}, 0.1f, 1, rail));
    EXPECT_FALSE(rail.Exists());
}

TEST(DragMathTest, TravelIsTheDeltaAlongTheRailHeldBetweenHomeAndTheEnd) {
    const DragRail right({1, 0}, {1, 0}, 1);
    const DragRail diagonal({1, 1}, {1 / Root2, -1 / Root2}, Root2);
    const DragRail none;
    const struct {
        const DragRail* Rail;
        Vector2 Delta;
        float Travel;
    } cases[] = {
        {&right, {0.4f, 0.7f}, 0.4f},
        {&right, {-0.4f, 0}, 0},
        {&right, {1.6f, 0}, 1},
        {&diagonal, {1, -1}, Root2},
        {&diagonal, {0.5f, -0.5f}, Root2 / 2},
        {&none, {0.5f, 0}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(DragMath::Travel(c.Delta, *c.Rail), c.Travel, 1e-5f);
        EXPECT_NEAR(DragMath::Fraction(c.Delta, *c.Rail), c.Rail->Exists() ? c.Travel / c.Rail->Length : 0,
                    1e-5f);
    }
    // Speed is counted in rail lengths: (0, -3) projects to 3/√2 on the diagonal, and dividing by
    // its length √2 gives 1.5. Unlike travel it keeps its sign, so moving back gives -2.
    EXPECT_NEAR(DragMath::RailSpeed({0, -3}, diagonal), 3 / Root2 / Root2, 1e-5f);
    EXPECT_NEAR(DragMath::RailSpeed({-2, 0}, right), -2, 1e-5f);
    EXPECT_EQ(DragMath::RailSpeed({5, 5}, none), 0);
    const Vector2 held = DragMath::ClampToCell({1.7f, -2.5f}, 1);
    EXPECT_EQ(held, (Vector2{1, -1}));
}

TEST(DragMathTest, EarlyDecisions) {
    // The refusal threshold is inclusive, and it applies only while the flag is set.
    EXPECT_TRUE(DragMath::ShouldRefuseEarly(0.25f, true, 0.25f));
    EXPECT_FALSE(DragMath::ShouldRefuseEarly(0.24f, true, 0.25f));
    EXPECT_FALSE(DragMath::ShouldRefuseEarly(0.9f, false, 0.25f));
    EXPECT_TRUE(DragMath::ShouldTakeAtFullTravel(0.98f));
    EXPECT_FALSE(DragMath::ShouldTakeAtFullTravel(0.97f));
}

TEST(DragMathTest, AReleaseIsTakenPastHalfwayOrOnAForwardFlick) {
    const DragRail right({1, 0}, {1, 0}, 1);
    const struct {
        const char* Name;
        Vector2 Held;
        float Fraction;
        float Speed;
        bool Taken;
    } cases[] = {
        {"past halfway, still", {0.51f, 0}, 0.51f, 0, true},
        {"short of halfway, still", {0.49f, 0}, 0.49f, 0, false},
        {"exactly halfway", {0.5f, 0}, 0.5f, 0, false},
        {"forward flick after 6 %", {0.06f, 0}, 0.06f, 5.5f, true},
        {"forward flick before 6 %", {0.05f, 0}, 0.05f, 9, false},
        {"a little short of a flick", {0.3f, 0}, 0.3f, 5.4f, false},
        {"backward flick past halfway", {0.8f, 0}, 0.8f, -5.5f, false},
        {"slow backward drift past halfway", {0.8f, 0}, 0.8f, -5.4f, true},
    };
    for (const auto& c : cases) {
        // Halfway is exclusive, but both flick limits are inclusive: 0.06 of the rail at speed 5.5
        // is enough. A backward flick of -5.5 overrides being past halfway.
        EXPECT_EQ(DragMath::ShouldTakeOnRelease(c.Held, right, c.Fraction, c.Speed, 5.5f, 0.06f), c.Taken)
            << c.Name;
    }
    EXPECT_FALSE(DragMath::ShouldTakeOnRelease({0.9f, 0}, DragRail(), 0.9f, 9, 5.5f, 0.06f));
}

}  // namespace
}  // namespace Ombrel::Game
