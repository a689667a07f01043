/*
 * Checks the static hand-off that carries a run's stage, its entrance flag and an optional lesson
 * or lesson chain. The tests set it through At and BeginTutorial and read the fields back, then
 * cover the reset at play start and the stored mark for a seen tutorial. The fields are static and
 * outlive a test, so the fixture resets them on both sides. The stored mark is reached without a
 * world argument, so it follows whichever World is alive at the time.
 */
#include "game/flow/run_start.h"

#include <gtest/gtest.h>

#include "core/progression/lessons.h"
#include "engine/runtime/world.h"
#include "engine/storage/preferences.h"
#include "tests/engine/storage/temp_folder.h"

namespace Ombrel::Game {
namespace {

class RunStartTest : public ::testing::Test {
  protected:
    void SetUp() override { RunStart::ResetForPlay(); }
    void TearDown() override { RunStart::ResetForPlay(); }
};

TEST_F(RunStartTest, AtClampsTheStageAndEndsAnyLesson) {
    struct Case {
        int Stage;
        bool Entrance;
        int WantStage;
    };
    // Stages run from 1 to 5: 0 and -4 rise to 1, 9 drops to 5, and 3 passes unchanged.
    for (const Case c : {Case{.Stage = 0, .Entrance = true, .WantStage = 1},
                         Case{.Stage = 9, .Entrance = false, .WantStage = 5},
                         Case{.Stage = 3, .Entrance = true, .WantStage = 3},
                         Case{.Stage = -4, .Entrance = false, .WantStage = 1}}) {
        // A lesson chain is set in each round, so the checks below show that At cleared it rather
        // than that it was empty to begin with.
        RunStart::BeginTutorial(2, true);
        RunStart::At(c.Stage, c.Entrance);
        EXPECT_EQ(RunStart::Stage, c.WantStage) << c.Stage;
        EXPECT_EQ(RunStart::Entrance, c.Entrance) << c.Stage;
        EXPECT_EQ(RunStart::Lesson, -1) << c.Stage;
        EXPECT_FALSE(RunStart::Chain) << c.Stage;
        EXPECT_FALSE(RunStart::InTutorial()) << c.Stage;
    }
}

TEST_F(RunStartTest, BeginTutorialClampsTheLessonAndKeepsTheRunsStage) {
    // The upper bound is taken from the lesson table, so the test holds when lessons are added.
    // With a single lesson, index 1 below would itself be clamped, hence the assertion.
    const int last = static_cast<int>(Core::Lessons::All().size()) - 1;
    ASSERT_GT(last, 0);
    struct Case {
        int Lesson;
        bool Chain;
        int Want;
    };
    // Stage 4 with an entrance differs from the reset state (1 and false), so finding both after
    // the loop shows that BeginTutorial leaves them alone.
    RunStart::At(4, true);
    for (const Case c :
         {Case{.Lesson = -1, .Chain = true, .Want = 0}, Case{.Lesson = 99, .Chain = false, .Want = last},
          Case{.Lesson = 1, .Chain = true, .Want = 1}}) {
        RunStart::BeginTutorial(c.Lesson, c.Chain);
        EXPECT_EQ(RunStart::Lesson, c.Want) << c.Lesson;
        EXPECT_EQ(RunStart::Chain, c.Chain) << c.Lesson;
        EXPECT_TRUE(RunStart::InTutorial()) << c.Lesson;
    }
    EXPECT_EQ(RunStart::Stage, 4);
    EXPECT_TRUE(RunStart::Entrance);

    RunStart::EndTutorial();
    EXPECT_EQ(RunStart::Lesson, -1);
    EXPECT_FALSE(RunStart::Chain);
    EXPECT_EQ(RunStart::Stage, 4);
}

TEST_F(RunStartTest, TheEntranceIsTakenOnce) {
    RunStart::At(2, true);
    // Reading the flag clears it, so a second reader gets false until At sets it again.
    EXPECT_TRUE(RunStart::TakeEntrance());
    EXPECT_FALSE(RunStart::TakeEntrance());
    RunStart::At(2, false);
    EXPECT_FALSE(RunStart::TakeEntrance());
}

TEST_F(RunStartTest, PlayStartingResetsTheHandOff) {
    Engine::World world;
    RunStart::Install(world);
    RunStart::At(5, true);
    RunStart::BeginTutorial(1, true);
    // Install has to come first, as it ties the reset to this world's hooks. Each field was given
    // a value other than its reset value beforehand.
    world.RunStartHooks();
    EXPECT_EQ(RunStart::Stage, 1);
    EXPECT_EQ(RunStart::Lesson, -1);
    EXPECT_FALSE(RunStart::Chain);
    EXPECT_FALSE(RunStart::Entrance);
}

TEST_F(RunStartTest, TutorialSeenIsStoredAndFlushedAtOnce) {
    Engine::Testing::TempFolder folder;
    {
        Engine::World world;
        world.UseDataFolder(folder.Path());
        EXPECT_FALSE(RunStart::TutorialSeen());
        RunStart::SetTutorialSeen(true);
        EXPECT_TRUE(RunStart::TutorialSeen());
        // On disk before the world ends: a crash now must not send the player through the lessons again.
        const Engine::Preferences onDisk(Engine::DataFolder(folder.Path()));
        EXPECT_EQ(onDisk.GetInt(RunStart::SeenKey), 1);

        RunStart::SetTutorialSeen(false);
        // The fallback of 7 tells a stored 0 from a missing key: clearing the mark writes 0 and
        // does not merely drop the entry.
        EXPECT_EQ(Engine::Preferences(Engine::DataFolder(folder.Path())).GetInt(RunStart::SeenKey, 7), 0);
        world.Prefs().SetInt(RunStart::SeenKey, 3);
        EXPECT_TRUE(RunStart::TutorialSeen()) << "any value but 0 counts as seen";
    }
    // No world: nothing to read from or write to, and no crash.
    EXPECT_FALSE(RunStart::TutorialSeen());
    RunStart::SetTutorialSeen(true);
}

}  // namespace
}  // namespace Ombrel::Game
