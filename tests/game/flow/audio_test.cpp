// The music bed, its toggle and the cues, on SDL's dummy audio driver with the baked sounds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_source_component.h"
#include "engine/runtime/shared.h"
#include "engine/runtime/world.h"
#include "engine/storage/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "game/flow/audio_bed.h"
#include "game/flow/audio_cues.h"
#include "game/flow/music_toggle.h"
#include "tests/engine/storage/temp_folder.h"

namespace Ombrel::Game {
namespace {

using Piece = AudioBed::Piece;
constexpr double Step = 0.02;

class AudioTest : public ::testing::Test {
  protected:
    // Runs before the first fixture, and so before any world here opens an audio device, which is
    // when SDL reads the variable.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }

    AudioTest() { world.GetTime().SetCaptureStep(Step); }

    Engine::Shared<Engine::AudioClip> Load(const std::string& name) {
        auto clip = Engine::AudioClip::Load(world.Service<Engine::AudioDevice>(),
                                            std::string(OMBREL_ASSET_DIR) + "/" + name);
        EXPECT_NE(clip, nullptr) << name;
        return clip;
    }
    // Music streamed as the scenes load it.
    Engine::Shared<Engine::AudioClip> Music(const std::string& name) {
        auto clip = Engine::AudioClip::Stream(world.Service<Engine::AudioDevice>(),
                                              std::string(OMBREL_ASSET_DIR) + "/music/" + name);
        EXPECT_NE(clip, nullptr) << name;
        return clip;
    }
    // A bed on its own object, as a scene builder would place it.
    AudioBed& MakeBed(Piece wanted, bool clips = true) {
        // Wanted and the clips are written inside the scope, because the bed picks its piece and
        // makes its sources when it starts; the tests read those sources straight after this
        // returns, without a step.
        Engine::World::BuildScope scope(world);
        auto& bed = world.CreateObject("Music").AddComponent<AudioBed>();
        bed.Wanted = wanted;
        if (clips) {
            bed.TitleMusic = Music("title.ogg");
            bed.BoardMusic = Music("board.ogg");
            bed.Ambient = Music("ambient.ogg");
        }
        return bed;
    }
    // The small margin keeps rounding in the sum from adding a frame: 1 s is 50 steps, not 51. A
    // length that is no multiple of the step rounds up.
    void Seconds(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += Step) world.Step(Step);
    }
    // A bed whose object is already marked for destruction is left out, so a duplicate stops
    // counting as soon as it is told to go.
    int Beds() const {
        int beds = 0;
        for (Engine::GameObject* root : world.Roots())
            if (!root->IsDestroying() && root->GetComponent<AudioBed>()) ++beds;
        return beds;
    }

    Engine::World world;
};

TEST_F(AudioTest, OneBedLivesAcrossScenesAndCrossFadesBetweenPieces) {
    // Both scenes build their own bed, as a real scene would; the pointer taken below stays good
    // only because the first bed outlives the scene change.
    world.RegisterScene("Title", [this](Engine::World&) { MakeBed(Piece::Title); });
    world.RegisterScene("Board", [this](Engine::World&) { MakeBed(Piece::Board); });
    ASSERT_TRUE(world.LoadSceneNow("Title"));
    AudioBed* bed = AudioBed::Live.Get();
    ASSERT_NE(bed, nullptr);
    EXPECT_EQ(bed->Current, Piece::Title);
    EXPECT_TRUE(bed->TitleSource()->IsPlaying());
    EXPECT_FALSE(bed->BoardSource()->IsPlaying());
    Seconds(1);
    EXPECT_NEAR(bed->TitleSource()->Volume(), 1 / 2.5, 0.01) << "a volume unit per 2.5 s";
    // 2.5 s at this rate would reach 1, but the fade stops at the title's 0.85 after about 2.13 s.
    Seconds(1.5);
    EXPECT_NEAR(bed->TitleSource()->Volume(), 0.85, 1e-5) << "settles on its full volume";

    world.LoadScene("Board");
    // The load happens in this step and the fades already run in it, so the volumes below count
    // 0.62 s: title 0.85 - 0.52 = 0.33, board 0.25.
    world.Step(Step);
    EXPECT_EQ(AudioBed::Live.Get(), bed) << "the first bed stays";
    EXPECT_EQ(Beds(), 1) << "the board's own bed went";
    EXPECT_EQ(bed->Current, Piece::Board);
    EXPECT_TRUE(bed->BoardSource()->IsPlaying());
    EXPECT_TRUE(bed->AmbientSource()->IsPlaying());
    EXPECT_TRUE(bed->TitleSource()->IsPlaying()) << "fading out, not cut";
    Seconds(0.6);
    EXPECT_NEAR(bed->TitleSource()->Volume(), 0.85 - 0.62 / 1.2, 0.02) << "out at a unit per 1.2 s";
    EXPECT_NEAR(bed->BoardSource()->Volume(), 0.62 / 2.5, 0.02);
    // 1.12 s in all, just past the 0.85 * 1.2 = 1.02 s the title needs to reach zero.
    Seconds(0.5);
    EXPECT_EQ(bed->TitleSource()->Volume(), 0);
    EXPECT_FALSE(bed->TitleSource()->IsPlaying()) << "stopped once silent";
    Seconds(2);
    EXPECT_NEAR(bed->BoardSource()->Volume(), 0.7, 1e-5);
    // No structure has been set, so the ambient bed rests at its floor, 35% of 0.12 = 0.042.
    EXPECT_NEAR(bed->AmbientSource()->Volume(), 0.12 * 0.35, 1e-5);
    EXPECT_TRUE(bed->Playing());

    // Back to the title: its piece starts again from the top; the board piece and the bed under it fade out.
    world.LoadScene("Title");
    world.Step(Step);
    EXPECT_EQ(Beds(), 1);
    EXPECT_EQ(bed->Current, Piece::Title);
    EXPECT_TRUE(bed->TitleSource()->IsPlaying());
    Seconds(1);
    EXPECT_FALSE(bed->BoardSource()->IsPlaying());
    EXPECT_FALSE(bed->AmbientSource()->IsPlaying());
    bed->Play(Piece::Title);  // asking for the current piece changes nothing
    EXPECT_TRUE(bed->TitleSource()->IsPlaying());
}

TEST_F(AudioTest, MusicOffAtStartPausesTheCurrentPieceAndTheToggleResumesIt) {
    Engine::Testing::TempFolder folder;
    // The stored choice must be in place before the bed is made, since the bed reads it as it
    // starts.
    world.UseDataFolder(folder.Path());
    world.Prefs().SetInt(AudioBed::PrefKey, 0);
    world.Prefs().Flush();
    AudioBed& bed = MakeBed(Piece::Board);
    int changed = 0;
    bed.Changed.Add([&] { ++changed; });
    EXPECT_FALSE(bed.MusicOn);
    EXPECT_TRUE(bed.BoardSource()->IsPaused()) << "started and paused at once";
    EXPECT_TRUE(bed.AmbientSource()->IsPlaying()) << "music off leaves the ambient bed";
    EXPECT_TRUE(bed.Playing());

    bed.SwitchMusic();
    EXPECT_TRUE(bed.MusicOn);
    EXPECT_FALSE(bed.BoardSource()->IsPaused());
    EXPECT_TRUE(bed.BoardSource()->IsPlaying());
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(world.Prefs().GetInt(AudioBed::PrefKey), 1);
    // A second Preferences reads the file itself: it still holds the flushed 0, while the live
    // object already answers 1. The default 7 would show up if the key were not there.
    EXPECT_EQ(Engine::Preferences(Engine::DataFolder(folder.Path())).GetInt(AudioBed::PrefKey, 7), 0)
        << "stored without a flush";

    bed.SetMusic(false);
    EXPECT_TRUE(bed.BoardSource()->IsPaused());
    EXPECT_EQ(world.Prefs().GetInt(AudioBed::PrefKey), 0);
    EXPECT_EQ(changed, 2);
}

TEST_F(AudioTest, DuckingLowersTheBoardPieceAndTheWeaveRaisesTheAmbientBed) {
    AudioBed& bed = MakeBed(Piece::Board);
    Seconds(3);
    bed.Duck(true);
    // Seven steps at 0.08 each ask for 0.56, and the factor stops at 0.45 instead of 0.44.
    Seconds(0.14);
    EXPECT_NEAR(bed.DuckFactor(), 0.45, 1e-5) << "0.55 down at a unit per 0.25 s";
    Seconds(1.2);
    EXPECT_NEAR(bed.BoardSource()->Volume(), 0.7 * 0.45, 1e-5);
    bed.Ducked = false;
    Seconds(0.22);
    EXPECT_NEAR(bed.DuckFactor(), 0.45 + 0.22 / 0.8, 0.02) << "back at a unit per 0.8 s";
    Seconds(1.5);
    EXPECT_NEAR(bed.BoardSource()->Volume(), 0.7, 1e-5);

    struct Case {
        float Share, Want;
    };
    // The target is 0.12 * (0.35 + 0.65 * share) with the share held to 0..1: 0.5 gives 0.081, and
    // 5 gives the same as 1.
    for (const Case c : {Case{.Share = 1, .Want = 0.12f}, Case{.Share = 0, .Want = 0.12f * 0.35f},
                         Case{.Share = 5, .Want = 0.12f}, Case{.Share = 0.5f, .Want = 0.12f * 0.675f}}) {
        bed.SetStructure(c.Share);
        Seconds(2);
        EXPECT_NEAR(bed.AmbientSource()->Volume(), c.Want, 1e-5) << c.Share;
    }
    bed.Structure = -3;  // written directly by the director: still clamped
    Seconds(2);
    EXPECT_NEAR(bed.AmbientSource()->Volume(), 0.12 * 0.35, 1e-5);
}

TEST_F(AudioTest, ABedWithoutClipsSkipsEverything) {
    AudioBed& bed = MakeBed(Piece::Title, false);
    EXPECT_EQ(bed.TitleSource(), nullptr);
    // A clip that was never set is not counted as missing, so Playing holds with no sources at
    // all.
    EXPECT_TRUE(bed.Playing());
    EXPECT_EQ(bed.CurrentTarget(), 0.85f);
    bed.Play(Piece::Board);
    bed.SwitchMusic();
    Seconds(0.1);
    // The music was just switched off, yet the target is still the board's 0.7: pausing does not
    // lower it.
    EXPECT_EQ(bed.CurrentTarget(), 0.7f);
    EXPECT_TRUE(bed.Playing());
}

// The bed's sources are components on its object, which anything may destroy: the bed then goes on
// as without that clip, and fades and rests the others as before.
TEST_F(AudioTest, ASourceDestroyedUnderTheBedCountsAsMissing) {
    AudioBed& bed = MakeBed(Piece::Board);
    Seconds(0.5);
    for (auto* source : bed.Owner().GetComponents<Engine::AudioSourceComponent>())
        if (&source->Source() == bed.AmbientSource()) world.Destroy(*source);
    world.Step(Step);
    EXPECT_EQ(bed.AmbientSource(), nullptr);
    ASSERT_NE(bed.BoardSource(), nullptr);
    EXPECT_FALSE(bed.Playing()) << "the ambient clip is set, its source gone";
    // Asking for the board again would do nothing while it is current, so the test goes by way of
    // the title to make the bed open it anew.
    bed.Play(Piece::Title);
    bed.Play(Piece::Board);  // opening the board piece again starts no ambient bed
    Seconds(4);
    EXPECT_EQ(bed.AmbientSource(), nullptr);
    EXPECT_NEAR(bed.BoardSource()->Volume(), 0.7, 1e-5);
    EXPECT_TRUE(bed.BoardSource()->IsPlaying());
}

TEST_F(AudioTest, PlayingNeedsTheAmbientBedUnderTheBoardPiece) {
    AudioBed& bed = MakeBed(Piece::Board);
    EXPECT_TRUE(bed.Playing());
    bed.AmbientSource()->Stop();
    EXPECT_FALSE(bed.Playing());
    bed.Play(Piece::Title);
    EXPECT_TRUE(bed.Playing());
}

TEST_F(AudioTest, TheToggleSwitchesTheLiveBedAndDimsItsIcon) {
    AudioBed& bed = MakeBed(Piece::Title);
    Engine::GameObject& object = world.CreateObject("Toggle");
    auto& button = object.AddComponent<Engine::Button>();
    auto& icon = object.AddComponent<Engine::UiImage>();
    // The odd alpha shows that the toggle writes 1 or 0.3 over it and leaves red, green and blue
    // alone.
    icon.Colour = {0.2f, 0.6f, 0.9f, 0.5f};
    auto& toggle = object.AddComponent<MusicToggle>();
    toggle.Icon = &icon;
    world.Step(Step);  // the toggle starts
    EXPECT_EQ(icon.Colour, (Engine::Colour{0.2f, 0.6f, 0.9f, 1}));
    button.OnClick.Raise();
    EXPECT_FALSE(bed.MusicOn);
    EXPECT_EQ(icon.Colour, (Engine::Colour{0.2f, 0.6f, 0.9f, 0.3f}));
    bed.SetMusic(true);  // switched elsewhere: the icon follows
    EXPECT_EQ(icon.Colour.a, 1);

    world.Destroy(object);
    // The step carries out the destruction; the toggle must have left the bed's Changed by then,
    // or the next SetMusic would call into a dead component.
    world.Step(Step);
    bed.SetMusic(false);  // a destroyed toggle is no longer told
    EXPECT_FALSE(bed.MusicOn);
}

TEST_F(AudioTest, WithoutALiveBedTheToggleHidesItself) {
    Engine::GameObject& object = world.CreateObject("Toggle");
    object.AddComponent<MusicToggle>();
    // Live is static and shared by the tests, so this holds only when the bed of an earlier world
    // is no longer reachable through it.
    world.Step(Step);
    EXPECT_FALSE(object.ActiveSelf());
}

TEST_F(AudioTest, CuesRepeatNoSoonerThanTheirGap) {
    Engine::GameObject& object = world.CreateObject("Cues");
    // Added ahead of the cues, which look for a source as they are added and make one only when
    // there is none.
    auto& own = object.AddComponent<Engine::AudioSourceComponent>();
    auto& cues = object.AddComponent<AudioCues>();
    EXPECT_EQ(object.GetComponents<Engine::AudioSourceComponent>().size(), 1u) << "uses the source it finds";
    (void)own;
    cues.StoneMoved = Load("sounds/stone_moved.wav");
    cues.Cascade = Load("sounds/cascade.wav");

    cues.Play(cues.StoneMoved);
    cues.Play(cues.StoneMoved);
    EXPECT_EQ(cues.Played, 1) << "the same cue twice at once plays once";
    cues.Play(cues.Cascade);
    EXPECT_EQ(cues.Played, 2) << "another cue at once plays too";
    EXPECT_EQ(cues.LastPlayed, cues.Cascade);
    // Only one clip is remembered, so playing another in between lets the first repeat at once.
    cues.Play(cues.StoneMoved);
    EXPECT_EQ(cues.Played, 3) << "the gap is kept for the last cue only";
    world.Step(Step);
    cues.Play(cues.StoneMoved);
    EXPECT_EQ(cues.Played, 3) << "0.02 s later";
    world.GetTime().SetTimeScale(0);  // paused: the gap still runs on unscaled time
    // Two more steps bring the wait to 0.06 s; on scaled time it would stay at 0.02 s and the cue
    // would be refused.
    world.Step(Step);
    world.Step(Step);
    cues.Play(cues.StoneMoved);
    EXPECT_EQ(cues.Played, 4) << "0.06 s later";
    // An empty slot is skipped before anything is noted, so LastPlayed keeps the earlier cue.
    cues.Play(cues.PlayerDeath);  // no clip in the slot
    EXPECT_EQ(cues.Played, 4);
    EXPECT_EQ(cues.LastPlayed, cues.StoneMoved);
}

TEST_F(AudioTest, CuesMakeTheirSourceWhenTheObjectHasNone) {
    Engine::GameObject& object = world.CreateObject("Cues");
    auto& cues = object.AddComponent<AudioCues>();
    EXPECT_EQ(object.GetComponents<Engine::AudioSourceComponent>().size(), 1u);
    cues.Heal = Load("sounds/heal.wav");
    cues.Play(cues.Heal);
    EXPECT_EQ(cues.Played, 1);
}

}  // namespace
}  // namespace Ombrel::Game
