// The UI inside the running application: the platform's touches reach a button, and the frame the
// application reads back shows the canvas drawn over the world.
#include "engine/app/application.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_image.h"
#include "tests/engine/storage/temp_folder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace Ombrel::Engine {
namespace {

// Pushes the given SDL events at the end of each frame's update, for the next frame to read.
class Feeder : public Component {
  public:
    std::vector<std::vector<SDL_Event>> Frames;

  protected:
    void Update() override {
        const auto frame = static_cast<size_t>(GetWorld().GetTime().FrameCount());
        if (frame == 0 || frame > Frames.size()) return;
        for (SDL_Event e : Frames[frame - 1]) SDL_PushEvent(&e);
    }
};

SDL_Event Finger(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = 1;
    e.tfinger.x = x;  // normalised, from the top-left
    e.tfinger.y = y;
    return e;
}

TEST(UiInTheApplication, AFingerTapClicksAButtonAndTheFrameShowsTheCanvas) {
    Testing::TempFolder temp;
    LaunchOptions options;
    options.Headless = true;
    options.Frames = 4;
    options.Width = 180;
    options.Height = 320;
    options.DataPath = temp.Path();
    options.Screenshot = temp.Path() / "ui.png";
    Application app({}, options);
    int clicks = 0;
    app.GetWorld().RegisterScene("Title", [&](World& w) {
        GameObject& root = w.CreateObject("Canvas");
        root.AddComponent<Canvas>();
        // A button over the upper half of the screen.
        GameObject& button = root.CreateChild("Button");
        auto& rect = button.AddComponent<RectTransform>();
        rect.SetAnchors({0, 0.5f}, {1, 1});
        rect.SetSizeDelta({0, 0});
        button.AddComponent<UiImage>().Colour = {0, 0, 1, 1};
        button.AddComponent<Button>().OnClick.Add([&] { ++clicks; });
        auto& feeder = w.CreateObject("Feeder").AddComponent<Feeder>();
        feeder.Frames = {{Finger(SDL_FINGERDOWN, 0.5f, 0.25f)}, {Finger(SDL_FINGERUP, 0.5f, 0.25f)}};
    });
    ASSERT_EQ(app.Run("Title"), 0);
    EXPECT_EQ(clicks, 1);

    const Image shot = LoadPng(*options.Screenshot);
    ASSERT_FALSE(shot.Empty());
    const Rgba8 blue{0, 0, 255, 255}, black{0, 0, 0, 255};
    EXPECT_EQ(shot.At(shot.Width / 2, shot.Height / 4), blue) << "the button's image, rows from the top";
    EXPECT_EQ(shot.At(shot.Width / 2, shot.Height * 3 / 4), black) << "the application's clear below it";
}

}  // namespace
}  // namespace Ombrel::Engine
