// The whole game, headless, played by its bot from the board back to the title: the application,
// the start-up wiring, both scenes and the stores, with a fixed frame step, a fixed UTC clock and a
// data folder of the test's own.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/command_log.h"
#include "core/progression/echo.h"
#include "core/progression/run_ledger.h"
#include "engine/app/application.h"
#include "engine/runtime/world.h"
#include "game/flow/game_director.h"
#include "game/flow/run_start.h"
#include "game/flow/title_screen.h"
#include "game/scenes/board_scene.h"
#include "game/scenes/game_setup.h"
#include "game/storage/career_store.h"
#include "game/storage/run_ledger_store.h"
#include "game/storage/store_folder.h"
#include "tests/engine/storage/temp_folder.h"

namespace Ombrel::Game {
namespace {

// Both plays of a test read this same clock, so what they derive from it comes out equal. CheckRun
// expects the ledger's Id to be at or above it.
constexpr std::int64_t FixedClock = 639000000000000000;
constexpr std::uint64_t Seed = 20240101;

using Engine::Testing::ReadWholeFile;

// Kept across scene loads: notes every scene the frames run in, and the director's session as the
// run ends (its log is final once the stage is over for good).
class RunProbe : public Engine::Component {
  public:
    std::vector<std::string> Scenes;
    std::string Log;
    std::uint64_t Fingerprint = 0;
    int Stage = 0;
    int BoardLoads = 0;

  protected:
    // While the stage is over this copies the session out again on each frame, so the last such
    // frame's values stand. The copies are plain strings and numbers that stay readable once the
    // director is gone.
    void LateUpdate() override {
        const std::string& scene = GetWorld().ActiveScene();
        // A scene is noted when its name changes, not once per frame: frames in Board, Board,
        // Title would give two entries and one board load. A Board loaded straight over a Board
        // would not show here.
        if (Scenes.empty() || Scenes.back() != scene) {
            Scenes.push_back(scene);
            if (scene == "Board") ++BoardLoads;
        }
        // The probe outlives scene loads, so it looks the director up by name on each frame and
        // keeps no pointer to it.
        Engine::GameObject* object = GetWorld().FindObject(BoardScene::Director);
        GameDirector* director = object ? object->GetComponent<GameDirector>() : nullptr;
        // Until the stage is over nothing is copied. A run that never gets there leaves an empty
        // log, fingerprint 0 and stage 0, which CheckRun then finds unequal to the echo.
        if (!director || !director->StageOver() || !director->Session()) return;
        const Core::BoardSession& session = *director->Session();
        Log = session.Log().Serialize();
        Fingerprint = Core::Echo::Fingerprint(session);
        Stage = session.Stage();
    }
};

// Holds copies of what the probe and the world know, because both go when the application ends
// with Play. Code starts at -1 so that an outcome never filled in is not taken for the 0 of a good
// run.
struct Outcome {
    int Code = -1;
    std::string FinalScene;
    std::vector<std::string> Scenes;
    int BoardLoads = 0;
    std::string Log;
    std::uint64_t Fingerprint = 0;
    int Stage = 0;
};

// One headless game from the board: stage 5 opened directly, or stage 1 with its entrance as the
// title would start it.
Outcome Play(const std::filesystem::path& data, int stage, bool entrance) {
    Engine::LaunchOptions options;
    options.Headless = true;
    // 15.625 ms, which a double holds exactly, so adding up frames brings in no rounding.
    options.FrameMs = 1000.0 / 64;
    // An upper bound for a run that never ends by itself: 2000000 frames of 15.625 ms are 31250 s
    // of game time, over eight and a half hours.
    options.Frames = 2000000;
    options.DataPath = data;
    options.Settings = {{"bot", "1"}, {"seed", std::to_string(Seed)}};
    // With an entrance the stage is handed over through RunStart in a start hook instead, so the
    // setting is left out.
    if (!entrance) options.Settings["stage"] = std::to_string(stage);
    Engine::Application::Config config;
    config.Options = GameSetup::Options();
    Engine::Application app(std::move(config), options);
    Engine::World& world = app.GetWorld();
    world.GetTime().SetUtcClock([] { return FixedClock; });
    std::string first = GameSetup::Install(app);
    if (entrance) {
        world.AddStartHook([stage] { RunStart::At(stage, true); });
        // Replaces the scene that Install chose, so the run opens on the board without passing
        // through the title.
        first = "Board";
    }
    // Stays null until the start hook runs inside app.Run. The hook holds this local by reference,
    // which is sound because Run returns before Play does.
    RunProbe* probe = nullptr;
    world.AddStartHook([&] {
        Engine::GameObject& object = world.CreateObject("Probe");
        world.KeepAcrossLoads(object);
        probe = &object.AddComponent<RunProbe>();
    });
    Outcome outcome;
    outcome.Code = app.Run(first);
    outcome.FinalScene = world.ActiveScene();
    // The probe belongs to the application's world, so its fields must be copied before `app` is
    // destroyed on return.
    outcome.Scenes = probe->Scenes;
    outcome.BoardLoads = probe->BoardLoads;
    outcome.Log = probe->Log;
    outcome.Fingerprint = probe->Fingerprint;
    outcome.Stage = probe->Stage;
    // A test may play twice into different folders, so the store folder is dropped after each
    // play.
    StoreFolder::Forget();
    return outcome;
}

class EndToEnd : public ::testing::Test {
  protected:
    // IntroSeen and the RunStart hand-off are static and outlive a test; resetting them keeps the
    // order of the tests from mattering.
    void SetUp() override {
        TitleScreen::IntroSeen = false;
        RunStart::ResetForPlay();
    }
    void TearDown() override {
        StoreFolder::Forget();
        RunStart::ResetForPlay();
    }

    // What a played run must leave: one title load at the end, a ledger of that one run, and its echo
    // exactly the session's log, which replays to the same state.
    static void CheckRun(const std::filesystem::path& data, const Outcome& run, int startStage) {
        // An ASSERT that fails in here leaves CheckRun alone: the calling test goes on after the
        // call.
        ASSERT_EQ(run.Code, 0);
        EXPECT_EQ(run.FinalScene, "Title") << "the run came back to the title and the game quit there";
        for (const std::string& scene : run.Scenes) EXPECT_EQ(scene, "Board") << "no title before the end";
        // Holds for a run from stage 1 as well, which goes on to stage 5 without another scene
        // showing in between.
        EXPECT_EQ(run.BoardLoads, 1);

        const Core::RunLedger ledger = Core::RunLedger::Parse(ReadWholeFile(data / "runs.txt"));
        // Must hold before Best() is dereferenced; with a count of one, the best run is the run
        // just played.
        ASSERT_EQ(ledger.Count(), 1);
        const Core::RunRecord& record = *ledger.Best();
        const std::string runs = ReadWholeFile(data / "runs.txt");
        EXPECT_TRUE(runs.starts_with("ledger 1\nrun " + std::to_string(record.Id) + " ")) << runs;
        // One newline ends the header and one ends the run's line, so a second run or a stray
        // blank line would make it three.
        EXPECT_EQ(std::count(runs.begin(), runs.end(), '\n'), 2) << runs;
        EXPECT_EQ(record.Seed, Seed);
        EXPECT_EQ(record.StartStage, startStage);
        EXPECT_EQ(record.Stage, 5) << "a run ends only by the player's fall, at the endless stage";
        EXPECT_GT(record.Id, FixedClock - 1);

        const std::filesystem::path echo = data / "echoes" / (std::to_string(record.Id) + ".txt");
        ASSERT_TRUE(std::filesystem::exists(echo));
        const std::string text = ReadWholeFile(echo);
        EXPECT_EQ(text, run.Log) << "the echo is the session's log byte for byte";
        // Checked in this order against the first seven lines. If the echo is shorter, getline
        // leaves `line` empty and the prefix check fails.
        const char* heads[] = {"ombrel-echo ", "seed ", "ruleset ", "stage ", "boss 1", "build", "end "};
        std::istringstream lines(text);
        for (const char* head : heads) {
            std::string line;
            std::getline(lines, line);
            EXPECT_TRUE(line.starts_with(head)) << line << " should start with " << head;
        }

        // Parsed from the file's text, not from the probe's copy, so the checks below cover
        // reading the echo back as well.
        const Core::CommandLog log = Core::CommandLog::Parse(text);
        const Core::BoardSession replayed = Core::Echo::Replay(log);
        EXPECT_EQ(Core::Echo::Fingerprint(replayed), run.Fingerprint);
        EXPECT_EQ(replayed.Stage(), run.Stage);
        EXPECT_EQ(log.EndTick(), record.Ms);
        // Score is asked of a second, fresh replay, at the tick where the log ends; the first one
        // is const and is kept for the comparisons above.
        Core::BoardSession scoring = Core::Echo::Replay(log);
        EXPECT_EQ(scoring.Score(log.EndTick()).Damage, record.Score);
    }

    Engine::Testing::TempFolder _first, _second;
};

TEST_F(EndToEnd, TheBotPlaysARunFromStageFiveToTheTitleAndItReplaysIdentically) {
    const Outcome run = Play(_first.Path(), 5, false);
    CheckRun(_first.Path(), run, 5);

    // The same run into a clean folder leaves the same bytes.
    Play(_second.Path(), 5, false);
    for (const char* file : {"runs.txt", "career.txt"})
        EXPECT_EQ(ReadWholeFile(_first.Path() / file), ReadWholeFile(_second.Path() / file)) << file;
    // The echo is named after the run's Id, so reading the same name from the second folder also
    // relies on both plays giving the same Id.
    const std::string echo = std::filesystem::directory_iterator(_first.Path() / "echoes")->path().filename();
    EXPECT_EQ(ReadWholeFile(_first.Path() / "echoes" / echo),
              ReadWholeFile(_second.Path() / "echoes" / echo));
}

TEST_F(EndToEnd, TheBotPlaysARunFromStageOneWithItsEntranceToTheTitle) {
    const Outcome run = Play(_first.Path(), 1, true);
    CheckRun(_first.Path(), run, 1);
}

TEST_F(EndToEnd, ALedgerOfFiftyBetterRunsKeepsThemAllAndWritesNoEcho) {
    StoreFolder::Use(_first.Path());
    // Ids run from 100 to 149 and scores from 1000000 to 1000049, and the bot's run has to stay
    // below all of them for the test to hold. No echo may come from this filling either, as the
    // last check wants that folder absent or empty.
    for (int i = 0; i < 50; ++i) {
        Core::RunRecord better;
        better.Id = 100 + i;
        better.StartStage = 1;
        better.Stage = 5;
        better.Scored = true;
        better.Score = 1000000 + i;
        better.Ms = 600000;
        better.Seed = static_cast<std::uint64_t>(i);
        RunLedgerStore::Record(better, nullptr);
    }
    StoreFolder::Forget();
    // Taken after the filling and before the play, so the comparison below catches any change the
    // run makes to the ledger, even a reordering.
    const std::string before = ReadWholeFile(_first.Path() / "runs.txt");

    const Outcome run = Play(_first.Path(), 5, false);
    ASSERT_EQ(run.Code, 0);
    EXPECT_EQ(run.FinalScene, "Title");
    EXPECT_EQ(ReadWholeFile(_first.Path() / "runs.txt"), before) << "the run did not make the ledger";
    // Existence is asked first because is_empty throws on a path that is not there; both no folder
    // and an empty one count as no echo.
    EXPECT_TRUE(!std::filesystem::exists(_first.Path() / "echoes") ||
                std::filesystem::is_empty(_first.Path() / "echoes"));
}

}  // namespace
}  // namespace Ombrel::Game
