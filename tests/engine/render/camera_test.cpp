/*
 * Checks the camera's conversions between world, viewport and screen space, first against corners
 * worked out by hand and then by round trips, and ends with the visible rectangle and the choice
 * of main camera. The expected numbers rest on one relation: half the view's height is
 * OrthographicSize, and half its width is that times Aspect(). Each test builds its own World and
 * opens no GL context.
 */
#include "engine/render/camera.h"
#include "engine/runtime/world.h"

#include <gtest/gtest.h>

namespace Ombrel::Engine {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

TEST(CameraTest, MapsViewCornersAndCentreToScreenPixels) {
    World world;
    world.SetScreenSize(1080, 2400);  // the camera follows the screen
    Camera& camera = world.CreateObject("Camera").AddComponent<Camera>();
    camera.OrthographicSize = 6.67f;
    camera.GetTransform().SetLocalPosition({3, -2, -10});
    EXPECT_EQ(Camera::Main(world), &camera);
    EXPECT_NEAR(camera.Aspect(), 0.45f, 1e-6f);
    // 1080 / 2400 is 0.45, so the half width is about 3.0 units and the view around (3, -2) spans
    // roughly x 0 to 6 and y -8.67 to 4.67.
    const float halfWidth = 6.67f * 0.45f;
    struct Case {
        const char* name;
        Vector3 world;
        Vector3 screen;
    };
    // The camera stands at z -10, yet a point at z 4 must give screen z 4: depth is copied, not
    // measured from the camera. That case also lies a quarter of the view above the centre, 1200 +
    // 600 = 1800.
    const Case cases[] = {
        {.name = "centre", .world = {3, -2, 0}, .screen = {540, 1200, 0}},
        {.name = "lower left", .world = {3 - halfWidth, -2 - 6.67f, 0}, .screen = {0, 0, 0}},
        {.name = "upper right", .world = {3 + halfWidth, -2 + 6.67f, 0}, .screen = {1080, 2400, 0}},
        {.name = "depth passes through", .world = {3, -2 + 6.67f / 2, 4}, .screen = {540, 1800, 4}},
    };
    for (const Case& c : cases) {
        ExpectNear(camera.WorldToScreenPoint(c.world), c.screen, c.name);
        ExpectNear(camera.ScreenToWorldPoint(c.screen), c.world, c.name);
    }
}

TEST(CameraTest, RoundTripsAtAnySizeAspectAndPlace) {
    struct Case {
        int width, height;
        float size;
        Vector3 position;
        std::optional<float> aspect;
    };
    const Case cases[] = {
        {.width = 1080, .height = 2400, .size = 6.67f, .position = {0, 0, 0}, .aspect = {}},
        {.width = 800, .height = 600, .size = 1.5f, .position = {-12.5f, 40, 0}, .aspect = {}},
        {.width = 640,
         .height = 480,
         .size = 10,
         .position = {1, 1, 0},
         .aspect = 0.5f},  // override wins over the pixel size
        {.width = 1,
         .height = 0,
         .size = 3,
         .position = {0, 0, 0},
         .aspect = {}},  // a height below 1 counts as 1
    };
    const Vector3 points[] = {{0, 0, 0}, {1.25f, -3.5f, 2}, {-7, 9, 0}};
    World world;
    Camera& camera = world.CreateObject("Camera").AddComponent<Camera>();
    // One camera serves all the cases, so each pass sets every input again, the empty override
    // included.
    for (const Case& c : cases) {
        camera.SetPixelSize(c.width, c.height);
        camera.OrthographicSize = c.size;
        camera.GetTransform().SetLocalPosition(c.position);
        camera.SetAspectOverride(c.aspect);
        if (c.aspect) {
            EXPECT_EQ(camera.Aspect(), *c.aspect);
        }
        for (const Vector3& p : points) {
            ExpectNear(camera.ScreenToWorldPoint(camera.WorldToScreenPoint(p)), p, "world → screen → world");
            ExpectNear(camera.ViewportToWorldPoint(camera.WorldToViewportPoint(p)), p,
                       "world → viewport → world");
            // These need not lie on the screen: (-7, 9) becomes (-20, 140), so the conversions
            // must not clamp.
            const Vector3 screen{p.x * 10 + 50, p.y * 10 + 50, p.z};
            ExpectNear(camera.WorldToScreenPoint(camera.ScreenToWorldPoint(screen)), screen,
                       "screen → world → screen");
        }
    }
}

TEST(CameraTest, ViewRectFollowsSizeChangesAtRunTime) {
    World world;
    Camera& camera = world.CreateObject("Camera").AddComponent<Camera>();
    camera.SetPixelSize(200, 100);
    camera.OrthographicSize = 1;
    // 200 × 100 pixels give an aspect of 2, so a half height of 1 makes a half width of 2. The
    // rect is its lower left corner followed by its full size.
    EXPECT_EQ(camera.ViewRect(), (Rect{-2, -1, 4, 2}));
    camera.OrthographicSize = 3;
    EXPECT_EQ(camera.ViewRect(), (Rect{-6, -3, 12, 6}));
    ExpectNear(camera.ViewportToWorldPoint({1, 1, 0}), {6, 3, 0}, "upper right after resize");

    // The main camera is the first live one.
    Camera& second = world.CreateObject("Second").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(world), &camera);
    camera.SetEnabled(false);
    EXPECT_EQ(Camera::Main(world), &second);
}

}  // namespace
}  // namespace Ombrel::Engine
