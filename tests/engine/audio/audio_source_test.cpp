#include "engine/audio/audio_source.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "tests/engine/audio/disk_recording.h"
#include "tests/engine/log/log_capture.h"
#include "tests/engine/storage/temp_folder.h"
#include "tests/support/eventually.h"

namespace Ombrel::Engine {
namespace {

namespace fs = std::filesystem;

void PutLe(std::vector<std::uint8_t>& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A WAV in the device's own format (48 kHz, 16-bit stereo), so the mixer plays its samples unconverted,
// holding one level for `seconds`: the mixed output is then exactly the sum of level × volume.
std::vector<std::uint8_t> LevelWav(std::int16_t level, double seconds) {
    const auto frames = static_cast<std::uint32_t>(seconds * 48000);
    std::vector<std::uint8_t> bytes;
    auto tag = [&](std::string_view t) {
        for (char c : t) bytes.push_back(static_cast<std::uint8_t>(c));
    };
    tag("RIFF");
    PutLe(bytes, 36 + frames * 4, 4);
    tag("WAVE");
    tag("fmt ");
    PutLe(bytes, 16, 4);
    PutLe(bytes, 1, 2);
    PutLe(bytes, 2, 2);
    PutLe(bytes, 48000, 4);
    PutLe(bytes, 48000 * 4, 4);
    PutLe(bytes, 4, 2);
    PutLe(bytes, 16, 2);
    tag("data");
    PutLe(bytes, frames * 4, 4);
    for (std::uint32_t i = 0; i < frames * 2; ++i) PutLe(bytes, static_cast<std::uint16_t>(level), 2);
    return bytes;
}

std::shared_ptr<AudioClip> Level(const AudioDevice& device, std::int16_t level, double seconds) {
    return AudioClip::FromMemory(device, LevelWav(level, seconds), "level " + std::to_string(level));
}

// Launches of a fresh process for the start-up race; fewer under the sanitizers, whose start-up is slow.
#if defined(__SANITIZE_ADDRESS__)
constexpr int Launches = 12;
#else
constexpr int Launches = 40;
#endif

fs::path TempFile(const std::string& name) {
    static const Testing::TempFolder folder;
    return folder.Path() / name;
}

TEST(AudioSource, TheDiskRecordingHoldsTheBedAndTheCuesAtTheirVolumes) {
    const fs::path recording = TempFile("mix.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
    {
        AudioDevice device;
        ASSERT_FALSE(device.IsSilent());
        AudioSource bed(device);
        bed.SetClip(Level(device, 8000, 0.25));  // shorter than the test: it must loop to last
        bed.SetLoop(true);
        bed.SetVolume(0.5f);
        bed.Play();
        Record(recording, 0.3);
        AudioSource cues(device);
        cues.SetVolume(0.5f);
        const auto quiet = Level(device, 2000, 0.2), loud = Level(device, 6000, 0.2);
        cues.PlayOneShot(*quiet);
        cues.PlayOneShot(*loud);
        Record(recording, 0.4);
        bed.SetVolume(0.25f);
        Record(recording, 0.2);
        bed.Pause();
        Record(recording, 0.2);
    }
    unsetenv("SDL_DISKAUDIOFILE");
    const auto samples = Recording(recording);
    ASSERT_GT(samples.size(), 48000u / 2);

    // Bed 8000 × .5 = 4000; the cues add 2000 × .5 = 1000 and 6000 × .5 = 3000; the bed at .25 is 2000.
    std::map<int, int> counts;
    std::vector<int> levels;  // the levels in the order they came, each run once
    for (std::int16_t s : samples) {
        ++counts[s];
        if (levels.empty() || levels.back() != s) levels.push_back(s);
    }
    for (const auto& [level, count] : counts) {
        const bool known =
            level == 0 || level == 4000 || level == 5000 || level == 7000 || level == 8000 || level == 2000;
        EXPECT_TRUE(known) << level << " heard " << count << " times";
    }
    const int tenth = 48000 / 10;
    EXPECT_GT(counts[4000], 2 * tenth);  // the bed alone, before and after the cues
    EXPECT_GT(counts[8000], tenth);      // both cues over the bed at once
    EXPECT_GT(counts[2000], tenth);
    // In order: the bed, the bed with both cues, the bed again, the quieter bed, the pause.
    const std::vector<int> story{4000, 8000, 4000, 2000, 0};
    std::size_t at = 0;
    for (int level : levels)
        if (at < story.size() && level == story[at]) ++at;
    EXPECT_EQ(at, story.size());
    EXPECT_EQ(levels.back(), 0);
}

TEST(AudioSource, ABakedCueSoundsAtItsOwnPeakTimesTheVolume) {
    const fs::path recording = TempFile("cue.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
    const std::string path = std::string(OMBREL_ASSET_DIR) + "/sounds/pattern_bound.wav";
    int peak = 0;
    {
        SDL_AudioSpec spec;
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        ASSERT_TRUE(SDL_LoadWAV(path.c_str(), &spec, &buffer, &length));
        const auto* samples = reinterpret_cast<const std::int16_t*>(buffer);
        for (Uint32 i = 0; i < length / 2; ++i) peak = std::max(peak, std::abs(int(samples[i])));
        SDL_FreeWAV(buffer);
    }
    {
        AudioDevice device;
        const auto cue = AudioClip::Load(device, path);
        ASSERT_NE(cue, nullptr);
        EXPECT_NEAR(cue->Length(), 0.19, 0.01);
        AudioSource source(device);
        source.SetVolume(0.5f);
        source.PlayOneShot(*cue);
        Record(recording, 0.4);
    }
    unsetenv("SDL_DISKAUDIOFILE");
    int heard = 0;
    for (std::int16_t s : Recording(recording)) heard = std::max(heard, std::abs(int(s)));
    EXPECT_NEAR(heard, peak * 0.5, peak * 0.01);
}

// A baked cue is mono: made stereo, it keeps only its own bytes, not the mixer's fourfold working buffer.
TEST(AudioClip, AConvertedCueHoldsOnlyItsSound) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioDevice device;
    const auto cue = AudioClip::Load(device, std::string(OMBREL_ASSET_DIR) + "/sounds/attack_fired.wav");
    ASSERT_NE(cue, nullptr);
    ASSERT_NE(cue->Chunk(), nullptr);
    EXPECT_LT(malloc_usable_size(cue->Chunk()->abuf), cue->Chunk()->alen + 4096);
}

TEST(AudioSource, LoopsPausesResumesAndRestartsOnTheDummyDriver) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioDevice device;
    ASSERT_FALSE(device.IsSilent());
    const auto clip = Level(device, 1000, 0.05);
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->Length(), 0.05, 1e-6);

    AudioSource bed(device), once(device);
    bed.SetClip(clip);
    bed.SetLoop(true);
    once.SetClip(clip);
    EXPECT_FALSE(bed.IsPlaying());
    bed.Play();
    once.Play();
    EXPECT_TRUE(bed.IsPlaying());
    EXPECT_TRUE(once.IsPlaying());
    ASSERT_TRUE(Ombrel::Testing::Eventually([&] { return !once.IsPlaying(); }));  // played out
    EXPECT_TRUE(bed.IsPlaying());  // the same clip: round again

    bed.Pause();
    EXPECT_FALSE(bed.IsPlaying());
    EXPECT_TRUE(bed.IsPaused());
    bed.UnPause();
    EXPECT_TRUE(bed.IsPlaying());
    bed.Pause();
    bed.Play();  // a restart also ends the pause
    EXPECT_TRUE(bed.IsPlaying());
    EXPECT_FALSE(bed.IsPaused());

    bed.SetVolume(3);
    EXPECT_EQ(bed.Volume(), 1);
    bed.SetVolume(-1);
    EXPECT_EQ(bed.Volume(), 0);
    bed.SetClip(Level(device, 2000, 0.05));  // another clip stops the one sounding
    EXPECT_FALSE(bed.IsPlaying());
    bed.Stop();
    EXPECT_FALSE(bed.IsPlaying());

    // Far more overlapping one-shots than channels neither fail nor take a source's channel.
    for (int i = 0; i < 200; ++i) once.PlayOneShot(*clip);
    bed.Play();
    EXPECT_TRUE(bed.IsPlaying());
}

TEST(AudioSource, WithoutADeviceTheGameGoesOnSilentAfterOneWarning) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    Testing::LogCapture warnings;
    AudioDevice device;
    EXPECT_TRUE(device.IsSilent());
    ASSERT_EQ(warnings.Lines().size(), 1u);
    EXPECT_NE(warnings.Texts()[0].find("plays silent"), std::string::npos) << warnings.Texts()[0];

    const auto clip = Level(device, 1000, 0.05);
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->Length(), 0.05, 1e-6);
    EXPECT_EQ(clip->Chunk(), nullptr);
    AudioSource bed(device), once(device);
    bed.SetClip(clip);
    bed.SetLoop(true);
    bed.SetVolume(0.7f);
    once.SetClip(clip);
    bed.Play();
    once.Play();
    once.PlayOneShot(*clip);
    EXPECT_TRUE(once.IsPlaying());
    ASSERT_TRUE(Ombrel::Testing::Eventually([&] { return !once.IsPlaying(); }));  // its length on the clock
    EXPECT_TRUE(bed.IsPlaying());
    bed.Pause();
    EXPECT_FALSE(bed.IsPlaying());
    bed.UnPause();
    EXPECT_TRUE(bed.IsPlaying());
    EXPECT_FLOAT_EQ(bed.Volume(), 0.7f);
    // Only the device's warning: silence itself is not reported again.
    EXPECT_EQ(warnings.Lines().size(), 1u);

    EXPECT_EQ(AudioClip::Load(device, TempFile("missing.wav").string()), nullptr);
    EXPECT_EQ(warnings.Lines().size(), 2u);
}

TEST(AudioSource, AFileThatIsNotASoundGivesNoClipAndAWarning) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Testing::LogCapture warnings;
    AudioDevice device;
    const std::string words = "not a sound";
    const std::vector<std::uint8_t> bytes(words.begin(), words.end());
    EXPECT_EQ(AudioClip::FromMemory(device, bytes, "words.wav"), nullptr);
    ASSERT_EQ(warnings.Lines().size(), 1u);
    EXPECT_NE(warnings.Texts()[0].find("words.wav"), std::string::npos);
}

void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A background load gives what a load gives, on an open device and on a silent one (a driver that
// does not exist), where only the length is known.
TEST(AudioClip, ABackgroundLoadGivesWhatALoadGives) {
    const fs::path path = TempFile("level.wav");
    WriteFile(path, LevelWav(1500, 0.3));
    for (const char* driver : {"dummy", "no-such-driver"}) {
        SCOPED_TRACE(driver);
        setenv("SDL_AUDIODRIVER", driver, 1);
        AudioDevice device;
        const auto now = AudioClip::Load(device, path.string());
        const auto later = AudioClip::LoadInBackground(device, path.string());
        ASSERT_NE(now, nullptr);
        ASSERT_NE(later, nullptr);
        EXPECT_NEAR(later->Length(), 0.3, 1e-6);
        EXPECT_EQ(later->Length(), now->Length());
        EXPECT_EQ(later->Name(), path.string());
        ASSERT_EQ(later->Chunk() != nullptr, !device.IsSilent());
        if (later->Chunk()) {
            EXPECT_EQ(later->Chunk()->alen, now->Chunk()->alen);
        }
    }
}

// The worker logs nothing: a file it cannot read is reported once, on the thread that first uses the
// clip, which then plays silent.
TEST(AudioClip, ABackgroundLoadOfABadFileWarnsAtItsFirstUseAndPlaysSilent) {
    const fs::path words = TempFile("words.wav");
    WriteFile(words, {'n', 'o', 't', ' ', 'a', ' ', 's', 'o', 'u', 'n', 'd'});
    const struct {
        fs::path File;
        std::string Says;
    } cases[] = {{TempFile("absent.wav"), "is missing"}, {words, "cannot be read"}};
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioDevice device;
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.File.string());
        Testing::LogCapture warnings;
        const auto clip = AudioClip::LoadInBackground(device, bad.File.string());
        ASSERT_NE(clip, nullptr);
        ASSERT_TRUE(Ombrel::Testing::Eventually([&] { return clip->IsDecoded(); }));
        EXPECT_TRUE(warnings.Lines().empty());
        EXPECT_EQ(clip->Chunk(), nullptr);
        EXPECT_EQ(clip->Length(), 0);
        ASSERT_EQ(warnings.Lines().size(), 1u);
        EXPECT_NE(warnings.Texts()[0].find(bad.File.string()), std::string::npos);
        EXPECT_NE(warnings.Texts()[0].find(bad.Says), std::string::npos);

        AudioSource source(device);
        source.SetClip(clip);
        source.Play();
        EXPECT_EQ(warnings.Lines().size(), 1u);
    }
}

// Dropped at once, each clip waits for its worker and frees the sound (the sanitizers' leak check sees
// the chunks); nothing of the clips or their workers holds the mixer afterwards.
TEST(AudioClip, AClipDroppedBeforeItsDecodeEndsIsFreed) {
    const fs::path path = TempFile("long.wav");
    WriteFile(path, LevelWav(500, 2));
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioDevice device;
    for (int i = 0; i < 4; ++i) {
        const auto clip = AudioClip::LoadInBackground(device, path.string());
        EXPECT_GT(device.Mixer().use_count(), 1);
    }
    EXPECT_EQ(device.Mixer().use_count(), 1);
}

// What a launch does: the device opened on a worker, then sounds decoded on workers side by side (the
// music and a dozen cues at once, more than a launch has, to make a meeting likely). Exits with the
// number of sounds that failed to decode.
[[noreturn]] void DecodeLikeALaunch() {
    std::unique_ptr<AudioDevice> device = AudioDevice::OpenInBackground().Wait();
    std::vector<std::string> files{"music/title.ogg"};
    for (const char* cue :
         {"stone_moved", "move_refused", "cascade", "heal", "player_death", "reshuffle", "unlock_tick",
          "boss_spawn", "attack_fired", "pool_ignite", "strike_slash", "threat_placed"})
        files.push_back("sounds/" + std::string(cue) + ".wav");
    std::vector<std::shared_ptr<AudioClip>> clips;
    for (const std::string& file : files)
        clips.push_back(AudioClip::LoadInBackground(*device, std::string(OMBREL_ASSET_DIR) + "/" + file));
    int lost = 0;
    for (const auto& clip : clips) lost += clip->Chunk() == nullptr;
    std::_Exit(lost);
}

// SDL sets up its sample converters lazily, once a process, with no lock: the first decodes of a
// launch, on workers side by side, must not meet it half done. Each launch is a fresh process (about
// one in fifteen lost a sound before the set-up was made first).
TEST(AudioClip, EveryLaunchDecodesEverySoundOnItsWorkers) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int launch = 0; launch < Launches; ++launch)
        EXPECT_EXIT(DecodeLikeALaunch(), testing::ExitedWithCode(0), "") << "launch " << launch;
    GTEST_FLAG_SET(death_test_style, style);
}

// Opened on a worker, the device still says why it is silent, on the thread that takes it.
TEST(AudioDevice, OpenedInTheBackgroundItWarnsWhereItIsTaken) {
    for (const char* driver : {"dummy", "no-such-driver"}) {
        SCOPED_TRACE(driver);
        setenv("SDL_AUDIODRIVER", driver, 1);
        Testing::LogCapture warnings;
        AudioDevice::Opening opening = AudioDevice::OpenInBackground();
        const std::unique_ptr<AudioDevice> device = opening.Wait();
        ASSERT_NE(device, nullptr);
        const bool silent = std::string_view(driver) != "dummy";
        EXPECT_EQ(device->IsSilent(), silent);
        ASSERT_EQ(warnings.Lines().size(), silent ? 1u : 0u);
        if (silent) {
            EXPECT_EQ(warnings.Texts()[0].rfind("No audio device (", 0), 0u);
        }
    }
}

// A driver that starts but opens no device (here the disk driver, told to write into a folder): SDL's
// audio stays started while the silent device lives, so stopping it holds up nothing at launch, and
// stops with the device, so the next one starts afresh.
TEST(AudioDevice, ASilentDeviceKeepsSdlAudioStartedUntilItGoes) {
    const Testing::TempFolder folder;
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", folder.Path().c_str(), 1);
    {
        Testing::LogCapture warnings;
        AudioDevice device;
        EXPECT_TRUE(device.IsSilent());
        EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
        EXPECT_EQ(warnings.Lines().size(), 1u);
    }
    unsetenv("SDL_DISKAUDIOFILE");
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioDevice next;
    EXPECT_FALSE(next.IsSilent());
}

}  // namespace
}  // namespace Ombrel::Engine
