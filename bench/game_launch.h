// What the benchmarks that launch the whole game share: its configuration and an empty data folder.
#pragma once

#include <filesystem>
#include <string>

#include "engine/app/application.h"
#include "game/scenes/game_setup.h"

namespace Ombrel::Bench {

// The temp folder `name`, emptied, so that no earlier run's saves change what is measured.
inline std::filesystem::path FreshFolder(const std::string& name) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
}

// The application's configuration with the game's launch options.
inline Engine::Application::Config GameConfig() {
    Engine::Application::Config config;
    config.Options = Game::GameSetup::Options();
    return config;
}

}  // namespace Ombrel::Bench
