#include "engine/video/video_player.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/engine/gl/headless.h"
#include "tests/engine/video/settle.h"

namespace Ombrel::Engine {
namespace {

using Testing::ShowFrame;

// A picture's pixel, counting rows from the top.
Rgba8 PictureAt(const VideoFrame& picture, int x, int y) {
    const std::size_t row = static_cast<std::size_t>(picture.Height - 1 - y);
    const std::uint8_t* p = &picture.Pixels[(row * picture.Width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

const std::string Loop = std::string(OMBREL_ASSET_DIR) + "/clips/boss_reader_loop.webm";

TEST(VideoPlayer, EachNewPictureLandsInTheRenderTargetTopRowFirst) {
    Testing::SharedGl();
    RenderTarget target(256, 256, "Boss A");
    target.Clear({0, 0, 0, 1});
    VideoPlayer player;
    player.SetClip(Loop);
    player.SetTargetTexture(&target);
    player.Pause();
    for (std::int64_t frame : {30, 31, 7}) {
        SCOPED_TRACE(frame);
        player.SeekFrame(frame);
        ASSERT_TRUE(ShowFrame(player, frame));
        const Image shown = target.ReadPixels();
        ASSERT_EQ(shown.Width, 256);
        EXPECT_TRUE(shown.Pixels == Testing::TopRowFirst(*player.Picture()));
    }
    // Without a target the player goes on decoding; the target keeps its last picture.
    const Image before = target.ReadPixels();
    player.SetTargetTexture(nullptr);
    player.SeekFrame(50);
    ASSERT_TRUE(ShowFrame(player, 50));
    EXPECT_TRUE(target.ReadPixels().Pixels == before.Pixels);
    // A new target gets the picture at once, without waiting for the next one.
    RenderTarget other(256, 256, "Boss B");
    other.Clear({0, 0, 0, 1});
    player.SetTargetTexture(&other);
    EXPECT_TRUE(other.ReadPixels().Pixels == Testing::TopRowFirst(*player.Picture()));
}

TEST(VideoPlayer, ATargetOfAnotherSizeGetsThePictureScaledToFit) {
    Testing::SharedGl();
    RenderTarget target(128, 64, "Small");
    target.Clear({1, 0, 1, 1});
    VideoPlayer player;
    player.SetClip(Loop);
    player.SetTargetTexture(&target);
    player.Pause();
    ASSERT_TRUE(ShowFrame(player, 0));
    const Image shown = target.ReadPixels();
    const VideoFrame& picture = *player.Picture();
    // Smooth parts of the picture (sky, horizon, floor) at the matching places, the right way up.
    for (auto [x, y] : {std::pair{5, 3}, std::pair{120, 4}, std::pair{10, 48}, std::pair{64, 60}}) {
        SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
        EXPECT_TRUE(Testing::Near(shown.At(x, y), PictureAt(picture, x * 2 + 1, y * 4 + 2), 10));
    }
}

// A headless run opens its context with the first frame it draws: what the clip showed before that must be
// in the target then, at the clip's size and scaled to another.
TEST(VideoPlayer, APictureDecodedBeforeAnyContextIsInTheTargetOnceOneOpens) {
    struct Case {
        int Width, Height;
        bool Scaled;
    };
    for (const Case c : {Case{.Width = 256, .Height = 256, .Scaled = false},
                         Case{.Width = 128, .Height = 64, .Scaled = true}}) {
        SCOPED_TRACE(c.Scaled ? "scaled" : "at the clip's size");
        Testing::CloseSharedGl();
        ASSERT_FALSE(Gl::Loaded());
        RenderTarget target(c.Width, c.Height, "Boss A");
        ASSERT_FALSE(target.IsCreated());
        VideoPlayer player;
        player.SetClip(Loop);
        player.SetTargetTexture(&target);
        player.Pause();
        player.SeekFrame(30);
        ASSERT_TRUE(ShowFrame(player, 30));

        Testing::SharedGl();
        // The picture at the clip's size waits in the texture; a scaled one needs the next update.
        if (c.Scaled) player.Update(0);
        ASSERT_TRUE(target.Create());
        const Image shown = target.ReadPixels();
        const VideoFrame& picture = *player.Picture();
        if (!c.Scaled) {
            EXPECT_TRUE(shown.Pixels == Testing::TopRowFirst(picture));
            continue;
        }
        for (auto [x, y] : {std::pair{5, 3}, std::pair{120, 4}, std::pair{10, 48}, std::pair{64, 60}}) {
            SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
            EXPECT_TRUE(Testing::Near(shown.At(x, y), PictureAt(picture, x * 2 + 1, y * 4 + 2), 10));
        }
    }
}

}  // namespace
}  // namespace Ombrel::Engine
