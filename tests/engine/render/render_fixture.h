// A small off-screen frame to draw world renderers into and read back.
#pragma once

#include "engine/render/batcher.h"
#include "engine/render/camera.h"
#include "engine/render/render_target.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_render_pass.h"
#include "engine/render/world_renderer.h"
#include "engine/runtime/shared.h"
#include "engine/runtime/world.h"
#include "tests/engine/gl/headless.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace Ombrel::Engine::Testing {

inline std::string Describe(Rgba8 c) {
    return "(" + std::to_string(c.R) + "," + std::to_string(c.G) + "," + std::to_string(c.B) + "," +
           std::to_string(c.A) + ")";
}

struct TestFrame {
    struct GlReady {
        GlReady() {
            if (!Gl::Loaded()) SharedGl();  // a test may have opened its own
        }
    } ready;  // first member: the context must be open before the target is made
    World world;
    RenderTarget target;
    Camera& camera;

    // pixelsPerUnit screen pixels per world unit, the camera centred on the origin.
    TestFrame(int width, int height, float pixelsPerUnit)
        : target(width, height, "Test Frame"), camera(world.CreateObject("Camera").AddComponent<Camera>()) {
        camera.SetPixelSize(width, height);
        camera.OrthographicSize = height / (2 * pixelsPerUnit);
    }

    WorldRenderPass& Rendering() { return world.Service<WorldRenderPass>(); }
    int DrawCalls() { return Rendering().LastDrawCalls(); }

    Image Draw(Colour background = Colour::Black()) {
        camera.BackgroundColour = background;
        Rendering().RenderTo(target, camera);
        return target.ReadPixels();
    }

    // The pixel of a read-back frame under a world point.
    static Rgba8 At(const Image& image, const Camera& camera, Vector2 world) {
        const Vector3 screen = camera.WorldToScreenPoint(Vector3(world));
        const int x = static_cast<int>(std::floor(screen.x));
        const int y = image.Height - 1 - static_cast<int>(std::floor(screen.y));
        return image.At(x, y);
    }
    Rgba8 At(const Image& image, Vector2 point) const { return At(image, camera, point); }

    // An object at a place with a renderer showing a sprite.
    SpriteRenderer& Sprite(Engine::Shared<Engine::Sprite> sprite, Vector2 at, Colour colour, int order = 0) {
        GameObject& object = world.CreateObject("Sprite");
        object.GetTransform().SetLocalPosition(Vector3(at));
        auto& renderer = object.AddComponent<SpriteRenderer>();
        renderer.SetSprite(std::move(sprite));
        renderer.SetColour(colour);
        renderer.SetSortingOrder(order);
        return renderer;
    }
};

// A 1 × 1 unit white square from the run-time white texture (4 × 4 pixels at 4 per unit).
inline Shared<Sprite> WhiteSquare() {
    return Sprite::Whole(Texture::White(), 4);
}

// A world point and the colour expected under it.
struct Probe {
    Vector2 at;
    Rgba8 expected;
};

inline void ExpectPixels(const TestFrame& frame, const Image& image, std::initializer_list<Probe> probes,
                         const std::string& context = "") {
    for (const Probe& p : probes) {
        const Rgba8 actual = frame.At(image, p.at);
        EXPECT_TRUE(Near(actual, p.expected)) << context << " at " << p.at.x << "," << p.at.y << " is "
                                              << Describe(actual) << ", expected " << Describe(p.expected);
    }
}

constexpr Rgba8 Red{255, 0, 0, 255}, Green{0, 255, 0, 255}, Blue{0, 0, 255, 255}, Black{0, 0, 0, 255},
    White{255, 255, 255, 255};

}  // namespace Ombrel::Engine::Testing
