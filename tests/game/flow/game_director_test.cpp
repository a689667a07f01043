// The director's core: run set-up and seeds, the board clock, pause, the idle hint and the
// stuck-lock guard, over a real session, board view and drag input.
#include <gtest/gtest.h>

#include <algorithm>

#include "director_fixture.h"
#include "engine/ui/label.h"
#include "game/board/hint_glimmer.h"
#include "tests/core/fixtures.h"
#include "tests/engine/log/log_capture.h"

namespace Ombrel::Game::Testing {
namespace {

using Core::Coord;

TEST_F(DirectorTest, StartsARunAtTickZeroWithTheFirstBoss) {
    Step();
    ASSERT_NE(Director.Session(), nullptr);
    EXPECT_EQ(Director.Session()->Stage(), 1);
    ASSERT_NE(Director.Session()->Encounter(), nullptr);
    EXPECT_EQ(Director.Session()->Log().Seed(), 12345u);
    EXPECT_EQ(Director.StartStage(), 1);
    EXPECT_EQ(View.Width(), Director.Session()->Board().Width());
    EXPECT_TRUE(Director.Ready());
}

TEST_F(DirectorTest, StartingStageIsSteppedThroughAtTickZero) {
    RunStart::At(3, false);
    Step();
    EXPECT_EQ(Director.Session()->Stage(), 3);
    EXPECT_EQ(Director.StartStage(), 3);
    std::vector<std::string> stages;
    for (const std::string& line : Commands())
        if (line.starts_with("s ")) stages.push_back(line);
    EXPECT_EQ(stages, (std::vector<std::string>{"s 0 2", "s 0 3"}));
}

TEST_F(DirectorTest, WithoutBossFightsNoEncounterBegins) {
    Director.FightBoss = false;
    Step();
    EXPECT_EQ(Director.Session()->Encounter(), nullptr);
}

struct SeedCase {
    std::string Text;
    bool Fixed;
    std::uint64_t Seed;
};

TEST_F(DirectorTest, FixedSeedIsReadOnlyAsAnUnsigned64BitDecimal) {
    const std::vector<SeedCase> cases = {
        {.Text = "0", .Fixed = true, .Seed = 0},
        {.Text = "18446744073709551615", .Fixed = true, .Seed = 18446744073709551615ull},
        {.Text = "18446744073709551616", .Fixed = false, .Seed = 0},
        {.Text = "-1", .Fixed = false, .Seed = 0},
        {.Text = "+5", .Fixed = false, .Seed = 0},
        {.Text = " 5", .Fixed = false, .Seed = 0},
        {.Text = "5 ", .Fixed = false, .Seed = 0},
        {.Text = "12a", .Fixed = false, .Seed = 0},
        {.Text = "", .Fixed = false, .Seed = 0},
    };
    Step();
    for (const SeedCase& c : cases) {
        Director.FixedSeed = c.Text;
        Director.NewRun();
        const std::uint64_t expected = c.Fixed ? c.Seed : static_cast<std::uint64_t>(Clock);
        EXPECT_EQ(Director.Session()->Log().Seed(), expected) << '"' << c.Text << '"';
    }
}

TEST_F(DirectorTest, SameFixedSeedDealsTheSameBoard) {
    Step();
    const std::string first = Core::BoardText::Format(Director.Session()->Board());
    Director.NewRun();
    EXPECT_EQ(Core::BoardText::Format(Director.Session()->Board()), first);
    Director.FixedSeed = "999";
    Director.NewRun();
    EXPECT_NE(Core::BoardText::Format(Director.Session()->Board()), first);
}

TEST_F(DirectorTest, ClockRunsOnScaledFrameTimeAndStopsWhenPaused) {
    Step();  // start
    const std::int32_t start = Director.Tick();
    Step(60);
    EXPECT_NEAR(Director.Tick() - start, 1000, 1);
    Director.SetPaused(true);
    const std::int32_t paused = Director.Tick();
    Step(30);
    EXPECT_EQ(Director.Tick(), paused);
    EXPECT_TRUE(Drag.Locked);
    EXPECT_FALSE(Director.Ready());
    Director.Resume();
    EXPECT_FALSE(Drag.Locked);
    World.GetTime().SetTimeScale(0.5);
    Step(60);
    EXPECT_NEAR(Director.Tick() - paused, 500, 1);
}

TEST_F(DirectorTest, EscapeTogglesPause) {
    Step();
    World.GetInput().Escape();
    Step();
    EXPECT_TRUE(Director.Paused());
    World.GetInput().Escape();
    Step();
    EXPECT_FALSE(Director.Paused());
}

TEST_F(DirectorTest, ClockKeepsWholeMillisecondsAfterManyHours) {
    Director.FightBoss = false;
    Step();
    // Ten hours of frames in long steps: a float accumulator would have lost whole milliseconds.
    for (int i = 0; i < 36000; ++i) {
        World.GetTime().SetCaptureStep(1.0);
        World.Step(1.0);
    }
    World.GetTime().SetCaptureStep(Frame);
    const std::int32_t before = Director.Tick();
    Step(3);
    EXPECT_EQ(Director.Tick() - before, 50);
}

}  // namespace
}  // namespace Ombrel::Game::Testing

namespace Ombrel::Game::Testing {
namespace {

using Core::Coord;

// The core's views over the known board, with the parts of the HUD each case needs.
class DirectorCoreTest : public DirectorTest {
  protected:
    DirectorCoreTest() {
        Director.Hud = Rig.Hud;
        Director.Motes = Rig.Motes;
        Director.Boss = &Bar;
        Rig.Hud->TimerText = &Timer;
        Step();
    }
    void PlayKnown() {
        Director.Adopt(Core::BoardSession::StartWith(Core::BoardText::Parse(Core::Testing::Known), 7));
    }

    DirectorHudRig Rig{World};
    BossBar& Bar = World.CreateObject("BossBar").AddComponent<BossBar>();
    Engine::Label& Timer = World.CreateObject("Timer").AddComponent<Engine::Label>();
    HintGlimmer& Glimmer = BoardObject.AddComponent<HintGlimmer>();
};

TEST_F(DirectorCoreTest, TheHudShowsTheWeavesTimeLeftAndZeroWithoutAWeave) {
    PlayKnown();
    Step();
    EXPECT_EQ(Timer.Text, BoardHud::Seconds(0));
    Director.RequestMove({3, 0}, {2, 0}, 0);
    Settle();
    Step();
    const Core::WeaveState& weave = Director.Session()->Weave();
    ASSERT_TRUE(weave.IsWeaving());
    EXPECT_EQ(Timer.Text, BoardHud::Seconds(weave.DeadlineTick - Director.Tick()));
}

TEST_F(DirectorCoreTest, AnIdlePlayerIsHintedAfterThreeSecondsThenEveryTwoPointTwo) {
    PlayKnown();
    std::vector<int> shownAt, hiddenAt;
    bool showing = false;
    for (int frame = 1; frame <= 600; ++frame) {
        Step();
        if (Glimmer.IsShowing != showing) (Glimmer.IsShowing ? shownAt : hiddenAt).push_back(frame);
        showing = Glimmer.IsShowing;
    }
    ASSERT_GE(shownAt.size(), 2u);
    ASSERT_GE(hiddenAt.size(), 1u);
    EXPECT_NEAR(shownAt[0] / 60.0, 3, 2.0 / 60);
    EXPECT_NEAR((hiddenAt[0] - shownAt[0]) / 60.0, 1.7, 2.0 / 60);
    EXPECT_NEAR((shownAt[1] - hiddenAt[0]) / 60.0, 2.2, 2.0 / 60);
    // A finger on the board hides it and starts the 3 s again.
    World.GetInput().PointerDown({-1000, -1000});
    Step();
    EXPECT_FALSE(Glimmer.IsShowing);
    World.GetInput().PointerUp({-1000, -1000});
    int frames = 0;
    for (; frames < 400 && !Glimmer.IsShowing; ++frames) Step();
    EXPECT_NEAR(frames / 60.0, 3, 3.0 / 60);
}

TEST_F(DirectorCoreTest, NoHintInALesson) {
    RunStart::BeginTutorial(0, false);
    PlayKnown();
    Step(300);
    EXPECT_EQ(Glimmer.TimesShown, 0);
}

// The guard used to stop the routines and clear the flags but leave the boss bar held by the
// stopped playback, so the bar stayed frozen for the rest of the scene.
TEST_F(DirectorCoreTest, TheStuckLockGuardLetsTheBoardAndTheBossBarGo) {
    Core::BoardSession session =
        Core::BoardSession::StartWith(Core::BoardText::Parse(Core::Testing::Known), 7);
    session.BeginEncounter(Core::BossScript::Stage(1), 0);
    Director.Adopt(std::move(session));
    Director.RequestMove({3, 0}, {2, 0}, 0);
    Settle();
    // Short enough to test, set after the move so its swap plays out.
    Director.LockTimeout = 0.1f;
    Engine::Testing::LogCapture log;
    Director.ResolveNow();
    ASSERT_TRUE(Director.Resolving());
    ASSERT_TRUE(Bar.Holding());
    // Game time stands still: nothing on the board moves any more.
    World.GetTime().SetTimeScale(0);
    Step(7);
    World.GetTime().SetTimeScale(1);
    EXPECT_FALSE(Director.Resolving());
    EXPECT_FALSE(Drag.Locked);
    EXPECT_FALSE(Bar.Holding());
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().back().Text,
              "[Ombrel] The board stayed locked for 0s with nothing moving and was let go: the board view's "
              "playback after step 0 of " +
                  std::to_string(Director.LastResolution()->Steps.size()) + " stalled.");
    EXPECT_EQ(log.Lines().back().Priority, SDL_LOG_PRIORITY_ERROR);
    // The board plays on.
    Step();
    EXPECT_TRUE(Director.Ready());
}

// Debts belong to the board they were made on: a stale one would take the next board's motes and
// lift an unrelated mark.
TEST_F(DirectorCoreTest, AdoptingASessionClearsTheLedgersDebts) {
    PlayKnown();
    Core::ResolutionStep step;
    Core::AnswerEvent answer;
    answer.At = {5, 5};
    answer.How = Core::AnswerHow::Remote;
    answer.RequiredStones = 3;
    step.Answers = {answer};
    View.Dissolved.Raise(step, Coord{0, 0}, Core::StoneType::Attack, Engine::Vector3{});
    ASSERT_EQ(Director.Ledger()->Debts().size(), 1u);
    PlayKnown();
    EXPECT_TRUE(Director.Ledger()->Debts().empty());
}

}  // namespace
}  // namespace Ombrel::Game::Testing
