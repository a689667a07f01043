// The director's core: run set-up and seeds, the board clock, pause, the idle hint and the
// stuck-lock guard, over a real session, board view and drag input.
#include <gtest/gtest.h>

#include <algorithm>

#include "director_fixture.h"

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
        {"0", true, 0},
        {"18446744073709551615", true, 18446744073709551615ull},
        {"18446744073709551616", false, 0},
        {"-1", false, 0},
        {"+5", false, 0},
        {" 5", false, 0},
        {"5 ", false, 0},
        {"12a", false, 0},
        {"", false, 0},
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
