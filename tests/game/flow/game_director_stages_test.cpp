// The director's stage flow: the run's end, the change to the next boss, the run's entrance.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "core/progression/run_ledger.h"
#include "director_fixture.h"
#include "engine/ui/canvas.h"

namespace Ombrel::Game::Testing {
namespace {

// Drives the director through the end of a run, the change to the next boss and the entrance, and
// checks times, words, the saved ledger and the input lock. The fixture takes no step itself, so a
// test can set RunStart or the director's fields before the first frame. Tests of a fall call
// FellThePlayer and then RunUntilTitle, which must copy what was said before the title scene
// replaces the board.
class DirectorStagesTest : public DirectorTest {
  protected:
    DirectorStagesTest() {
        Cues.Arm(World);
        Director.Audio = &Cues;
        Director.Callout = &Said;
        // Stands in for the title scene and notes only when it was loaded.
        World.RegisterScene("Title",
                            [this](Engine::World&) { TitleLoadedAt = World.GetTime().TimeSinceStart(); });
    }

    // The player falls now; returns the time the stage end starts.
    double FellThePlayer() {
        // Needs a running session, so at least one step must come first. The fall is noticed on
        // the next frame and the stage end begins on the one after, hence the two steps.
        Director.Session()->HitPlayer(Director.Tick(), 999);
        Step();  // the drain sees the fall
        EXPECT_TRUE(Director.StageOver());
        Step();  // the stage end starts
        EXPECT_TRUE(Director.Ending());
        return World.GetTime().TimeSinceStart();
    }
    // Steps until the title is asked for, or the seconds run out. The title's load takes the board's
    // objects away, so what they said and the last tick are copied out before each frame.
    void RunUntilTitle(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && TitleLoadedAt < 0; ++i) {
            Heard = Said.Heard;
            LastTick = Director.Tick();
            Step();
        }
    }

    SpyCues& Cues = DirectorObject.AddComponent<SpyCues>();
    SpyCallout& Said = DirectorObject.AddComponent<SpyCallout>();
    // Negative until the title loads; RunUntilTitle uses that as its stop condition.
    double TitleLoadedAt = -1;
    std::vector<SpyCallout::Said> Heard;
    std::int32_t LastTick = 0;
};

TEST_F(DirectorStagesTest, AFallBeforeTheLastStageSlipsTheWeaveAndReturnsToTheTitle) {
    Step(30);
    const std::int32_t tick = Director.Tick();
    const double start = FellThePlayer();
    const Engine::Colour harm = Director.HarmColour;
    // Forgets earlier callouts, so that Heard[0] is the first thing said by the stage end.
    Said.Heard.clear();
    RunUntilTitle(10);
    ASSERT_GE(TitleLoadedAt, 0);
    // A wait of 0.45 s and then 3.4 s makes 3.85 s from the start of the stage end, give or take
    // two frames.
    EXPECT_NEAR(TitleLoadedAt - start, 0.45 + 3.4, 2.0 / 60);
    ASSERT_FALSE(Heard.empty());
    EXPECT_TRUE(Heard[0].Text.starts_with("The Weave slips\n<size=46%>Your best run</size>"))
        << Heard[0].Text;
    EXPECT_EQ(Heard[0].Text.find("could not be saved"), std::string::npos) << Heard[0].Text;
    EXPECT_EQ(Heard[0].Hold, 3);
    EXPECT_EQ(Heard[0].Colour, harm);
    // One frame at 60 a second is just under 17 ms, so the clock may advance by the frame that
    // notices the fall and no more, though almost four seconds pass.
    EXPECT_LE(LastTick - tick, 17) << "the tick stands still from the fall on";
    const Core::RunLedger ledger = RunLedgerStore::Load();
    ASSERT_EQ(ledger.Runs().size(), 1u);
    EXPECT_EQ(ledger.Runs()[0]->Seed, 12345u);
    EXPECT_EQ(ledger.Runs()[0]->Ms, LastTick);
    EXPECT_TRUE(std::filesystem::exists(RunLedgerStore::EchoPath(ledger.Runs()[0]->Id)));
}

TEST_F(DirectorStagesTest, ARunThatCouldNotBeSavedSaysSoAndIsNoBestRun) {
    Step(30);
    // The folder goes bad mid-run: nothing can be written to it any more.
    std::ofstream(Root / "plain") << "a file, not a folder";
    // A folder cannot be made beneath a plain file, so each write fails from here on. The switch
    // comes after the first steps, so the run itself starts with a working folder.
    StoreFolder::Use(Root / "plain" / "data");
    FellThePlayer();
    Said.Heard.clear();
    RunUntilTitle(10);
    ASSERT_GE(TitleLoadedAt, 0) << "the run still ends at the title";
    ASSERT_FALSE(Heard.empty());
    EXPECT_TRUE(Heard[0].Text.starts_with("The Weave slips")) << Heard[0].Text;
    EXPECT_EQ(Heard[0].Text.find("Your best run"), std::string::npos) << Heard[0].Text;
    EXPECT_TRUE(Heard[0].Text.ends_with("\n<size=46%>This run could not be saved</size>")) << Heard[0].Text;
}

TEST_F(DirectorStagesTest, AFallInTheScoredStageShowsTheScore) {
    // Has to be set before the first step, which is when the run start is read.
    RunStart::At(5, false);
    Step(30);
    const double start = FellThePlayer();
    // Taken before the title load removes the session. The tick stands still after the fall, so
    // this is the same score the callout shows.
    const Core::RunScore score = Director.Session()->Score(Director.Tick());
    Said.Heard.clear();
    RunUntilTitle(10);
    // The score stays up two seconds longer than the plain ending: 5.4 s in place of 3.4 s.
    EXPECT_NEAR(TitleLoadedAt - start, 0.45 + 5.4, 2.0 / 60);
    ASSERT_FALSE(Heard.empty());
    // Waves are counted from zero and shown from one, and whole seconds are cut, not rounded: 2
    // waves and 2999 ms read as "wave 3" and "2 s".
    const std::string expected = "<size=60%>The Weave slips</size>\nScore " + std::to_string(score.Damage) +
                                 "\n<size=46%>wave " + std::to_string(score.Waves + 1) + " \u00b7 " +
                                 std::to_string(score.SurvivedMs / 1000) + " s</size>";
    EXPECT_TRUE(Heard[0].Text.starts_with(expected)) << Heard[0].Text;
    EXPECT_EQ(Heard[0].Hold, 5);
}

TEST_F(DirectorStagesTest, ALessonsFallRecordsNothing) {
    RunStart::BeginTutorial(0, false);
    Step();
    // The lesson's session is replaced by one with a boss encounter, so that the player can be
    // felled while the tutorial setting is still in force.
    Core::BoardSession session = Core::BoardSession::Start(7);
    session.BeginEncounter(Core::BossScript::Stage(1), Director.Tick());
    Director.Adopt(std::move(session));
    FellThePlayer();
    RunUntilTitle(10);
    EXPECT_TRUE(RunLedgerStore::Load().Runs().empty());
}

TEST_F(DirectorStagesTest, TheNextBossRisesAtTheTickTheLastOneFell) {
    Step(30);
    // The reference stays good through the stage change, because the director moves this same
    // session on to stage 2.
    Core::BoardSession& session = *Director.Session();
    session.Totals.Momentum = 30;
    // Felled by hand: the finisher only finishes a boss low enough.
    while (!session.Encounter()->BossDown() && session.Totals.Momentum >= 12) {
        Director.UsePool(Core::StoneType::Attack);
        // Refilled after each use so the loop never runs dry before the boss is down.
        session.Totals.Momentum = 30;
        if (Director.StageOver()) break;
    }
    ASSERT_TRUE(Director.StageOver());
    const std::int32_t fell = Director.Tick();
    Director.SetPaused(true);
    EXPECT_FALSE(Director.Paused()) << "no pause once the stage is over";
    // Escape is pressed after every frame of the change, so a pause let through at any point would
    // show in the checks below.
    for (int i = 0; i < 600 && !Director.Ready(); ++i) {
        Step();
        World.GetInput().Escape();
    }
    ASSERT_EQ(session.Stage(), 2);
    EXPECT_FALSE(Director.Paused()) << "escape during the stage change is ignored";
    // The new stage is logged at the tick of the fall, so the seconds spent on the change cost no
    // board time.
    EXPECT_EQ(Commands().back(), "s " + std::to_string(fell) + " 2");
    EXPECT_TRUE(std::any_of(Said.Heard.begin(), Said.Heard.end(), [](const SpyCallout::Said& said) {
        return said.Text.starts_with("The Drainer rises") && said.Hold == 1.6f &&
               said.Colour == GameDirector::Parchment;
    }));
    EXPECT_EQ(Cues.Count("BossSpawn"), 1);
    EXPECT_FALSE(Drag.Locked);
}

TEST_F(DirectorStagesTest, TheEntranceWithoutABackdropLiftsTheCoverThenNamesTheBoss) {
    Engine::CanvasGroup& cover = World.CreateObject("Cover").AddComponent<Engine::CanvasGroup>();
    Engine::CanvasGroup& hud = World.CreateObject("HudGroup").AddComponent<Engine::CanvasGroup>();
    Director.Fade = &cover;
    Director.HudGroup = &hud;
    // The second argument asks for the entrance; the first step must take the flag, or the next
    // run would play it again.
    RunStart::At(1, true);
    Step();
    EXPECT_TRUE(Director.Entering());
    EXPECT_FALSE(RunStart::Entrance) << "the flag is taken";
    EXPECT_TRUE(Drag.Locked);
    const std::int32_t tick = Director.Tick();
    int frames = 0;
    // Counts the frames for the duration checks; the limit of 600 keeps a stuck entrance from
    // hanging the test.
    for (; frames < 600 && Director.Entering(); ++frames) Step();
    EXPECT_FALSE(Director.Entering());
    EXPECT_EQ(Director.Tick(), tick) << "the clock stands through the entrance";
    // The board arrives, then the cover lifts over 0.7 s.
    EXPECT_GE(frames / 60.0, View.ArriveDuration + Director.FadeInSeconds);
    EXPECT_LT(frames / 60.0, 3);
    // A clear cover that still blocked raycasts would swallow touches meant for the board, so both
    // are checked.
    EXPECT_EQ(cover.Alpha, 0);
    EXPECT_FALSE(cover.BlocksRaycasts);
    EXPECT_EQ(hud.Alpha, 1);
    EXPECT_EQ(Said.Texts().back(), "The Reader rises");
    EXPECT_FALSE(Drag.Locked);
}

TEST_F(DirectorStagesTest, NoEntranceInALessonOrWithoutBosses) {
    // With fights off there is no boss to present, yet the request must still be cleared so that
    // it does not carry over to a later run.
    Director.FightBoss = false;
    RunStart::At(1, true);
    Step();
    EXPECT_FALSE(Director.Entering());
    EXPECT_FALSE(RunStart::Entrance);
}

}  // namespace
}  // namespace Ombrel::Game::Testing
