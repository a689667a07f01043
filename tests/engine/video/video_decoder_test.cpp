/*
 * Plays real clips through the decoder and checks which picture is up at a given game time. The
 * test moves the clock by passing seconds to Update, while pictures arrive from a worker at their
 * own pace. Each check therefore moves the clock first and then uses Settle, which updates by 0
 * seconds until the expected state appears, so a slow worker cannot change the outcome. Frame
 * numbers start at 0, and -1 means that no picture is shown.
 */
#include "engine/video/video_decoder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/storage/temp_folder.h"
#include "tests/engine/video/settle.h"

namespace Ombrel::Engine {
namespace {

namespace fs = std::filesystem;
using Testing::Settle;

std::string Clip(const std::string& name) {
    return std::string(OMBREL_ASSET_DIR) + "/clips/" + name;
}

constexpr double Rate = 15;  // every baked clip's frame rate
constexpr double FrameSeconds = 1 / Rate;

// Advances the game clock by `seconds`, then waits until the picture due by then is shown.
void Advance(VideoDecoder& decoder, double seconds, std::int64_t expected) {
    // The clock moves only here; the waiting below adds no time. A failed assertion leaves just
    // this helper, so the calling test carries on with its next line.
    decoder.Update(seconds);
    ASSERT_TRUE(Settle(decoder, [&] { return decoder.Frame() == expected; }))
        << "expected frame " << expected << ", shows " << decoder.Frame();
}

// Returns with frame 0 on show, so the time a test adds afterwards counts from the first picture.
void StartAt(VideoDecoder& decoder, const std::string& clip, bool looping) {
    decoder.SetClip(Clip(clip));
    decoder.SetLooping(looping);
    decoder.Play();
    ASSERT_TRUE(Settle(decoder, [&] { return decoder.Frame() == 0; }));
}

TEST(VideoDecoder, ReportsEachBakedClipsTrueLengthFrameCountAndSize) {
    struct Case {
        const char* File;
        int Width, Height;
        std::uint64_t Frames;
        double Length;
    };
    const Case cases[] = {
        {.File = "boss_reader_loop.webm", .Width = 256, .Height = 256, .Frames = 60, .Length = 4.0},
        {.File = "boss_true_form_attack.webm", .Width = 256, .Height = 256, .Frames = 45, .Length = 3.0},
        {.File = "intro.webm", .Width = 288, .Height = 512, .Frames = 60, .Length = 4.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        VideoDecoder decoder;
        decoder.SetClip(Clip(c.File));
        // Setting the clip does not open it. Prepare starts that, and the size, length and rate
        // are read once it has finished.
        EXPECT_FALSE(decoder.IsPrepared());
        EXPECT_EQ(decoder.Frame(), -1);
        decoder.Prepare();
        ASSERT_TRUE(Settle(decoder, [&] { return decoder.IsPrepared(); }));
        EXPECT_EQ(decoder.Width(), c.Width);
        EXPECT_EQ(decoder.Height(), c.Height);
        EXPECT_EQ(decoder.FrameCount(), c.Frames);
        EXPECT_NEAR(decoder.Length(), c.Length, 1e-3);
        EXPECT_DOUBLE_EQ(decoder.FrameRate(), Rate);
        // Prepared but not started: nothing is shown yet.
        EXPECT_EQ(decoder.Frame(), -1);
        EXPECT_FALSE(decoder.IsPlaying());
    }
}

TEST(VideoDecoder, PlaysAtTheClipsRateAgainstTheGameClock) {
    VideoDecoder decoder;
    StartAt(decoder, "boss_reader_loop.webm", false);
    ASSERT_NE(decoder.Picture(), nullptr);
    EXPECT_EQ(decoder.Picture()->Pixels.size(), 256u * 256u * 4u);

    // Less than a frame's time keeps the picture; each frame's time moves one picture on.
    decoder.Update(FrameSeconds * 0.4);
    // 0.4 of a frame is not enough for the next picture, but it is not lost either: the 0.6 that
    // follows completes the frame and brings picture 1.
    EXPECT_EQ(decoder.Frame(), 0);
    Advance(decoder, FrameSeconds * 0.6, 1);
    Advance(decoder, FrameSeconds, 2);
    // A long frame of the game skips pictures rather than falling behind.
    Advance(decoder, 1.0, 17);
    // One second is 15 frames, so 2 becomes 17 and the time reads 17/15, about 1.133 s.
    EXPECT_NEAR(decoder.Time(), 17 * FrameSeconds, 1e-6);
    // A clock that does not move shows the same picture.
    EXPECT_FALSE(decoder.Update(0));
    EXPECT_EQ(decoder.Frame(), 17);
}

TEST(VideoDecoder, LoopsFromTheLastFrameToTheFirstAndOtherwiseEndsOnIt) {
    for (bool looping : {true, false}) {
        SCOPED_TRACE(looping ? "looping" : "once");
        VideoDecoder decoder;
        StartAt(decoder, "boss_reader_attack.webm", looping);
        // Starts close to the end, since 44 is the last of this clip's frames, and both ways of
        // ending can be seen within two steps.
        decoder.Seek(43 * FrameSeconds);
        ASSERT_TRUE(Settle(decoder, [&] { return decoder.Frame() == 43; }));
        Advance(decoder, FrameSeconds, 44);
        if (looping) {
            Advance(decoder, FrameSeconds, 0);
            Advance(decoder, FrameSeconds, 1);
            EXPECT_TRUE(decoder.IsPlaying());
            // The time wraps together with the picture: on frame 1 of the second round it reads
            // one frame's time, not the total played so far.
            EXPECT_NEAR(decoder.Time(), FrameSeconds, 1e-3);  // timestamps are whole milliseconds
        } else {
            // Advance is not used here because no new picture is due; the sign of the end is that
            // IsPlaying turns false.
            decoder.Update(FrameSeconds);
            EXPECT_TRUE(Settle(decoder, [&] { return !decoder.IsPlaying(); }));
            EXPECT_EQ(decoder.Frame(), 44);  // the last picture stays up
            // Play after the end starts again from the beginning.
            decoder.Play();
            EXPECT_TRUE(Settle(decoder, [&] { return decoder.Frame() == 0; }));
            EXPECT_TRUE(decoder.IsPlaying());
        }
    }
}

TEST(VideoDecoder, SeeksToTheFrameThatHoldsTheTimeAlsoWhilePaused) {
    VideoDecoder decoder;
    decoder.SetClip(Clip("boss_reader_loop.webm"));
    // Pausing without ever playing still opens the clip and puts up its first picture.
    decoder.Pause();
    ASSERT_TRUE(Settle(decoder, [&] { return decoder.Frame() == 0; }));
    struct Case {
        double Seconds;
        std::int64_t Frame;
    };
    // Forward and back, across key frames (one a second), to the last frame and beyond the end.
    const Case cases[] = {{.Seconds = 2.0, .Frame = 30},  {.Seconds = 0.5, .Frame = 7},
                          {.Seconds = 1.01, .Frame = 15}, {.Seconds = 0.99, .Frame = 14},
                          {.Seconds = 3.97, .Frame = 59}, {.Seconds = 9.0, .Frame = 59},
                          {.Seconds = -1.0, .Frame = 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Seconds);
        decoder.Seek(c.Seconds);
        ASSERT_TRUE(Settle(decoder, [&] { return decoder.Frame() == c.Frame; }));
        EXPECT_TRUE(decoder.IsPaused());
        // Paused: the clock does not move.
        decoder.Update(1.0);
        EXPECT_EQ(decoder.Frame(), c.Frame);
    }
    decoder.SeekFrame(44);
    EXPECT_TRUE(Settle(decoder, [&] { return decoder.Frame() == 44; }));
    // Playback goes on from the frame that was sought, not from where the clip stood before.
    decoder.Play();
    Advance(decoder, FrameSeconds, 45);

    // A frame asked for before the clip is open (its rate still unknown) is shown once it is.
    VideoDecoder early;
    early.SetClip(Clip("boss_reader_loop.webm"));
    // A frame number can only become a time once the rate is known, so the request has to be
    // remembered until the clip is open.
    early.SeekFrame(20);
    early.Pause();
    EXPECT_TRUE(Settle(early, [&] { return early.Frame() == 20; }));
}

TEST(VideoDecoder, PauseHoldsTheClockAndStopShowsNothingUntilPlayStartsAgain) {
    VideoDecoder decoder;
    StartAt(decoder, "boss_reader_loop.webm", true);
    Advance(decoder, 5 * FrameSeconds, 5);
    decoder.Pause();
    EXPECT_FALSE(decoder.IsPlaying());
    decoder.Update(2.0);
    EXPECT_EQ(decoder.Frame(), 5);
    decoder.Play();
    // One frame's time leads from 5 to 6: the two seconds spent paused are not made up later.
    Advance(decoder, FrameSeconds, 6);

    decoder.Stop();
    EXPECT_EQ(decoder.Frame(), -1);
    EXPECT_EQ(decoder.Picture(), nullptr);
    EXPECT_FALSE(decoder.IsPlaying());
    // Stop takes the picture away but keeps the clip open, and the next Play starts at frame 0
    // instead of going on from 6.
    EXPECT_TRUE(decoder.IsPrepared());
    decoder.Update(1.0);
    EXPECT_EQ(decoder.Frame(), -1);
    decoder.Play();
    EXPECT_TRUE(Settle(decoder, [&] { return decoder.Frame() == 0; }));
}

TEST(VideoDecoder, PlayingBeforeTheClipIsOpenCountsAsPlayingAndStartsAtTheFirstPicture) {
    VideoDecoder decoder;
    decoder.SetClip(Clip("intro.webm"));
    decoder.Play();
    EXPECT_TRUE(decoder.IsPlaying());
    // However long the opening takes, the clock waits for the first picture.
    decoder.Update(3.0);
    // Waits for any picture at all, so that a wrong first one fails the next check with its number
    // instead of running out the wait.
    ASSERT_TRUE(Settle(decoder, [&] { return decoder.Frame() >= 0; }));
    EXPECT_EQ(decoder.Frame(), 0);
}

TEST(VideoDecoder, AClipThatCannotPlayRaisesTheErrorOnceAndLeavesTheDecoderUsable) {
    const Testing::TempFolder temp;
    const fs::path& folder = temp.Path();
    const fs::path garbage = folder / "garbage.webm";
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before a decoder opens the file.
    std::ofstream(garbage) << "this is not a video at all, only some words that fill a file";
    struct Case {
        const char* Name;
        std::string Path;
    };
    const Case cases[] = {
        {.Name = "missing", .Path = (folder / "missing.webm").string()},
        {.Name = "garbage", .Path = garbage.string()},
        {.Name = "sound only", .Path = std::string(OMBREL_ASSET_DIR) + "/sounds/stone_moved.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        VideoDecoder decoder;
        std::vector<std::string> errors;
        decoder.ErrorReceived = [&](const std::string& message) { errors.push_back(message); };
        decoder.SetClip(c.Path);
        // Looping is on to show that a failed clip is not tried again and again: twenty more
        // updates must add no second error.
        decoder.SetLooping(true);
        decoder.Play();
        ASSERT_TRUE(Settle(decoder, [&] { return !errors.empty(); }));
        // The message names the path, so whoever receives it can tell which clip failed.
        EXPECT_NE(errors[0].find(c.Path), std::string::npos) << errors[0];
        EXPECT_FALSE(decoder.IsPrepared());
        EXPECT_FALSE(decoder.IsPlaying());
        EXPECT_EQ(decoder.Frame(), -1);
        for (int i = 0; i < 20; ++i) decoder.Update(FrameSeconds);
        EXPECT_EQ(errors.size(), 1u);
        // The game goes on: the same decoder plays a good clip next.
        decoder.SetClip(Clip("boss_warden_loop.webm"));
        decoder.Play();
        EXPECT_TRUE(Settle(decoder, [&] { return decoder.Frame() == 0; }));
        // Still one: the clip that plays adds no error and does not repeat the old one.
        EXPECT_EQ(errors.size(), 1u);
    }
}

TEST(VideoDecoder, ThreeClipsPlayAtOnceEachOnItsOwnClock) {
    VideoDecoder a, b, intro;
    StartAt(a, "boss_drainer_loop.webm", true);
    StartAt(b, "boss_drainer_attack.webm", false);
    StartAt(intro, "intro.webm", false);
    for (int frame = 1; frame <= 10; ++frame) {
        // The three take turns one frame at a time, so state shared between the decoders would
        // show up as a wrong frame number.
        for (VideoDecoder* d : {&a, &b, &intro}) Advance(*d, FrameSeconds, frame);
    }
    // Only this one moves, from 10 to 30; the other two get no time and must stay on 10.
    Advance(a, 20 * FrameSeconds, 30);
    EXPECT_EQ(b.Frame(), 10);
    EXPECT_EQ(intro.Frame(), 10);
}

}  // namespace
}  // namespace Ombrel::Engine
