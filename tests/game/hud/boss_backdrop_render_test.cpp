// The backdrop drawn with the engine's own players and the baked clips, read back from real frames.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/runtime/shared.h"
#include "engine/video/video_decoder.h"
#include "game/hud/boss_backdrop.h"
#include "tests/engine/log/log_capture.h"
#include "tests/engine/render/render_fixture.h"
#include "tests/engine/video/settle.h"
#include "tests/game/hud/backdrop_fixture.h"

namespace Ombrel::Game {
namespace {

using Engine::Testing::Near;
using Engine::Testing::TestFrame;

const std::string ClipFolder = std::string(OMBREL_ASSET_DIR) + "/clips/";

using BackdropRenderTest = Testing::BackdropTest;

class PlayingBackdrop : public BossBackdrop {
  public:
    using BossBackdrop::Decoder;
};

// A 72 × 128 pixel view, 8 pixels a unit (9 × 16 units), and a plain green still of that shape at 32
// pixels a unit, so the still fills the view exactly and the square loop covers its top 72 rows.
struct BackdropFrame : TestFrame {
    PlayingBackdrop& backdrop;

    BackdropFrame()
        : TestFrame(72, 128, 8), backdrop(world.CreateObject("Backdrop").AddComponent<PlayingBackdrop>()) {
        world.GetTime().SetCaptureStep(1.0 / 60);
    }

    static Engine::Shared<Engine::Sprite> GreenStill() {
        return Engine::Sprite::Whole(
            Engine::Texture::FromImage(Engine::Image::Filled(288, 512, {0, 255, 0, 255})), 32);
    }

    // Steps frames, giving the decoder's worker time, until the condition holds (at most 5 s).
    bool StepUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            world.Step(1.0 / 60);
        }
        return true;
    }

    Engine::Rgba8 Pixel(const Engine::Image& image, int x, int rowFromTop) const {
        return image.At(x, rowFromTop);
    }
};

TEST(BossBackdropFrames, TheLoopPlaysOverTheStillsTopAndFadesIntoIt) {
    BackdropFrame frame;
    frame.backdrop.SetScene(BackdropFrame::GreenStill(),
                            Engine::VideoClip::Load(ClipFolder + "boss_reader_loop.webm"));
    // Before the first picture the still shows alone.
    const Engine::Image before = frame.Draw();
    EXPECT_TRUE(Near(before.At(36, 10), {0, 255, 0, 255}));

    ASSERT_TRUE(
        frame.StepUntil([&] { return frame.backdrop.Moving() && frame.backdrop.Decoder(0)->Frame() > 3; }));
    // Hold the clock, so the picture drawn is the one the reference decodes.
    frame.world.GetTime().SetTimeScale(0);
    std::int64_t shown = -1;
    ASSERT_TRUE(frame.StepUntil([&] {
        const bool same = frame.backdrop.Decoder(0)->Frame() == shown;
        shown = frame.backdrop.Decoder(0)->Frame();
        return same;
    }));
    const Engine::Image image = frame.Draw();

    Engine::VideoDecoder reference;
    reference.SetClip(ClipFolder + "boss_reader_loop.webm");
    reference.Pause();
    reference.SeekFrame(shown);
    ASSERT_TRUE(Engine::Testing::ShowFrame(reference, shown));
    const Engine::VideoFrame& picture = *reference.Picture();
    auto video = [&](int x, int y) {
        const int px = std::min(x * 256 / 72 + 1, 255), py = std::min(y * 256 / 72 + 1, 255);
        const std::size_t row = static_cast<std::size_t>(picture.Height - 1 - py);  // rows bottom first
        const std::uint8_t* p = &picture.Pixels[(row * picture.Width + px) * 4];
        return Engine::Rgba8{p[0], p[1], p[2], 255};
    };
    // The sky and the floor of the clip, the right way up.
    for (auto [x, y] : {std::pair{3, 3}, std::pair{68, 3}, std::pair{3, 55}, std::pair{68, 55}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        EXPECT_TRUE(Near(image.At(x, y), video(x, y), 14))
            << Engine::Testing::Describe(image.At(x, y)) << " vs " << Engine::Testing::Describe(video(x, y));
    }
    // The lowest 12 % of the band (rows 63 to 72) fades from the clip into the still.
    const Engine::Rgba8 fading = image.At(3, 68), clipAbove = video(3, 63);
    EXPECT_GT(fading.G, clipAbove.G + 40);
    EXPECT_LT(fading.G, 235);
    for (int y : {74, 100, 127}) EXPECT_TRUE(Near(image.At(36, y), {0, 255, 0, 255})) << y;
}

TEST(BossBackdropFrames, AWashTintsTheWholeViewAtItsPeak) {
    BackdropFrame frame;
    frame.backdrop.SetScene(BackdropFrame::GreenStill(), nullptr);
    frame.backdrop.Release();
    // 0.175 s: the middle of the release wash, at its peak of 0.3 white.
    frame.world.GetTime().SetCaptureStep(1.0 / 120);
    for (int i = 0; i < 21; ++i) frame.world.Step(1.0 / 120);
    const Engine::Image image = frame.Draw();
    for (auto [x, y] : {std::pair{0, 0}, std::pair{36, 64}, std::pair{71, 127}})
        EXPECT_TRUE(Near(image.At(x, y), {77, 255, 77, 255}, 4)) << Engine::Testing::Describe(image.At(x, y));
}

TEST(BossBackdropFrames, AFileThatIsNoVideoIsLoggedAndLeavesTheStill) {
    Engine::Testing::LogCapture log;
    BackdropFrame frame;
    frame.backdrop.SetScene(
        BackdropFrame::GreenStill(),
        Engine::VideoClip::Load(std::string(OMBREL_ASSET_DIR) + "/sounds/attack_fired.wav"));
    ASSERT_TRUE(frame.StepUntil([&] { return !log.Lines().empty(); }));
    const std::string& line = log.Lines().front().Text;
    EXPECT_EQ(log.Lines().front().Priority, SDL_LOG_PRIORITY_WARN);
    EXPECT_EQ(line.rfind("[Ombrel] The boss clip will not play (", 0), 0u) << line;
    EXPECT_TRUE(line.ends_with("); the still carries the scene.")) << line;
    frame.world.Step(1.0 / 60);
    EXPECT_FALSE(frame.backdrop.Moving());
    EXPECT_TRUE(Near(frame.Draw().At(36, 10), {0, 255, 0, 255}));
}

// Stand-in decoders leave their targets as the test paints them: red for the loop's, blue for the attack's.
TEST_F(BackdropRenderTest, ACrossFadeDrawsTheIncomingPictureOverTheShownOneByItsAge) {
    Engine::GameObject& eye = world.CreateObject("Camera");
    auto& camera = eye.AddComponent<Engine::Camera>();
    camera.SetPixelSize(72, 128);
    camera.OrthographicSize = 8;
    Engine::RenderTarget frame(72, 128, "Test Frame");
    auto draw = [&] {
        world.Service<Engine::WorldRenderPass>().RenderTo(frame, camera);
        return frame.ReadPixels();
    };
    BossLook look;
    look.Still = Testing::MakeStill();
    look.Loop = Testing::MakeClip("loop", 1);
    look.Attack = Testing::MakeClip("attack", 4);
    backdrop->AttackFade = 1;
    backdrop->SetScene(&look);
    ASSERT_TRUE(FramesUntil([&] { return backdrop->Moving(); }));
    backdrop->Fake(0)->Target->Clear({1, 0, 0, 1});
    backdrop->Fake(1)->Target->Clear({0, 0, 1, 1});
    EXPECT_TRUE(Near(draw().At(36, 20), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(draw().At(36, 100), {0, 255, 0, 255}));  // the still below the band

    backdrop->BeginAttack(0);
    ASSERT_TRUE(FramesUntil([&] { return backdrop->Blend()->Enabled(); }, 10));
    Seconds(0.5);
    const Engine::Image halfway = draw();
    EXPECT_TRUE(Near(halfway.At(36, 20), {128, 0, 127, 255}, 4))
        << Engine::Testing::Describe(halfway.At(36, 20));
    EXPECT_TRUE(Near(halfway.At(36, 100), {0, 255, 0, 255}));
    Seconds(0.6);
    EXPECT_FALSE(backdrop->Blend()->Enabled());
    EXPECT_TRUE(Near(draw().At(36, 20), {0, 0, 255, 255}));
}

}  // namespace
}  // namespace Ombrel::Game
