// A board scene in miniature for the director's tests: a real board view, drag input and director
// on a world stepped at a fixed frame time, with a temporary data folder for the career and ledger.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/board_text.h"
#include "engine/runtime/world.h"
#include "game/board/board_input.h"
#include "game/board/board_view.h"
#include "game/flow/game_director.h"
#include "game/flow/run_start.h"
#include "game/storage/career_store.h"
#include "game/storage/run_ledger_store.h"
#include "game/storage/store_folder.h"

namespace Ombrel::Game::Testing {

class DirectorTest : public ::testing::Test {
  protected:
    static constexpr double Frame = 1.0 / 60;

    DirectorTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ombrel-director-XXXXXX").string();
        if (::mkdtemp(pattern.data())) Root = pattern;
        StoreFolder::Use(Root);
        RunStart::ResetForPlay();
        World.GetTime().SetCaptureStep(Frame);
        World.GetTime().SetUtcClock([this] { return Clock; });
        Director.Board = &View;
        Director.Input = &Drag;
        Director.FixedSeed = "12345";
    }
    ~DirectorTest() override {
        RunStart::ResetForPlay();
        StoreFolder::Forget();
        CareerStore::ForgetVolatile();
        RunLedgerStore::ForgetVolatile();
        std::error_code ignored;
        std::filesystem::remove_all(Root, ignored);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) World.Step(Frame);
    }
    // Steps until the director is ready again (or the frames run out).
    void Settle(int maxFrames = 2000) {
        for (int i = 0; i < maxFrames && !Director.Ready(); ++i) Step();
    }

    // The commands of the session's log, one echo line each, without the header.
    std::vector<std::string> Commands() const {
        std::vector<std::string> lines;
        const std::string text = Director.Session()->Log().Serialize();
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }

    std::filesystem::path Root;
    std::int64_t Clock = 639000000000000000;
    Engine::World World;
    Engine::GameObject& BoardObject = World.CreateObject("Board");
    BoardView& View = BoardObject.AddComponent<BoardView>();
    BoardInput& Drag = BoardObject.AddComponent<BoardInput>();
    Engine::GameObject& DirectorObject = World.CreateObject("Director");
    GameDirector& Director = DirectorObject.AddComponent<GameDirector>();
};

}  // namespace Ombrel::Game::Testing
