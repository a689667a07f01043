/*
 * Checks what loading a clip reveals without a decoder or any playback: size, length, frame count
 * and rate for good files, and zeros for files that hold no readable video.
 */
#include "engine/video/video_clip.h"

#include <gtest/gtest.h>

#include <string>

namespace Ombrel::Engine {
namespace {

const std::string Clips = std::string(OMBREL_ASSET_DIR) + "/clips/";

TEST(VideoClip, TheHeaderGivesSizeLengthAndFramesBeforeAnyPlay) {
    struct Case {
        std::string File;
        int Width, Height;
        double Length;
        std::uint64_t Frames;
    };
    // Length, rate and count must agree: 4 s at 15 frames a second is 60 frames, and 3 s is 45.
    for (const Case& c :
         {Case{.File = "boss_reader_loop.webm", .Width = 256, .Height = 256, .Length = 4, .Frames = 60},
          Case{.File = "boss_warden_attack.webm", .Width = 256, .Height = 256, .Length = 3, .Frames = 45},
          Case{.File = "intro.webm", .Width = 288, .Height = 512, .Length = 4, .Frames = 60}}) {
        SCOPED_TRACE(c.File);
        const auto clip = VideoClip::Load(Clips + c.File);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Path, Clips + c.File);
        EXPECT_EQ(clip->Width, c.Width);
        EXPECT_EQ(clip->Height, c.Height);
        EXPECT_NEAR(clip->Length, c.Length, 0.01);
        EXPECT_EQ(clip->FrameCount, c.Frames);
        EXPECT_DOUBLE_EQ(clip->FrameRate, 15);
    }
}

// Failure is not a null clip. The path is kept and the numbers stay 0, so a caller has to look at
// those to tell. One path does not exist, the other is a sound file.
TEST(VideoClip, AFileThatCannotBeReadIsAClipWithNothingKnown) {
    for (const std::string& path :
         {Clips + "no_such_clip.webm", std::string(OMBREL_ASSET_DIR) + "/sounds/attack_fired.wav"}) {
        SCOPED_TRACE(path);
        const auto clip = VideoClip::Load(path);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Path, path);
        EXPECT_EQ(clip->Width, 0);
        EXPECT_EQ(clip->Length, 0);
        EXPECT_EQ(clip->FrameCount, 0u);
    }
}

}  // namespace
}  // namespace Ombrel::Engine
