// Ombrel: makes the application, which runs the start hooks and the scenes the game installs.

#include "engine/app/application.h"
#include "game/scenes/game_setup.h"

int main(int argc, char** argv) {
    using Ombrel::Engine::Application;
    Application::Config config;
    config.Options = Ombrel::Game::GameSetup::Options();
    return Application::Main(argc, argv, std::move(config), Ombrel::Game::GameSetup::Install);
}
