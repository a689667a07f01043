#include "game/scenes/game_setup.h"

#include <memory>
#include <system_error>

#include "core/boss_script.h"
#include "engine/app/application.h"
#include "engine/log/log.h"
#include "engine/runtime/world.h"
#include "engine/storage/storage_error.h"
#include "game/flow/run_start.h"
#include "game/flow/title_screen.h"
#include "game/scenes/board_scene.h"
#include "game/scenes/scene_assets.h"
#include "game/scenes/title_scene.h"
#include "game/storage/store_folder.h"

namespace Ombrel::Game {

std::vector<Engine::GameOption> GameSetup::Options() {
    return {
        {std::string(SeedSetting), "N", "start every run from this fixed seed (0 to 18446744073709551615)",
         Engine::UnsignedWholeNumber()},
        {std::string(NoBossesSetting), "", "play without boss fights"},
        {std::string(StageSetting), "N", "open the board at stage N (1 to 5), skipping the title",
         Engine::WholeNumberIn(1, Core::BossScript::Stages)},
        {std::string(SceneAssets::RootSetting), "DIR",
         "load the baked assets from DIR instead of the build's",
         [](std::string_view value) -> std::optional<std::string> {
             std::error_code error;
             if (std::filesystem::is_directory(std::filesystem::path(value), error)) return std::nullopt;
             return "needs a folder of baked assets: \"" + std::string(value) + "\" is no folder";
         }},
        {std::string(BotSetting), "", "development aid: the board plays itself"},
    };
}

void GameSetup::UseStoreFolder(Engine::World& world) {
    try {
        StoreFolder::Use(world.Data().Root());
    } catch (const Engine::StorageError&) {
        // The engine has said why already; this says what it costs.
        Engine::Log::Warning(
            "[Ombrel] No data folder: the game plays, but the career and the runs will not be kept.");
    }
}

std::string GameSetup::Install(Engine::Application& app) {
    Engine::World& world = app.GetWorld();
    // The layout is made for portrait screens up to a tablet's 3 : 4; a wider window shows it in a column.
    world.SetPortraitColumn(GameSetup::WidestAspect);
    RunStart::Install(world);
    TitleScreen::Install(world);
    // For this launch alone: the stage goes to the run hand-off and nowhere that outlives the process,
    // so the next plain launch starts where the title says.
    const std::optional<std::int64_t> stage =
        Engine::ReadWholeNumber(world.Setting(StageSetting).value_or(""), 1, Core::BossScript::Stages);
    // After RunStart's own reset, which runs first.
    if (stage) world.AddStartHook([at = static_cast<int>(*stage)] { RunStart::At(at, false); });
    // A headless run is over when a board it played gives way to the title again: that is how the
    // whole game is played end to end without a screen.
    auto boardSeen = std::make_shared<bool>(false);
    world.RegisterScene(std::string(AppScenes::Title), [&app, boardSeen](Engine::World& w) {
        if (*boardSeen && w.Build().IsHeadless()) app.Quit();
        TitleScene::Build(w);
    });
    world.RegisterScene(std::string(AppScenes::Board), [boardSeen](Engine::World& w) {
        *boardSeen = true;
        BoardScene::Build(w);
    });
    UseStoreFolder(world);
    return std::string(stage ? AppScenes::Board : AppScenes::Title);
}

}  // namespace Ombrel::Game
