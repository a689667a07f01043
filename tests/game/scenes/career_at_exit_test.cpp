// The whole game, headless, played by its bot and left mid-run in each way a player or the system
// can end it: the career on disk holds every weave and pool use played so far, and the run that was
// still in play is not recorded as a finished one.

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "core/command_log.h"
#include "core/progression/career.h"
#include "engine/app/application.h"
#include "engine/runtime/world.h"
#include "engine/ui/button.h"
#include "game/flow/game_director.h"
#include "game/flow/run_start.h"
#include "game/scenes/board_scene.h"
#include "game/scenes/game_setup.h"
#include "game/screens/pause_screen.h"
#include "game/storage/store_folder.h"
#include "tests/engine/storage/temp_folder.h"
#include "tests/game/scenes/shot_run.h"

namespace Ombrel::Game {
namespace {

using Engine::Testing::ReadWholeFile;

// What the run has played so far, as the session and its log tell it.
struct Played {
    int Weaves = 0;
    int PoolUses = 0;
};

void Push(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    SDL_PushEvent(&event);
}

// Kept across scene loads: follows the director's session and, from its frame on, ends the run one
// way as soon as the session has played a weave that the career on disk does not hold yet; keeps
// what the run had played at that moment and, when the game goes on after it, the career as it then
// stands on disk.
class ExitProbe : public Engine::Component {
  public:
    int At = 0;
    std::function<void(GameDirector&, Engine::Application&)> Leave;
    bool ReadsAfter = false;  // the game goes on after the moment: the career is read the next frame
    std::filesystem::path Data;

    Played AtExit;
    std::optional<Core::Career> OnDisk;

  protected:
    void LateUpdate() override {
        ++_frames;
        if (_left) {
            if (ReadsAfter && !OnDisk) {
                OnDisk = Core::Career::Parse(ReadWholeFile(Data / "career.txt"));
                Engine::Application::Current()->Quit();
            }
            return;
        }
        GameDirector* director = Director();
        if (!director || !director->Session()) return;
        const Core::BoardSession& session = *director->Session();
        // The weave count starts again with each stage.
        if (session.Stage() != _stage) {
            _earlier += _weaves;
            _stage = session.Stage();
        }
        _weaves = session.WeaveCount();
        if (_frames < At) return;
        const int played = _earlier + _weaves;
        if (played <= Core::Career::Parse(ReadWholeFile(Data / "career.txt")).Of(Core::Stat::Weaves)) return;
        AtExit.Weaves = played;
        for (const Core::Command& command : session.Log().Commands())
            if (command.Kind == Core::CommandKind::Pool || command.Kind == Core::CommandKind::Charge)
                ++AtExit.PoolUses;
        _left = true;
        Leave(*director, *Engine::Application::Current());
    }

  private:
    GameDirector* Director() const {
        Engine::GameObject* object = GetWorld().FindObject(BoardScene::Director);
        return object ? object->GetComponent<GameDirector>() : nullptr;
    }

    int _frames = 0;
    bool _left = false;
    int _stage = 0;
    int _earlier = 0;
    int _weaves = 0;
};

struct ExitCase {
    const char* Name;
    std::function<void(GameDirector&, Engine::Application&)> Leave;
    bool ReadsAfter;

    friend void PrintTo(const ExitCase& exit, std::ostream* out) { *out << exit.Name; }
};

class CareerAtExit : public ::testing::TestWithParam<ExitCase> {
  protected:
    Testing::FirstLaunch _data;
};

TEST_P(CareerAtExit, KeepsEveryWeaveAndPoolUseAndFinishesNoRun) {
    const ExitCase& exit = GetParam();
    Engine::LaunchOptions options;
    options.Headless = true;
    options.FrameMs = 1000.0 / 64;
    options.Frames = 20000;
    options.DataPath = _data.Path();
    options.Settings = {{"bot", "1"}, {"seed", "20240101"}, {"stage", "1"}};
    Engine::Application::Config config;
    config.Options = GameSetup::Options();
    Engine::Application app(std::move(config), options);
    Engine::World& world = app.GetWorld();
    world.GetTime().SetUtcClock([] { return std::int64_t{639000000000000000}; });
    const std::string first = GameSetup::Install(app);
    ExitProbe* probe = nullptr;
    world.AddStartHook([&] {
        Engine::GameObject& object = world.CreateObject("Probe");
        world.KeepAcrossLoads(object);
        probe = &object.AddComponent<ExitProbe>();
        // Long enough for several weaves and a pool use or two, well before the run could end.
        probe->At = 1200;
        probe->Leave = exit.Leave;
        probe->ReadsAfter = exit.ReadsAfter;
        probe->Data = _data.Path();
    });
    ASSERT_EQ(app.Run(first), 0);
    StoreFolder::Forget();
    ASSERT_NE(probe, nullptr);
    const Core::Career onDisk =
        probe->OnDisk ? *probe->OnDisk : Core::Career::Parse(ReadWholeFile(_data.Path() / "career.txt"));

    ASSERT_GE(probe->AtExit.Weaves, 3) << "the bot played";
    EXPECT_EQ(onDisk.Of(Core::Stat::Weaves), probe->AtExit.Weaves);
    const int poolUses = onDisk.Of(Core::Stat::Finishers) + onDisk.Of(Core::Stat::ManaStorms) +
                         onDisk.Of(Core::Stat::Restores) + onDisk.Of(Core::Stat::Braces) +
                         onDisk.Of(Core::Stat::Reweaves);
    EXPECT_EQ(poolUses, probe->AtExit.PoolUses);
    EXPECT_EQ(onDisk.Of(Core::Stat::BestScore), 0) << "the run was not finished";
    EXPECT_FALSE(std::filesystem::exists(_data.Path() / "runs.txt")) << "no run is recorded";
}

INSTANTIATE_TEST_SUITE_P(
    EachWayOut, CareerAtExit,
    ::testing::Values(
        // The pause screen's MENU, answered yes, which loads the title.
        ExitCase{.Name = "Menu",
                 .Leave =
                     [](GameDirector& director, Engine::Application&) {
                         director.SetPaused(true);
                         director.Pause->MenuButton->OnClick.Raise();
                         director.Pause->Confirm->YesButton->OnClick.Raise();
                     },
                 .ReadsAfter = true},
        // Quitting (the window closed, the last frame reached).
        ExitCase{.Name = "Quit",
                 .Leave = [](GameDirector&, Engine::Application& app) { app.Quit(); },
                 .ReadsAfter = false},
        ExitCase{.Name = "Closed",
                 .Leave = [](GameDirector&, Engine::Application&) { Push(SDL_QUIT); },
                 .ReadsAfter = false},
        // Sent to the background, where a phone may end the app without a word.
        ExitCase{.Name = "Background",
                 .Leave = [](GameDirector&, Engine::Application&) { Push(SDL_APP_WILLENTERBACKGROUND); },
                 .ReadsAfter = true},
        // Terminated by the system.
        ExitCase{.Name = "Terminated",
                 .Leave = [](GameDirector&, Engine::Application&) { Push(SDL_APP_TERMINATING); },
                 .ReadsAfter = false}),
    [](const ::testing::TestParamInfo<ExitCase>& instance) { return std::string(instance.param.Name); });

}  // namespace
}  // namespace Ombrel::Game
