// The lessons taught on the real board scene: a scripted player plays each step's move or pool use
// through the director, headless, with the chain on, and the runner hands over from lesson to lesson.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/pool_actions.h"
#include "core/progression/lessons.h"
#include "engine/app/application.h"
#include "engine/runtime/world.h"
#include "game/board/board_view.h"
#include "game/flow/game_director.h"
#include "game/flow/run_start.h"
#include "game/flow/tutorial_runner.h"
#include "game/scenes/board_scene.h"
#include "game/scenes/game_setup.h"
#include "game/storage/store_folder.h"
#include "tests/engine/storage/temp_folder.h"

namespace Ombrel::Game {
namespace {

using Engine::Testing::ReadWholeFile;

// Whether the board view shows exactly the session's stones.
bool ViewShows(const BoardView& view, const Core::Board& board) {
    for (Core::Coord c : board.AllCoords()) {
        const Core::Cell& cell = board[c];
        const StoneView* stone = view.At(c);
        if (cell.HasStone() != (stone != nullptr)) return false;
        if (stone && (stone->Type() != cell.Type || stone->Tier() != cell.Tier)) return false;
    }
    return true;
}

// Kept across scene loads: plays the runner's current step like a player who does as told, and
// lets a test look at each frame.
class LessonPlayer : public Engine::Component {
  public:
    // Board scenes opened, the first one included.
    int BoardLoads = 0;
    std::function<void(GameDirector&, TutorialRunner&)> Watch;
    // Instead of the scripted move of this step (lesson, index), end the weave once.
    int FailLesson = -1, FailStep = -1;
    // Make no move in this step (lesson, index) until the runner has sent it back once.
    int WaitLesson = -1, WaitStep = -1;

  protected:
    void LateUpdate() override {
        GameDirector* director = Find<GameDirector>(BoardScene::Director);
        TutorialRunner* runner = Find<TutorialRunner>("Tutorial");
        // A board scene loaded over a board scene keeps the name: a new director tells it.
        if (director && !_director) ++BoardLoads;
        _director = director;
        if (!director || !runner) return;
        if (Watch) Watch(*director, *runner);
        if (!runner->Running() || runner->Between() || !director->Ready() || !director->Session()) return;
        const Core::LessonStep* step = runner->Progress()->Step();
        if (!step) return;
        if (RunStart::Lesson == WaitLesson && runner->Progress()->Index() == WaitStep) {
            if (runner->Repeats() == 0) return;
            WaitLesson = -1;
        }
        if (RunStart::Lesson == FailLesson && runner->Progress()->Index() == FailStep) {
            FailLesson = -1;
            director->ResolveNow();
        } else if (step->HasMove()) {
            director->RequestMove(*step->From, *step->To, 0);
        } else if (step->Goal == Core::GoalKind::PoolUsed) {
            for (Core::StoneType type : Core::StoneTypes::All)
                if (Core::PoolActions::For(type) == step->Action) director->UsePool(type, false);
        }
    }

  private:
    template <class T>
    T* Find(const char* name) const {
        Engine::GameObject* object = GetWorld().FindObject(name);
        return object ? object->GetComponent<T>() : nullptr;
    }
    Engine::Ref<GameDirector> _director;
};

class LessonChain : public ::testing::Test {
  protected:
    void SetUp() override { RunStart::ResetForPlay(); }
    void TearDown() override {
        StoreFolder::Forget();
        RunStart::ResetForPlay();
    }

    // Runs the board scene headless from the first lesson with the chain on.
    int Run(const std::function<void(Engine::Application&, LessonPlayer&)>& setUp) {
        Engine::LaunchOptions options;
        options.Headless = true;
        options.FrameMs = 1000.0 / 64;
        options.Frames = 40000;
        options.DataPath = _data.Path();
        Engine::Application::Config config;
        config.Options = GameSetup::Options();
        Engine::Application app(std::move(config), options);
        Engine::World& world = app.GetWorld();
        GameSetup::Install(app);
        world.AddStartHook([&] {
            RunStart::BeginTutorial(0, true);
            Engine::GameObject& object = world.CreateObject("Player");
            world.KeepAcrossLoads(object);
            setUp(app, object.AddComponent<LessonPlayer>());
        });
        return app.Run("Board");
    }

    Engine::Testing::TempFolder _data;
};

TEST_F(LessonChain, AllFifteenStepsPlayedThroughThenARunFromStageOneWithItsEntrance) {
    int steps = 0, lastLesson = -1, lastStep = -1;
    bool seenAfterFirst = false, runEntered = false;
    int runStage = 0, lessonsAtRun = 0, loads = 0;
    const int code = Run([&](Engine::Application& app, LessonPlayer& p) {
        p.Watch = [&](GameDirector& director, TutorialRunner& runner) {
            if (runner.Running() && !runner.Between() && runner.Progress()->Step() &&
                (RunStart::Lesson != lastLesson || runner.Progress()->Index() != lastStep)) {
                lastLesson = RunStart::Lesson;
                lastStep = runner.Progress()->Index();
                ++steps;
            }
            loads = p.BoardLoads - 1;
            if (loads == 1 && !seenAfterFirst)
                seenAfterFirst =
                    ReadWholeFile(_data.Path() / "preferences.txt").find("ombrel.tutorial.seen 1") !=
                    std::string::npos;
            if (loads == 4 && director.Session()) {
                // The run the chain ends in: stage 1, its boss, its entrance playing.
                lessonsAtRun = RunStart::InTutorial() ? 1 : 0;
                runStage = director.Session()->Stage();
                runEntered = director.Entering() && director.Session()->Encounter() != nullptr;
                app.Quit();
            }
        };
    });
    ASSERT_EQ(code, 0);
    EXPECT_EQ(steps, 15) << "every step of the four lessons was begun once";
    EXPECT_EQ(loads, 4) << "three lessons after the first, then the run";
    EXPECT_TRUE(seenAfterFirst) << "the preference was on disk as soon as the first lesson ended";
    EXPECT_EQ(lessonsAtRun, 0);
    EXPECT_EQ(runStage, 1);
    EXPECT_TRUE(runEntered);
    EXPECT_FALSE(std::filesystem::exists(_data.Path() / "runs.txt")) << "lessons leave no ledger line";
    EXPECT_TRUE(!std::filesystem::exists(_data.Path() / "echoes") ||
                std::filesystem::is_empty(_data.Path() / "echoes"));
}

TEST_F(LessonChain, AMissedStepSaysOnceMoreAndReplaysOntoTheShownBoard) {
    bool said = false, checked = false, shownMatches = false, swapped = false;
    const int code = Run([&](Engine::Application& app, LessonPlayer& p) {
        // The second step of the first lesson asks to extend the open weave: ending it misses the step.
        p.FailLesson = 0;
        p.FailStep = 1;
        p.Watch = [&](GameDirector& director, TutorialRunner& runner) {
            if (runner.Repeating() && runner.Panel && runner.Panel->Caption &&
                runner.Panel->Caption->Text == "The moment passed. Once more.")
                said = true;
            if (said && !checked && runner.Repeats() == 1 && !runner.Between() && director.Ready() &&
                runner.Progress()->Index() == 1) {
                checked = true;
                shownMatches = ViewShows(*director.Board, director.Session()->Board());
                // The first step's scripted swap was replayed onto the board the views show.
                const Core::LessonStep& first = runner.Progress()->Lesson().Steps[0];
                swapped = director.Session()->Weave().IsWeaving() && director.Board->At(*first.To) != nullptr;
                app.Quit();
            }
        };
    });
    ASSERT_EQ(code, 0);
    EXPECT_TRUE(said);
    ASSERT_TRUE(checked) << "the runner came back to the missed step";
    EXPECT_TRUE(shownMatches) << "after the replay the view shows the session's board";
    EXPECT_TRUE(swapped);
}

// Left alone in the corruption step of the threats lesson, the rot spreads and wears the player down
// to nothing. The fall fails the step like a missed goal: the board comes back at full health, the step
// is played, and the chain goes on to the next lesson instead of the title.
TEST_F(LessonChain, AFallInALessonRepeatsTheStepAndTheChainGoesOn) {
    bool fell = false, said = false, fullAgain = false, nextLesson = false, stageEnded = false;
    const int code = Run([&](Engine::Application& app, LessonPlayer& p) {
        p.WaitLesson = 1;
        p.WaitStep = 4;
        p.Watch = [&](GameDirector& director, TutorialRunner& runner) {
            const Core::Encounter* encounter = director.Session() ? director.Session()->Encounter() : nullptr;
            if (RunStart::Lesson == 1 && encounter && encounter->PlayerDown()) fell = true;
            if (director.Ending()) stageEnded = true;
            if (fell && runner.Repeating() && runner.Panel->Caption->Text == "The moment passed. Once more.")
                said = true;
            if (said && encounter && !runner.Between() && runner.Progress()->Index() == 4)
                fullAgain = fullAgain || encounter->PlayerHp() == encounter->PlayerMaxHp();
            if (RunStart::Lesson == 2 && runner.Running()) {
                nextLesson = true;
                app.Quit();
            }
        };
    });
    ASSERT_EQ(code, 0);
    EXPECT_TRUE(fell) << "the rot wore the player down";
    EXPECT_TRUE(said);
    EXPECT_TRUE(fullAgain) << "the step came back with the player at full health";
    EXPECT_FALSE(stageEnded) << "the fall never ended the stage";
    EXPECT_TRUE(nextLesson) << "the chain went on to the pools lesson";
}

TEST_F(LessonChain, SkippingInTheMiddleOfTheChainGoesBackToTheTitleAndSetsThePreference) {
    bool skipped = false;
    const int code = Run([&](Engine::Application& app, LessonPlayer& p) {
        p.Watch = [&](GameDirector&, TutorialRunner& runner) {
            if (!skipped && RunStart::Lesson == 1 && runner.Running() && !runner.Between()) {
                skipped = true;
                ASSERT_TRUE(runner.Panel && runner.Panel->SkipButton);
                runner.Panel->SkipButton->OnClick.Raise();
            }
        };
        (void)app;
    });
    ASSERT_EQ(code, 0);
    EXPECT_TRUE(skipped);
    EXPECT_FALSE(RunStart::InTutorial());
    EXPECT_NE(ReadWholeFile(_data.Path() / "preferences.txt").find("ombrel.tutorial.seen 1"),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(_data.Path() / "runs.txt"));
}

TEST_F(LessonChain, ALessonLeftUnfinishedForTheTitleEndsTheLessonAndLeavesThePreferenceUnset) {
    bool left = false;
    const int code = Run([&](Engine::Application&, LessonPlayer& p) {
        // The board left for the title in the middle of a lesson.
        p.Watch = [&](GameDirector& director, TutorialRunner& runner) {
            if (!left && runner.Running() && !runner.Between()) {
                left = true;
                director.GetWorld().LoadScene("Title");
            }
        };
    });
    ASSERT_EQ(code, 0);
    EXPECT_TRUE(left);
    EXPECT_FALSE(RunStart::InTutorial()) << "no lesson is left behind in the hand-off";
    EXPECT_EQ(ReadWholeFile(_data.Path() / "preferences.txt").find("ombrel.tutorial.seen"), std::string::npos)
        << "neither completed nor skipped: a new player is offered the lessons again";
}

}  // namespace
}  // namespace Ombrel::Game
