#include "tools/bake/bake.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/render/render_target.h"
#include "engine/video/video_decoder.h"
#include "engine/video/video_player.h"
#include "tests/engine/gl/headless.h"
#include "tests/engine/storage/temp_folder.h"
#include "tests/engine/video/settle.h"
#include "tools/bake/board_fx_sprites.h"
#include "tools/bake/clips.h"
#include "tools/bake/hud_sprites.h"
#include "tools/bake/sounds.h"
#include "tools/bake/sprites.h"

namespace Ombrel::Bake {
namespace {

namespace fs = std::filesystem;

const fs::path Assets{OMBREL_ASSET_DIR};

std::string ReadAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The file names in the build's manifest.
std::vector<std::string> BakedFiles() {
    std::ifstream manifest(Assets / "manifest.txt");
    std::vector<std::string> files;
    for (std::string line; std::getline(manifest, line);) files.push_back(line.substr(0, line.find(' ')));
    return files;
}

// Two makers of one file would race on it in the bake's threads and leave one of them unseen.
TEST(Bake, NoTwoAssetsShareAFileName) {
    std::vector<std::string> files = BakedFiles();
    std::sort(files.begin(), files.end());
    const auto twice = std::adjacent_find(files.begin(), files.end());
    EXPECT_EQ(twice, files.end()) << *twice;
}

TEST(Bake, BakingAgainGivesTheSameBytesAsTheBuildsBake) {
    // Every sprite and sound, and one clip of each kind: the rest of the clips come from the same code, and
    // baking them all again would make this test slow in the sanitizer build.
    std::vector<std::string> some;
    for (const std::string& file : BakedFiles())
        if (!file.starts_with("clips/") || file == "clips/boss_warden_loop.webm" ||
            file == "clips/boss_drainer_attack.webm" || file == "clips/intro.webm")
            some.push_back(file);
    ASSERT_GT(some.size(), 60u);
    const Engine::Testing::TempFolder temp;
    const fs::path& again = temp.Path();
    const auto files = BakeAll(again, 4, some);
    EXPECT_EQ(files.size(), some.size());
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(ReadAll(again / file) == ReadAll(Assets / file));
    }
}

TEST(Bake, MakesEveryAssetTheGameLoadsAtItsSize) {
    struct Case {
        std::string File;
        int Width, Height;
    };
    std::vector<Case> sprites;
    for (const StoneLook& look : StoneLooks)
        for (int tier = 0; tier < StoneTiers; ++tier) {
            const std::string stem = "sprites/stone_" + std::string(look.Name) + "_" + std::to_string(tier);
            sprites.push_back({stem + ".png", 128, 128});
            sprites.push_back({stem + "_glow.png", 128, 128});
        }
    for (const BossArt& boss : Bosses)
        sprites.push_back({"sprites/still_" + std::string(boss.Name) + ".png", 288, 512});
    sprites.insert(sprites.end(), {{"sprites/still_arena.png", 288, 512},
                                   {"sprites/dot.png", 64, 64},
                                   {"sprites/ring.png", 128, 128},
                                   {"sprites/glow.png", 128, 128},
                                   {"sprites/plate.png", 96, 96}});
    for (const BoardFxSprite& fx : BoardFxSprites())
        sprites.push_back({"sprites/" + fx.File, fx.Width, fx.Height});
    EXPECT_EQ(BoardFxSprites().size(), 20u);
    for (const HudSprite& hud : HudSprites())
        sprites.push_back({"sprites/" + hud.File, hud.Width, hud.Height});
    for (const Case& c : sprites) {
        SCOPED_TRACE(c.File);
        int w = 0, h = 0, channels = 0;
        ASSERT_TRUE(stbi_info((Assets / c.File).c_str(), &w, &h, &channels));
        EXPECT_EQ(w, c.Width);
        EXPECT_EQ(h, c.Height);
        EXPECT_EQ(channels, 4);
    }
    for (const ClipSpec& clip : Clips())
        EXPECT_TRUE(fs::is_regular_file(Assets / "clips" / clip.File)) << clip.File;
    EXPECT_EQ(Clips().size(), 36u);
    for (const char* file : {"sounds/stone_moved.wav", "sounds/player_death.wav", "sounds/cast_resonance.wav",
                             "music/title.ogg", "music/board.ogg", "music/ambient.ogg"})
        EXPECT_TRUE(fs::is_regular_file(Assets / file)) << file;
    std::size_t cues = std::distance(fs::directory_iterator(Assets / "sounds"), fs::directory_iterator());
    EXPECT_EQ(cues, 32u);
}

// Mean absolute difference per channel, in 0..255 levels.
double Difference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) sum += std::abs(int(a[i]) - int(b[i]));
    return sum / a.size();
}

const ClipSpec& ClipNamed(const std::string& file) {
    static const std::vector<ClipSpec> clips = Clips();
    for (const ClipSpec& clip : clips)
        if (clip.File == file) return clip;
    throw std::invalid_argument(file);
}

TEST(Bake, ADecodedClipShowsTheFrameThatWasDrawnForTheTimeSoughtTo) {
    struct Case {
        const char* File;
        int Frame;
    };
    // Key frames and frames between them; the attack's flash; the portrait intro.
    const Case cases[] = {{.File = "boss_reader_loop.webm", .Frame = 0},
                          {.File = "boss_reader_loop.webm", .Frame = 23},
                          {.File = "boss_reader_loop.webm", .Frame = 59},
                          {.File = "boss_corrupted_attack.webm", .Frame = 26},
                          {.File = "boss_corrupted_attack.webm", .Frame = 40},
                          {.File = "intro.webm", .Frame = 37}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.File) + " frame " + std::to_string(c.Frame));
        const ClipSpec& clip = ClipNamed(c.File);
        Engine::VideoDecoder decoder;
        decoder.SetClip((Assets / "clips" / c.File).string());
        decoder.Pause();
        decoder.Seek(c.Frame / double(clip.FramesPerSecond));
        ASSERT_TRUE(Engine::Testing::ShowFrame(decoder, c.Frame));
        const auto shown = Engine::Testing::TopRowFirst(*decoder.Picture());
        const double right = Difference(shown, ClipFrame(clip, c.Frame).Bytes());
        EXPECT_LT(right, 3.0);
        // The frames around it differ more than the codec's loss.
        const int other = c.Frame >= 4 ? c.Frame - 4 : c.Frame + 4;
        EXPECT_LT(right * 1.5, Difference(shown, ClipFrame(clip, other).Bytes()));
    }
}

TEST(Bake, APlayerShowsTheDrawnFrameInItsRenderTarget) {
    Engine::Testing::SharedGl();
    const ClipSpec& clip = ClipNamed("boss_true_form_attack.webm");
    Engine::RenderTarget target(clip.Width, clip.Height, "Boss A");
    Engine::VideoPlayer player;
    player.SetClip((Assets / "clips" / clip.File).string());
    player.SetTargetTexture(&target);
    player.Pause();
    player.Seek(1.7);  // frame 25 of 45, between key frames
    ASSERT_TRUE(Engine::Testing::ShowFrame(player, 25));
    EXPECT_LT(Difference(target.ReadPixels().Pixels, ClipFrame(clip, 25).Bytes()), 3.0);
}

TEST(Bake, EveryBossClipMeetsTheLoopWhereItIsCutInOrOut) {
    // Where a clip is cut to or from the loop (or cross-faded over a few frames), it shows the loop's first
    // pose; the arrival ends there and the fall starts there.
    struct Case {
        const char* Suffix;
        bool StartsOnTheLoop, EndsOnTheLoop;
    };
    const Case cases[] = {{.Suffix = "loop", .StartsOnTheLoop = false, .EndsOnTheLoop = true},
                          {.Suffix = "attack", .StartsOnTheLoop = true, .EndsOnTheLoop = true},
                          {.Suffix = "idle", .StartsOnTheLoop = true, .EndsOnTheLoop = true},
                          {.Suffix = "idle_alt", .StartsOnTheLoop = true, .EndsOnTheLoop = true},
                          {.Suffix = "recovery", .StartsOnTheLoop = true, .EndsOnTheLoop = true},
                          {.Suffix = "appears", .StartsOnTheLoop = false, .EndsOnTheLoop = true},
                          {.Suffix = "defeated", .StartsOnTheLoop = true, .EndsOnTheLoop = false}};
    for (const BossArt& boss : Bosses) {
        const std::string name(boss.Name);
        const ClipSpec& loop = ClipNamed("boss_" + name + "_loop.webm");
        const auto first = ClipFrame(loop, 0).Bytes();
        // One ordinary step of the loop's motion: the measure of "meets".
        const double step = Difference(first, ClipFrame(loop, 1).Bytes());
        EXPECT_GT(step, 0.05);
        for (const Case& c : cases) {
            SCOPED_TRACE(name + " " + c.Suffix);
            const ClipSpec& clip = ClipNamed("boss_" + name + "_" + c.Suffix + ".webm");
            if (c.StartsOnTheLoop) {
                EXPECT_LT(Difference(ClipFrame(clip, 0).Bytes(), first), step * 1.5);
            }
            if (c.EndsOnTheLoop) {
                EXPECT_LT(Difference(ClipFrame(clip, clip.Frames - 1).Bytes(), first), step * 1.5);
            }
        }
        // The fall leaves the empty scene, and the arrival starts from it.
        const ClipSpec& fall = ClipNamed("boss_" + name + "_defeated.webm");
        const ClipSpec& arrival = ClipNamed("boss_" + name + "_appears.webm");
        EXPECT_TRUE(ClipFrame(fall, fall.Frames - 1).Bytes() == ClipFrame(arrival, 0).Bytes());
        EXPECT_GT(Difference(ClipFrame(arrival, 0).Bytes(), first), step * 3);
    }
}

TEST(Bake, SoundsAreMonoAtTheDeviceRateAndLoudButNotClipped) {
    struct Case {
        std::vector<std::int16_t> Samples;
        double MinSeconds, MaxSeconds;
        bool Loop;
    };
    const Case cases[] = {
        {.Samples = Cue("UnlockTick"), .MinSeconds = 0.04, .MaxSeconds = 0.1, .Loop = false},
        {.Samples = Cue("BossDefeated"), .MinSeconds = 1, .MaxSeconds = 1.6, .Loop = false},
        {.Samples = Music("board"), .MinSeconds = 15.9, .MaxSeconds = 16.1, .Loop = true},
        {.Samples = Music("ambient"), .MinSeconds = 11.9, .MaxSeconds = 12.1, .Loop = true}};
    for (const Case& c : cases) {
        const double seconds = c.Samples.size() / double(SampleRate);
        EXPECT_GE(seconds, c.MinSeconds);
        EXPECT_LE(seconds, c.MaxSeconds);
        int peak = 0;
        for (std::int16_t s : c.Samples) peak = std::max(peak, std::abs(int(s)));
        EXPECT_GT(peak, 12000);
        EXPECT_LT(peak, 32000);
        // A cue fades out to silence; a loop's end meets its start without a click.
        const int last = c.Samples.back(), first = c.Samples.front();
        EXPECT_LT(std::abs(last - (c.Loop ? first : 0)), 1500);
    }
    const auto wav = WavBytes(Cue("Heal"));
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(wav[22], 1);                                         // one channel
    EXPECT_EQ(wav[24] | (wav[25] << 8) | (wav[26] << 16), 48000);  // rate
}

// The music is baked as Ogg Vorbis; the game's mixer (SDL2_mixer through libvorbisfile) must give back
// every sample of the loop, none added or lost at either end (or the loop would stutter), close to what
// was synthesised, from a file a fraction of the WAV's size.
TEST(Bake, TheMusicDecodesToTheSamplesItWasMadeFromInAFractionOfTheirSize) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Engine::AudioDevice device;
    ASSERT_FALSE(device.IsSilent());
    for (std::string_view piece : MusicNames) {
        SCOPED_TRACE(piece);
        const fs::path file = Assets / "music" / (std::string(piece) + ".ogg");
        const std::vector<std::int16_t> made = Music(piece);
        EXPECT_LT(fs::file_size(file), made.size() * 2 / 8);
        const auto clip = Engine::AudioClip::Load(device, file.string());
        ASSERT_NE(clip, nullptr);
        ASSERT_NE(clip->Chunk(), nullptr);
        // The device mixes 16-bit stereo: four bytes a frame, both channels the one mono sample.
        ASSERT_EQ(clip->Chunk()->alen, made.size() * 4);
        const auto* heard = reinterpret_cast<const std::int16_t*>(clip->Chunk()->abuf);
        double signal = 0, noise = 0;
        for (std::size_t i = 0; i < made.size(); ++i) {
            signal += double(made[i]) * made[i];
            noise += (double(heard[2 * i]) - made[i]) * (double(heard[2 * i]) - made[i]);
        }
        EXPECT_GT(10 * std::log10(signal / noise), 20) << "signal to noise, dB";
    }
}

}  // namespace
}  // namespace Ombrel::Bake
