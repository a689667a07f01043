#include "engine/audio/music_stream.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "tests/engine/audio/disk_recording.h"
#include "tests/engine/storage/temp_folder.h"
#include "tests/support/eventually.h"

namespace Ombrel::Engine {
namespace {

const std::string Ambient = std::string(OMBREL_ASSET_DIR) + "/music/ambient.ogg";

// Reads `bytes` from the stream as its worker decodes them; fewer when it ends first or stalls.
std::vector<std::uint8_t> ReadAll(MusicStream& stream, std::size_t bytes) {
    std::vector<std::uint8_t> out(bytes);
    std::size_t got = 0;
    Ombrel::Testing::Eventually([&] {
        got += stream.Read(std::span(out).subspan(got));
        return got == bytes || stream.Ended();
    });
    out.resize(got);
    return out;
}

SampleFormat MixerFormat() {
    SampleFormat format;
    Mix_QuerySpec(&format.Rate, &format.Format, &format.Channels);
    return format;
}

// SDL's dummy audio driver, asked for before a device opens, so one opens on every machine.
bool UseDummyAudio() {
    return setenv("SDL_AUDIODRIVER", "dummy", 1) == 0;
}

// The piece loaded whole and streamed, on a device of its own.
struct AmbientPiece {
    bool Dummy = UseDummyAudio();
    AudioDevice Device;
    std::shared_ptr<AudioClip> Whole = AudioClip::Load(Device, Ambient);
    std::shared_ptr<AudioClip> Streamed = AudioClip::Stream(Device, Ambient);
};

// The stream gives the samples a whole decode holds; looping, it goes round to the first sample with
// no gap or repeat at the seam; once, it ends with the last.
TEST(MusicStream, PlaysTheSamplesOfAWholeDecodeAndLoopsSeamlessly) {
    const AmbientPiece piece;
    ASSERT_FALSE(piece.Device.IsSilent());
    const auto& [whole, streamed] = std::tie(piece.Whole, piece.Streamed);
    ASSERT_NE(whole, nullptr);
    ASSERT_NE(streamed, nullptr);
    ASSERT_NE(streamed->Encoded(), nullptr);
    EXPECT_EQ(streamed->Chunk(), nullptr);
    EXPECT_NEAR(streamed->Length(), whole->Length(), 1e-3);
    const std::span<const std::uint8_t> decoded(whole->Chunk()->abuf, whole->Chunk()->alen);
    const std::size_t second = 48000 * 4;

    for (const bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "looping" : "once");
        MusicStream stream(streamed->Encoded(), MixerFormat(), loop);
        const std::vector<std::uint8_t> heard = ReadAll(stream, decoded.size() + second);
        ASSERT_EQ(heard.size(), loop ? decoded.size() + second : decoded.size());
        EXPECT_TRUE(std::equal(decoded.begin(), decoded.end(), heard.begin()));
        if (loop) {
            EXPECT_TRUE(std::equal(heard.begin() + static_cast<std::ptrdiff_t>(decoded.size()), heard.end(),
                                   decoded.begin()));
            EXPECT_FALSE(stream.Ended());
        } else {
            EXPECT_TRUE(stream.Ended());
        }
    }
}

// The device may open with another layout than asked (mono, 5.1): the piece still plays to its end, every
// frame of it converted, though a frame's bytes need not divide the stream's blocks.
TEST(MusicStream, PlaysWholeOnEveryChannelLayout) {
    const AmbientPiece piece;
    ASSERT_FALSE(piece.Device.IsSilent());
    const auto& [whole, streamed] = std::tie(piece.Whole, piece.Streamed);
    ASSERT_NE(whole, nullptr);
    ASSERT_NE(streamed, nullptr);
    const SampleFormat mixer = MixerFormat();
    const std::size_t frames = whole->Chunk()->alen / (SDL_AUDIO_BITSIZE(mixer.Format) / 8 * mixer.Channels);
    for (const int channels : {1, 6}) {
        SCOPED_TRACE(std::to_string(channels) + " channels");
        SampleFormat format = mixer;
        format.Channels = channels;
        MusicStream stream(streamed->Encoded(), format, false);
        const std::size_t frameBytes =
            SDL_AUDIO_BITSIZE(format.Format) / 8 * static_cast<std::size_t>(channels);
        const std::vector<std::uint8_t> heard = ReadAll(stream, (frames + 1) * frameBytes);
        EXPECT_TRUE(stream.Ended());
        EXPECT_EQ(heard.size(), frames * frameBytes);
    }
}

// Through the mixer, a streamed bed at full volume is heard as its decoded samples, from its first.
TEST(MusicStream, TheMixHoldsTheStreamedSamples) {
    const Testing::TempFolder folder;
    const std::filesystem::path recording = folder.Path() / "mix.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
    std::vector<std::int16_t> decoded;
    {
        AudioDevice device;
        ASSERT_FALSE(device.IsSilent());
        const auto whole = AudioClip::Load(device, Ambient);
        ASSERT_NE(whole, nullptr);
        const auto* samples = reinterpret_cast<const std::int16_t*>(whole->Chunk()->abuf);
        for (std::size_t i = 0; i < whole->Chunk()->alen / 4; ++i) decoded.push_back(samples[2 * i]);
        AudioSource bed(device);
        bed.SetClip(AudioClip::Stream(device, Ambient));
        bed.SetLoop(true);
        bed.SetVolume(1);
        bed.Play();
        Record(recording, 0.4);
    }
    unsetenv("SDL_DISKAUDIOFILE");
    const std::vector<std::int16_t> heard = Recording(recording);
    const auto sounding = [](const std::vector<std::int16_t>& s) {
        return std::find_if(s.begin(), s.end(), [](std::int16_t v) { return v != 0; });
    };
    const auto from = sounding(heard), first = sounding(decoded);
    ASSERT_GT(heard.end() - from, 48000 / 5);
    EXPECT_TRUE(std::equal(from, from + 48000 / 5, first));
}

// A streamed bed keeps what a bed does: it loops, pauses where it is for the music toggle, resumes,
// fades by volume and restarts; a file that is not Ogg Vorbis is held decoded instead.
TEST(MusicStream, AStreamedSourceLoopsPausesFadesAndRestarts) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioDevice device;
    const auto clip = AudioClip::Stream(device, Ambient);
    ASSERT_NE(clip, nullptr);
    AudioSource bed(device);
    bed.SetClip(clip);
    bed.SetLoop(true);
    bed.SetVolume(0);
    bed.Play();
    EXPECT_TRUE(bed.IsPlaying());
    for (float v = 0; v <= 1; v += 0.25f) bed.SetVolume(v);
    EXPECT_EQ(bed.Volume(), 1);
    bed.Pause();
    EXPECT_FALSE(bed.IsPlaying());
    EXPECT_TRUE(bed.IsPaused());
    bed.UnPause();
    EXPECT_TRUE(bed.IsPlaying());
    bed.Play();
    EXPECT_TRUE(bed.IsPlaying());
    bed.Stop();
    EXPECT_FALSE(bed.IsPlaying());

    const std::string wav = std::string(OMBREL_ASSET_DIR) + "/sounds/stone_moved.wav";
    const auto cue = AudioClip::Stream(device, wav);
    ASSERT_NE(cue, nullptr);
    EXPECT_EQ(cue->Encoded(), nullptr);
    EXPECT_NE(cue->Chunk(), nullptr);
    EXPECT_EQ(AudioClip::Stream(device, wav + ".missing"), nullptr);
}

}  // namespace
}  // namespace Ombrel::Engine
