#pragma once
// A phone-shaped UI frame for game components: a world with one overlay canvas laid out for
// 1080 x 1920, drawn headless into a render target and read back. Frames step at a fixed 1/60 s.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/gl/image.h"
#include "engine/render/render_target.h"
#include "engine/runtime/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/gl/headless.h"

namespace Ombrel::Game::Testing {

class UiFrame {
  public:
    static constexpr float Width = 540;
    static constexpr float Height = 960;
    static constexpr double Step = 1.0 / 60.0;

    UiFrame()
        : _gl(Engine::Testing::SharedGl()),
          Target(static_cast<int>(Width), static_cast<int>(Height), "UI frame") {
        world.GetTime().SetCaptureStep(Step);
        Root = &world.CreateObject("Canvas");
        Canvas = &Root->AddComponent<Engine::Canvas>();
        Canvas->Scaler = {{1080, 1920}, 0.5f};
        Canvas->System().SetScreenSize(Engine::Vector2{Width, Height});
        Canvas->System().SetTargetFramebuffer(Target.Framebuffer());
    }

    // A child rectangle centred in its parent.
    Engine::GameObject& Element(const std::string& name, Engine::GameObject& parent, Engine::Vector2 position,
                                Engine::Vector2 size) {
        Engine::GameObject& object = parent.CreateChild(name);
        object.AddComponent<Engine::RectTransform>().SetLayout(
            {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, position, size});
        return object;
    }

    // Steps one frame (which draws) and reads it back; keeps it as a PNG beside the tests for a look.
    Engine::Image Draw(const std::string& name, Engine::Colour background = {0, 0, 0, 1}) {
        Target.Clear(background);
        world.Step(Step);
        Engine::Image image = Target.ReadPixels();
        if (const char* dir = std::getenv("OMBREL_TEST_DATA"))
            Engine::SavePng(image, std::filesystem::path(dir) / ("game_" + name + ".png"));
        return image;
    }

    // Canvas units (about the screen's centre) to screen pixels, once a frame has laid the canvas out.
    Engine::Vector2 Screen(Engine::Vector2 units) const {
        return Engine::Vector2{Width / 2, Height / 2} + units * Canvas->ScaleFactor();
    }
    // The pixel under a screen point (origin lower-left).
    static Engine::Rgba8 At(const Engine::Image& image, Engine::Vector2 screen) {
        return image.At(static_cast<int>(screen.x), image.Height - 1 - static_cast<int>(screen.y));
    }
    // How many pixels of a screen box (origin lower-left) pass a test.
    template <class Test>
    static int Count(const Engine::Image& image, Engine::Rect box, Test test) {
        int count = 0;
        for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height); ++y)
            for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width); ++x)
                if (x >= 0 && y >= 0 && x < image.Width && y < image.Height &&
                    test(At(image, {x + .5f, y + .5f})))
                    ++count;
        return count;
    }

  private:
    Engine::HeadlessGl& _gl;

  public:
    Engine::RenderTarget Target;
    Engine::World world;
    Engine::GameObject* Root = nullptr;
    Engine::Canvas* Canvas = nullptr;
};

}  // namespace Ombrel::Game::Testing
