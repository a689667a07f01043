#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/hud/boss_backdrop.h"
#include "tests/game/hud/backdrop_fixture.h"

namespace Ombrel::Game {
namespace {

using Mode = BossBackdrop::Mode;
using Phase = BossBackdrop::TransitionPhase;
using Testing::MakeClip;
using Testing::MakeStill;

// A boss with a 1 s loop (15 pictures), two half-second idles, a 4 s attack and a 1 s recovery.
BossLook FullLook(const std::string& name = "boss") {
    // The name prefixes each clip's path, so a test that moves between two looks can tell "a loop"
    // from "b loop" by the path alone.
    BossLook look;
    look.Still = MakeStill();
    look.Loop = MakeClip(name + " loop", 1);
    look.Idle = MakeClip(name + " idle", 0.5);
    look.IdleAlt = MakeClip(name + " idle alt", 0.5);
    look.Attack = MakeClip(name + " attack", 4);
    look.Recovery = MakeClip(name + " recovery", 1);
    look.Appears = MakeClip(name + " appears", 2);
    look.Defeated = MakeClip(name + " defeated", 2);
    return look;
}

class SequencingTest : public Testing::BackdropTest {
  protected:
    // Needs a look whose loop opens, since it waits for a moving picture. An ASSERT in a helper
    // returns from the helper only: on a timeout the failure is recorded, but the calling test
    // goes on.
    void Show(const BossLook& look) {
        backdrop->SetScene(&look);
        ASSERT_TRUE(FramesUntil([&] { return backdrop->Moving(); }));
    }
    // The clip the picture shows (the one faded in when a cross-fade runs).
    std::string Shown() const {
        // The clip is found by texture: the one bound to the blend while a fade runs, otherwise
        // the one bound to the surface, is matched against both decoders' targets. This tells what
        // is bound, not whether the surface is drawn, so tests check Moving() or the surface's
        // Enabled() separately.
        const auto* material = backdrop->Surface()->SharedMaterial().get();
        const auto& texture = backdrop->Blend()->Enabled()
                                  ? backdrop->Blend()->SharedMaterial()->MainTexture()
                                  : material->MainTexture();
        for (int i = 0; i < 2; ++i)
            if (backdrop->Fake(i)->Target && backdrop->Fake(i)->Target->Texture() == texture)
                return backdrop->Fake(i)->Clip() ? backdrop->Fake(i)->Clip()->Path : "";
        // Neither decoder owns the bound texture, as when no target has been made yet.
        return "";
    }
    // Frames until the picture shows that clip; -1 when it does not within the limit.
    int FramesUntilShown(const std::string& clip, int limit = 600) {
        // It looks before it steps, so 0 means the clip was already shown with no fade running.
        // Callers that expect at least 1 therefore also check that the change did not happen
        // within the call that asked for it.
        for (int i = 0; i <= limit; ++i) {
            if (Shown() == clip && !backdrop->Blend()->Enabled()) return i;
            world.Step(Step);
        }
        return -1;
    }
};

TEST_F(SequencingTest, ALookWithoutIdlesNeverVaries) {
    BossLook look = FullLook();
    look.Idle = look.IdleAlt = nullptr;
    // At a chance of 1 every wrap would start a variation if the look had one, so six seconds of a
    // 1 s loop give about six chances to fail.
    backdrop->VariationChance = 1;
    Show(look);
    Seconds(6);
    EXPECT_EQ(backdrop->Alternations(), 0);
    EXPECT_EQ(backdrop->CurrentMode(), Mode::Base);
    EXPECT_EQ(Shown(), "boss loop");
}

TEST_F(SequencingTest, AVariationIsCutInAtALoopWrapAndFadesBackToTheLoopWhenItEnds) {
    backdrop->VariationChance = 1;
    Show(FullLook());
    // The other decoder has a variation ready before the wrap.
    Frames(2);
    // The pick is random, so its path is kept here to check later that the clip prepared before
    // the wrap is the one that gets shown.
    const std::string variation = backdrop->Fake(1)->Clip()->Path;
    EXPECT_TRUE(variation == "boss idle" || variation == "boss idle alt") << variation;
    EXPECT_FALSE(backdrop->Fake(1)->IsLooping());
    ASSERT_TRUE(FramesUntil([&] { return backdrop->CurrentMode() == Mode::Variation; }));
    EXPECT_EQ(backdrop->Fake(0)->Frame(), 0);  // the loop just wrapped
    // Faded in over 0.3 s once its first picture shows.
    ASSERT_TRUE(FramesUntil([&] { return backdrop->Blend()->Enabled(); }, 5));
    EXPECT_EQ(backdrop->Alternations(), 1);
    // At 60 frames a second a 0.3 s fade lasts 18 frames: it must still run after 17 and be over
    // after 19, which leaves one frame of slack on either side.
    Frames(17);
    EXPECT_TRUE(backdrop->Blend()->Enabled());
    Frames(2);
    EXPECT_FALSE(backdrop->Blend()->Enabled());
    EXPECT_EQ(Shown(), variation);
    // At its last picture it fades back to the loop, which kept playing beneath it.
    ASSERT_TRUE(FramesUntil([&] { return backdrop->CurrentMode() == Mode::Base; }, 60));
    // The mode returns to Base as the fade back begins, not when it ends, so the blend is still on
    // here and the loop has to be waited for.
    EXPECT_TRUE(backdrop->Blend()->Enabled());
    EXPECT_TRUE(backdrop->Fake(0)->IsPlaying());
    EXPECT_GE(FramesUntilShown("boss loop", 30), 0);
}

// The chance is left at its default. With 120 wraps at 0.45 about 54 variations are expected, with
// a standard deviation near 5.4, so the bounds of 35 and 75 lie more than three deviations away.
TEST_F(SequencingTest, VariationsComeAtTheChanceGivenAndPickTheTwoIdlesEvenly) {
    Show(FullLook());
    std::map<std::string, int> picks;
    for (int second = 0; second < 120; ++second) {
        // The counter only tells that a variation began, not which one, so each rise within a
        // second is credited to the clip then on decoder 1.
        const int before = backdrop->Alternations();
        Seconds(1);
        if (backdrop->Alternations() > before) ++picks[backdrop->Fake(1)->Clip()->Path];
    }
    const int variations = backdrop->Alternations();
    // A variation is over before the next wrap, so each of the 120 wraps meets the 0.45 chance.
    EXPECT_GT(variations, 35);
    EXPECT_LT(variations, 75);
    // A quarter of the total is a loose test for an even split: of 54 variations each idle must
    // have more than 13. An idle that was never picked reads as 0 from the map and fails.
    EXPECT_GT(picks["boss idle"], variations / 4);
    EXPECT_GT(picks["boss idle alt"], variations / 4);

    // With one idle only, that one always plays.
    BossLook one = FullLook("lone");
    one.IdleAlt = nullptr;
    backdrop->VariationChance = 1;
    Show(one);
    Seconds(5);
    // The count carries on across scenes, so it is compared with the total reached before the new
    // look.
    EXPECT_GT(backdrop->Alternations(), variations);
    EXPECT_EQ(backdrop->Fake(1)->Clip()->Path, "lone idle");
}

TEST_F(SequencingTest, AnAttackStartsPartWayInToEndAsTheStepLandsThenRecoversToTheLoop) {
    backdrop->VariationChance = 0;
    Show(FullLook());
    // The lead is the attack clip's full length. BeginAttack takes the seconds to leave out at the
    // front, so 1.5 leaves 4 - 1.5 = 2.5 s until the step is due.
    EXPECT_FLOAT_EQ(backdrop->AttackLeadSeconds(), 4);
    const double begun = Now();
    backdrop->BeginAttack(1.5f);
    EXPECT_TRUE(backdrop->Attacking());
    EXPECT_EQ(backdrop->Attacks(), 1);
    EXPECT_EQ(backdrop->Fake(1)->Clip()->Path, "boss attack");
    EXPECT_FALSE(backdrop->Fake(1)->IsLooping());
    ASSERT_TRUE(FramesUntil([&] { return backdrop->Blend()->Enabled(); }, 10));
    // Read only once the fade has begun, because the start position belongs to a clip that first
    // has to open.
    EXPECT_DOUBLE_EQ(backdrop->Fake(1)->LastSeek, 1.5);
    EXPECT_GE(FramesUntilShown("boss attack", 10), 0);  // a 0.15 s cross-fade

    // The clip runs out 2.5 s after it began, and its last picture waits there for the step.
    ASSERT_TRUE(FramesUntil([&] { return backdrop->Holding(); }));
    EXPECT_NEAR(Now() - begun, 2.5, 1.5 * Step);
    Seconds(1);
    EXPECT_TRUE(backdrop->Attacking());
    EXPECT_TRUE(backdrop->Moving());
    EXPECT_EQ(Shown(), "boss attack");
    // Four seconds at 15 pictures a second are 60 pictures, numbered 0 to 59, so 59 is the last
    // one.
    EXPECT_EQ(backdrop->Fake(1)->Frame(), 59);

    // Landing: a cut to the recovery on the loop's decoder, which then gives the loop back to the other.
    backdrop->Land();
    EXPECT_TRUE(backdrop->Recovering());
    EXPECT_EQ(backdrop->Landings(), 1);
    // Decoder 1 still holds the attack's last picture, so the recovery has to open on decoder 0.
    // Only when the recovery shows is decoder 1 free to take the loop, which leaves the two roles
    // swapped from here on.
    EXPECT_EQ(backdrop->Fake(0)->Clip()->Path, "boss recovery");
    EXPECT_GE(FramesUntilShown("boss recovery", 5), 1);
    EXPECT_EQ(backdrop->Fake(1)->Clip()->Path, "boss loop");
    EXPECT_TRUE(backdrop->Fake(1)->IsLooping());
    // After the recovery's last picture the loop fades back in.
    ASSERT_TRUE(FramesUntil([&] { return backdrop->CurrentMode() == Mode::Base; }, 90));
    EXPECT_GE(FramesUntilShown("boss loop", 20), 1);
    EXPECT_TRUE(backdrop->Moving());
    // Three seconds cover several wraps on the swapped decoders, to show that the watchdog follows
    // the loop to its new one.
    Seconds(3);
    EXPECT_EQ(backdrop->Stalls(), 0);
}

TEST_F(SequencingTest, WithoutARecoveryClipTheLoopFadesBackAsTheStepLands) {
    BossLook look = FullLook();
    look.Recovery = nullptr;
    backdrop->VariationChance = 0;
    Show(look);
    // Starting 3.5 s into the 4 s clip leaves half a second to wait for the hold.
    backdrop->BeginAttack(3.5f);
    ASSERT_TRUE(FramesUntil([&] { return backdrop->Holding(); }));
    backdrop->Land();
    // The mode is Base as soon as Land returns, while the picture takes at least one more frame to
    // follow.
    EXPECT_EQ(backdrop->CurrentMode(), Mode::Base);
    EXPECT_GE(FramesUntilShown("boss loop", 20), 1);
    Seconds(2);
    EXPECT_EQ(backdrop->Stalls(), 0);
    EXPECT_TRUE(backdrop->Moving());
}

TEST_F(SequencingTest, ASecondAttackBeforeTheLandingOrDuringTheRecoveryIsIgnored) {
    Show(FullLook());
    backdrop->BeginAttack(0);
    Frames(5);
    backdrop->BeginAttack(2);
    EXPECT_EQ(backdrop->Attacks(), 1);
    // An attack from 0 does not seek, so LastSeek keeps its initial -1. Had the second call been
    // taken, it would read 2.
    EXPECT_EQ(backdrop->Fake(1)->LastSeek, -1);
    backdrop->Land();
    backdrop->BeginAttack(0);
    EXPECT_TRUE(backdrop->Recovering());
    EXPECT_EQ(backdrop->Attacks(), 1);
    // Landing twice counts once; landing with no attack does nothing.
    backdrop->Land();
    EXPECT_EQ(backdrop->Landings(), 1);
}

// With no attack picture to follow, the attack runs on the clock alone. The lead is 4 s with or
// without a clip; the recovery lasts as long as its clip, 1 s here, or 2 s when the look has none.
// The headless case has every clip but no decoders, and must keep the same times.
TEST_F(SequencingTest, WithoutAnAttackClipOrDecodersAnAttackIsAModeChangeThatTheTimerEnds) {
    struct Case {
        const char* Name;
        bool Headless, HasAttack, HasRecovery;
        float Lead;
        double Recovery;
    };
    const Case cases[] = {
        {.Name = "no clips",
         .Headless = false,
         .HasAttack = false,
         .HasRecovery = false,
         .Lead = 4,
         .Recovery = 2},
        {.Name = "recovery clip only",
         .Headless = false,
         .HasAttack = false,
         .HasRecovery = true,
         .Lead = 4,
         .Recovery = 1},
        {.Name = "headless",
         .Headless = true,
         .HasAttack = true,
         .HasRecovery = true,
         .Lead = 4,
         .Recovery = 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case gets a world of its own, since being headless is chosen when the world is
        // made.
        Testing::OwnWorld other(c.Headless);
        auto& b = other.backdrop;
        BossLook look = FullLook();
        if (!c.HasAttack) look.Attack = nullptr;
        if (!c.HasRecovery) look.Recovery = nullptr;
        b.SetScene(&look);
        EXPECT_FLOAT_EQ(b.AttackLeadSeconds(), c.Lead);
        b.BeginAttack(0);
        // At 60 steps a second this is ten seconds, well past the 4 s lead, so an attack that
        // ended by itself would be caught.
        for (int i = 0; i < 600; ++i) other.Step();
        EXPECT_TRUE(b.Attacking());  // until the step lands, however long
        b.Land();
        const double landed = other.Now();
        while (b.Recovering() && other.Now() - landed < 10) other.Step();
        EXPECT_NEAR(other.Now() - landed, c.Recovery, 1.5 * Step);
        EXPECT_EQ(b.CurrentMode(), Mode::Base);
    }
}

// The freeze lasts 0.35 + 1.05 + 0.6 = 2 s, plus single frames around it. The 4 s lead must
// therefore end 6 s after the start, and the three steps of tolerance take up those extra frames.
TEST_F(SequencingTest, AFreezePausesTheAttackBreathesAndIsLeftOutOfItsTime) {
    backdrop->VariationChance = 0;
    Show(FullLook());
    const double begun = Now();
    backdrop->BeginAttack(0);
    ASSERT_TRUE(FramesUntil([&] { return Shown() == "boss attack"; }, 20));
    Seconds(1);
    backdrop->Frozen = true;
    Frames(1);
    const auto pausedAt = backdrop->Fake(1)->Frame();
    EXPECT_TRUE(backdrop->Fake(1)->IsPaused());
    // The breath comes up over 0.35 s and swells the band.
    Seconds(0.35);
    EXPECT_FLOAT_EQ(backdrop->Breath(), 1);
    Seconds(1.05);
    // Read 1.4 s into the freeze, when the breath is fully up and the band must be visibly swollen
    // but at most 1.2 % larger.
    const float scale = backdrop->Surface()->GetTransform().LocalScale().x;
    EXPECT_GT(scale, 1.005f);
    EXPECT_LE(scale, 1.012f + 1e-5f);
    // Both quads must scale alike, or the two pictures would slide apart if a fade ran during a
    // breath.
    EXPECT_EQ(backdrop->Blend()->GetTransform().LocalScale().x, scale);
    Seconds(0.6);
    EXPECT_EQ(backdrop->Fake(1)->Frame(), pausedAt);
    EXPECT_FALSE(backdrop->Holding());
    // Two seconds frozen: the lead ends two seconds late.
    backdrop->Frozen = false;
    Frames(1);
    EXPECT_TRUE(backdrop->Fake(1)->IsPlaying());
    Seconds(0.35);
    EXPECT_EQ(backdrop->Breath(), 0);
    EXPECT_EQ(backdrop->Surface()->GetTransform().LocalScale().x, 1);
    ASSERT_TRUE(FramesUntil([&] { return backdrop->Holding(); }));
    EXPECT_NEAR(Now() - begun, 6, 3 * Step);
    // A held last picture does not breathe.
    backdrop->Frozen = true;
    // The hold follows the lead's clock and the decoder may reach its last picture a little later,
    // so this waits for picture 59. It also shows that a freeze during the hold does not stop the
    // clip short.
    ASSERT_TRUE(FramesUntil([&] { return backdrop->Fake(1)->Frame() == 59; }, 20));
    Seconds(0.5);
    EXPECT_EQ(backdrop->Breath(), 0);
}

TEST_F(SequencingTest, AFreezeAsTheAttackFirstShowsPausesItAtOnce) {
    Show(FullLook());
    // Frozen before the attack starts, the clip must still get as far as picture 0 before it
    // pauses; paused any earlier it would have nothing to show.
    backdrop->Frozen = true;
    backdrop->BeginAttack(0);
    ASSERT_TRUE(FramesUntil([&] { return backdrop->Fake(1)->Frame() >= 0; }, 10));
    Frames(1);
    EXPECT_TRUE(backdrop->Fake(1)->IsPaused());
    Seconds(1);
    EXPECT_EQ(backdrop->Fake(1)->Frame(), 0);
    EXPECT_EQ(Shown(), "boss attack");
}

TEST_F(SequencingTest, ACrossFadeOfAHundredthOfASecondOrLessIsACut) {
    backdrop->AttackFade = 0.01f;
    Show(FullLook());
    backdrop->BeginAttack(0);
    // The blend is checked on every frame up to the change, so even a fade of a single frame would
    // fail.
    for (int i = 0; i < 10 && Shown() != "boss attack"; ++i) {
        Frames(1);
        EXPECT_FALSE(backdrop->Blend()->Enabled());
    }
    EXPECT_EQ(Shown(), "boss attack");
}

TEST_F(SequencingTest, TheWatchdogRestartsAStoppedPictureFromTheLoop) {
    struct Case {
        const char* Name;
        bool Attack;
        const char* Warning;
    };
    // An attack without a clip of its own leaves the loop shown, which can stall during the attack.
    const Case cases[] = {
        {.Name = "loop",
         .Attack = false,
         .Warning = "[Ombrel] The boss's picture stalled in Base; back to the base."},
        {.Name = "attack",
         .Attack = true,
         .Warning = "[Ombrel] The boss's picture stalled in Attack; back to the base."},
    };
    backdrop->VariationChance = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        BossLook look = FullLook(c.Name);
        look.Attack = nullptr;
        Show(look);
        if (c.Attack) backdrop->BeginAttack(0);
        Frames(3);
        // Both the stall count and the warnings add up over the cases, so each case measures from
        // its own starting values.
        const int stalls = backdrop->Stalls();
        const std::size_t warnings = Warnings().size();
        // With no attack clip in the look, decoder 0 carries the loop in both cases, and stopping
        // it stops the shown picture.
        backdrop->Fake(0)->Stop();
        Frames(1);
        EXPECT_EQ(backdrop->Stalls(), stalls + 1);
        ASSERT_EQ(Warnings().size(), warnings + 1);
        EXPECT_EQ(Warnings().back(), c.Warning);
        EXPECT_EQ(backdrop->CurrentMode(), Mode::Base);
        EXPECT_EQ(Shown(), std::string(c.Name) + " loop");
        EXPECT_TRUE(backdrop->Fake(0)->IsLooping());
        ASSERT_TRUE(FramesUntil([&] { return backdrop->Moving(); }, 5));
        Seconds(1);
        // The count must stay put for a further second: one stop is one stall, not one for each
        // frame until the loop is back.
        EXPECT_EQ(backdrop->Stalls(), stalls + 1);
    }
}

// A variation whose clip fails after it was started, before its first picture, is given up by the
// watchdog: the loop beneath plays on, and the look varies again with its other idle only.
TEST_F(SequencingTest, AVariationThatFailsBeforeItsFirstPictureIsGivenUpAndTheLookVariesOn) {
    backdrop->VariationChance = 1;
    Show(FullLook());
    // This stops on the very frame the mode changes, before the variation has shown a picture, so
    // the failure below hits a clip that was started but never seen.
    ASSERT_TRUE(FramesUntil([&] { return backdrop->CurrentMode() == Mode::Variation; }));
    const std::string broken = backdrop->Fake(1)->Clip()->Path;
    backdrop->Fake(1)->Fail("lost the file");
    Frames(1);
    EXPECT_EQ(backdrop->CurrentMode(), Mode::Base);
    EXPECT_EQ(backdrop->Stalls(), 1);
    ASSERT_FALSE(Warnings().empty());
    EXPECT_EQ(Warnings().back(), "[Ombrel] The boss's picture stalled in Variation; back to the base.");
    EXPECT_TRUE(backdrop->Fake(0)->IsPlaying());
    EXPECT_EQ(Shown(), "boss loop");

    // At a chance of 1 the look should vary at each wrap. Four one-second rounds check that the
    // failed idle does not return to decoder 1, and the rising count checks that the other idle
    // does play.
    const int alternations = backdrop->Alternations();
    for (int second = 0; second < 4; ++second) {
        Seconds(1);
        EXPECT_NE(backdrop->Fake(1)->Clip()->Path, broken);
    }
    EXPECT_GT(backdrop->Alternations(), alternations);
    EXPECT_EQ(backdrop->Stalls(), 1);
}

// An attack with a clip of its own is left alone by the watchdog even when that clip stops,
// because going back to the loop would end the attack before its landing. Land still leads into
// the recovery.
TEST_F(SequencingTest, AStoppedAttackClipHoldsUntilTheStepLands) {
    Show(FullLook());
    backdrop->BeginAttack(0);
    ASSERT_TRUE(FramesUntil([&] { return Shown() == "boss attack"; }, 20));
    backdrop->Fake(1)->Stop();
    Seconds(1);
    EXPECT_EQ(backdrop->Stalls(), 0);
    EXPECT_TRUE(backdrop->Attacking());
    EXPECT_FALSE(backdrop->Moving());  // nothing to hold: the still shows
    backdrop->Land();
    EXPECT_GE(FramesUntilShown("boss recovery", 5), 1);
}

// A pause is told apart from a stop: the picture is resumed on the next frame and neither counted
// nor logged as a stall.
TEST_F(SequencingTest, ThePausedPictureOutsideAFrozenAttackIsStartedAgainQuietly) {
    Show(FullLook());
    backdrop->Fake(0)->Pause();
    Frames(1);
    EXPECT_TRUE(backdrop->Fake(0)->IsPlaying());
    EXPECT_EQ(backdrop->Stalls(), 0);
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(SequencingTest, ALoopThatNeverOpensIsLeftToTheStillNotReopenedEveryFrame) {
    backdrop->Setup = [](Testing::FakeDecoder& d) { d.Broken = {"bad loop"}; };
    BossLook look = FullLook();
    look.Loop = MakeClip("bad loop", 1);
    backdrop->SetScene(&look);
    Seconds(2);
    // Two seconds are about 120 frames, so a single warning shows that the failed loop is not
    // tried again on each of them.
    EXPECT_EQ(Warnings().size(), 1u);
    EXPECT_EQ(backdrop->Stalls(), 0);
    EXPECT_FALSE(backdrop->Moving());
    // A loop that played and then fails for good is restarted once, then left to the still.
    const BossLook good = FullLook("good");
    backdrop->Setup = nullptr;
    Show(good);
    Seconds(0.5);
    // The path is marked broken before the failure is raised, so that the watchdog's one attempt
    // to reopen it fails as well. That adds three warnings to the one from the bad loop, four in
    // all.
    backdrop->Fake(0)->Broken = {"good loop"};
    backdrop->Fake(0)->Fail("lost the file");
    Seconds(2);
    EXPECT_EQ(backdrop->Stalls(), 1);
    EXPECT_EQ(Warnings().size(), 4u);  // failed, stalled, failed to reopen
    EXPECT_FALSE(backdrop->Moving());
}

// The stage change: look A's loop runs until the board is clear and the loop wraps, the defeat clip cuts in,
// and B's loop takes over once it has played.
TEST_F(SequencingTest, ATransitionWaitsForTheBoardAndAWrapThenPlaysTheShotAndTakesOnTheNextLook) {
    backdrop->VariationChance = 0;
    const BossLook a = FullLook("a"), b = FullLook("b");
    Show(a);
    bool cleared = false;
    backdrop->StartRoutine(backdrop->Transition(a.Defeated, b, [&] { return cleared; }));
    EXPECT_TRUE(backdrop->Transitioning());
    EXPECT_EQ(backdrop->Phase(), Phase::Waiting);
    EXPECT_EQ(backdrop->Transitions(), 1);
    // An attack asked for during a transition is dropped, not kept for later: the count is still 0
    // here and reaches only 1 with the attack at the end.
    backdrop->BeginAttack(0);
    EXPECT_EQ(backdrop->Attacks(), 0);
    Seconds(2);
    EXPECT_EQ(backdrop->Phase(), Phase::Waiting);
    EXPECT_EQ(Shown(), "a loop");
    // The extra quarter second moves the clearing away from a wrap, so a cut made at once would be
    // caught in the middle of the loop. The next wrap is then less than a second off, within the
    // 70 frames allowed.
    Seconds(0.25);
    cleared = true;
    ASSERT_TRUE(FramesUntil([&] { return backdrop->Phase() == Phase::Shot; }, 70));
    // The cut waits for the loop's last picture or its wrap.
    const auto loopFrame = backdrop->Fake(0)->Frame();
    EXPECT_TRUE(loopFrame == 0 || loopFrame == 14) << loopFrame;
    ASSERT_TRUE(FramesUntil([&] { return Shown() == "a defeated"; }, 5));
    EXPECT_FALSE(backdrop->Blend()->Enabled());
    // The old loop's decoder may already be preparing the next loop, so it counts as done when it
    // is stopped or holds another clip.
    EXPECT_FALSE(backdrop->Fake(0)->IsPlaying() && backdrop->Fake(0)->Clip()->Path == "a loop");
    Seconds(1);
    // One second into the 2 s defeat clip is half the shot.
    EXPECT_NEAR(backdrop->ShotProgress(), 0.5f, 0.05f);
    ASSERT_TRUE(FramesUntil([&] { return backdrop->Phase() == Phase::Next; }, 90));
    EXPECT_EQ(backdrop->ShotProgress(), 1);
    ASSERT_TRUE(FramesUntil([&] { return !backdrop->Transitioning(); }, 10));
    EXPECT_EQ(backdrop->Phase(), Phase::None);
    EXPECT_EQ(Shown(), "b loop");
    EXPECT_EQ(backdrop->Frame()->Sprite(), b.Still);
    EXPECT_EQ(backdrop->Scenery.Attack, b.Attack);
    // The next loop, started during the shot, runs on without a restart.
    const int plays = backdrop->Fake(0)->Plays + backdrop->Fake(1)->Plays;
    Seconds(1);
    EXPECT_EQ(backdrop->Fake(0)->Plays + backdrop->Fake(1)->Plays, plays);
    EXPECT_TRUE(backdrop->Moving());
    backdrop->BeginAttack(0);
    EXPECT_EQ(backdrop->Attacks(), 1);
}

TEST_F(SequencingTest, ABoardThatNeverClearsHoldsTheCutBackForThirtySecondsAtMost) {
    const BossLook a = FullLook("a"), b = FullLook("b");
    Show(a);
    const double begun = Now();
    backdrop->StartRoutine(backdrop->Transition(a.Defeated, b, [] { return false; }));
    // The limit is 40 s of frames, longer than the 30 s cap, so a late cut is reported by its time
    // below and not as a timeout.
    ASSERT_TRUE(FramesUntil([&] { return backdrop->Phase() == Phase::Shot; }, 40 * 60));
    EXPECT_NEAR(Now() - begun, 30, 0.1);
    ASSERT_TRUE(FramesUntil([&] { return !backdrop->Transitioning(); }, 5 * 60));
    EXPECT_EQ(Shown(), "b loop");
}

TEST_F(SequencingTest, WithoutAClipToDecodeTheShotIsTimedOverTheStill) {
    struct Case {
        const char* Name;
        bool Motion, Headless, HasClip;
        bool BrokenClip;
        double Seconds;
    };
    // The shot lasts the clip's length (2 s) when there is one, else 4 s; a clip that does not open is
    // given 6 s first.
    const Case cases[] = {
        {.Name = "no clip",
         .Motion = true,
         .Headless = false,
         .HasClip = false,
         .BrokenClip = false,
         .Seconds = 4},
        {.Name = "motion off",
         .Motion = false,
         .Headless = false,
         .HasClip = true,
         .BrokenClip = false,
         .Seconds = 2},
        {.Name = "headless",
         .Motion = true,
         .Headless = true,
         .HasClip = true,
         .BrokenClip = false,
         .Seconds = 2},
        {.Name = "a clip that never opens",
         .Motion = true,
         .Headless = false,
         .HasClip = true,
         .BrokenClip = true,
         .Seconds = 6 + 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Testing::OwnWorld other(c.Headless);
        auto& bd = other.backdrop;
        if (c.BrokenClip) bd.Setup = [](Testing::FakeDecoder& d) { d.Broken = {"a defeated"}; };
        bd.Motion = c.Motion;
        const BossLook a = FullLook("a"), b = FullLook("b");
        bd.SetScene(&a);
        const double begun = other.Now();
        // A null condition means there is no board to wait for, so the time measured is nearly all
        // the shot's. For the broken clip that is 6 s of waiting to open and then its 2 s length,
        // 8 s in all.
        bd.StartRoutine(bd.Transition(c.HasClip ? a.Defeated : nullptr, b, nullptr));
        bool shot = false;
        while (bd.Transitioning() && other.Now() - begun < 20) {
            other.Step();
            shot = shot || bd.Phase() == Phase::Shot;
        }
        EXPECT_TRUE(shot);
        EXPECT_NEAR(other.Now() - begun, c.Seconds, 3 * Step);
        EXPECT_EQ(bd.Frame()->Sprite(), b.Still);
        EXPECT_EQ(bd.Scenery.Loop, b.Loop);
        EXPECT_EQ(bd.Phase(), Phase::None);
    }
}

TEST_F(SequencingTest, SkipEndsEveryWaitButStillPassesThroughTheShot) {
    const BossLook a = FullLook("a"), b = FullLook("b");
    Show(a);
    std::vector<Phase> phases;
    // This board never clears, so without Skip the routine would wait out the 30 s cap. Ten frames
    // are enough only if the wait, the shot and the handover are all cut short.
    backdrop->StartRoutine(backdrop->Transition(a.Defeated, b, [] { return false; }));
    Frames(2);
    backdrop->Skip();
    for (int i = 0; i < 10 && backdrop->Transitioning(); ++i) {
        if (phases.empty() || phases.back() != backdrop->Phase()) phases.push_back(backdrop->Phase());
        Frames(1);
    }
    EXPECT_FALSE(backdrop->Transitioning());
    EXPECT_EQ(phases.front(), Phase::Waiting);
    EXPECT_EQ(backdrop->ShotProgress(), 1);
    EXPECT_EQ(backdrop->Scenery.Loop, b.Loop);
}

TEST_F(SequencingTest, TheEntranceCutsStraightToTheAppearanceAndLetsTheBoardInByShotProgress) {
    const BossLook look = FullLook("first");
    // A scene without a loop has no wrap to wait for, which is why the shot must begin within five
    // frames.
    backdrop->SetScene(MakeStill(), nullptr);
    backdrop->StartRoutine(backdrop->Transition(look.Appears, look, nullptr));
    ASSERT_TRUE(FramesUntil([&] { return backdrop->Phase() == Phase::Shot; }, 5));
    ASSERT_TRUE(FramesUntil([&] { return Shown() == "first appears"; }, 5));
    float last = 0;
    // The board is let in by this progress, so it may stand still between frames but must never
    // fall back.
    while (backdrop->Phase() == Phase::Shot) {
        EXPECT_GE(backdrop->ShotProgress(), last);
        last = backdrop->ShotProgress();
        Frames(1);
    }
    ASSERT_TRUE(FramesUntil([&] { return !backdrop->Transitioning(); }, 10));
    EXPECT_EQ(Shown(), "first loop");
    EXPECT_TRUE(backdrop->Moving());
}

TEST_F(SequencingTest, ATransitionToALookWithoutALoopStopsTheOldPicture) {
    const BossLook a = FullLook("a");
    BossLook plain;
    plain.Still = MakeStill();
    Show(a);
    backdrop->StartRoutine(backdrop->Transition(nullptr, plain, nullptr));
    // With no clip the shot takes 4 s, so five seconds of frames are enough for it.
    ASSERT_TRUE(FramesUntil([&] { return !backdrop->Transitioning(); }, 5 * 60));
    Frames(1);
    // The next look has no loop to replace the old one, so both decoders must be stopped and the
    // surface hidden, or the old picture would go on covering the new still.
    EXPECT_FALSE(backdrop->Fake(0)->IsPlaying());
    EXPECT_FALSE(backdrop->Fake(1)->IsPlaying());
    EXPECT_FALSE(backdrop->Moving());
    EXPECT_FALSE(backdrop->Surface()->Enabled());
    EXPECT_EQ(backdrop->Frame()->Sprite(), plain.Still);
}

TEST_F(SequencingTest, ATransitionDuringAnAttackLeavesTheWatchdogWorkingAfterwards) {
    backdrop->VariationChance = 0;
    // Each decoder takes 30 frames to open a clip, so the attack begun below is still pending when
    // the transition starts two frames later.
    backdrop->Setup = [](Testing::FakeDecoder& d) { d.OpenFrames = 30; };
    const BossLook a = FullLook("a"), b = FullLook("b");
    Show(a);
    backdrop->BeginAttack(0);  // still opening when the boss falls
    Frames(2);
    backdrop->StartRoutine(backdrop->Transition(nullptr, b, nullptr));
    ASSERT_TRUE(FramesUntil([&] { return !backdrop->Transitioning(); }, 5 * 60));
    ASSERT_TRUE(FramesUntil([&] { return backdrop->Moving(); }, 60));
    // Either decoder may carry the new loop, so both are stopped. The stall that follows shows
    // that the abandoned attack has not left the watchdog waiting for a picture that will never
    // come.
    backdrop->Fake(0)->Stop();
    backdrop->Fake(1)->Stop();
    Frames(1);
    EXPECT_EQ(backdrop->Stalls(), 1);
}

TEST_F(SequencingTest, AStepThatLandsBeforeTheAttackClipOpensLeavesTheWatchdogWorking) {
    backdrop->VariationChance = 0;
    Show(FullLook());
    // Only decoder 1 is slowed, and only after the loop is running, so the landing comes 2 frames
    // into a 30-frame opening.
    backdrop->Fake(1)->OpenFrames = 30;
    backdrop->BeginAttack(0);
    Frames(2);
    backdrop->Land();
    ASSERT_TRUE(FramesUntil([&] { return backdrop->CurrentMode() == Mode::Base && Shown() == "boss loop"; }));
    Seconds(1);
    // The early landing may or may not have swapped the roles, so the decoder that is playing the
    // loop is looked up before it is stopped.
    const int presented =
        backdrop->Fake(0)->Clip()->Path == "boss loop" && backdrop->Fake(0)->IsPlaying() ? 0 : 1;
    backdrop->Fake(presented)->Stop();
    Frames(2);
    EXPECT_EQ(backdrop->Stalls(), 1);
    EXPECT_TRUE(FramesUntil([&] { return backdrop->Moving(); }, 5));
}

TEST_F(SequencingTest, ANewSceneDuringTheReturnToTheLoopIsNotFadedBackToTheOldLoop) {
    BossLook a = FullLook("a");
    a.Recovery = nullptr;
    backdrop->VariationChance = 0;
    Show(a);
    // Starting at 3.9 s leaves only 0.1 s of the attack, and without a recovery clip the landing
    // goes straight back to the loop.
    backdrop->BeginAttack(3.9f);
    ASSERT_GE(FramesUntilShown("a attack", 20), 0);
    // The old loop's decoder is slow to show its first picture again, so the return is still pending.
    backdrop->Fake(0)->Stop();
    // Dropping the clip forces the loop to be opened afresh, which now takes 20 frames. The new
    // scene arrives after two of them, while the fade back is still pending.
    backdrop->Fake(0)->SetClip(nullptr);
    backdrop->Fake(0)->OpenFrames = 20;
    backdrop->Land();
    Frames(2);
    const BossLook b = FullLook("b");
    backdrop->SetScene(&b);
    // Sixty frames outlast the 20-frame opening, so a pending return that survived the new scene
    // would show up here. Checking each frame also catches a brief flash of the old loop.
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        ASSERT_EQ(Shown(), "b loop") << i;
    }
    EXPECT_TRUE(backdrop->Moving());
}

}  // namespace
}  // namespace Ombrel::Game
