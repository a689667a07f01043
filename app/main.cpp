// Ombrel: makes the engine, registers the scenes, runs the title.

#include "engine/app/application.h"
#include "game/flow/run_start.h"
#include "game/flow/stage_debug.h"

int main(int argc, char** argv) {
    using namespace Ombrel::Engine;
    Application::Config config;
    config.Options = {
        {"seed", "N", "start every run from this fixed seed (an unsigned 64-bit number)"},
        {"no-bosses", "", "play without boss fights"},
        {"stage", "N", "the development stage picker's stage, 1 to 5"},
    };
    return Application::Main(
        argc, argv, std::move(config),
        [](Application& app) {
            Ombrel::Game::RunStart::Install(app.GetWorld());
            Ombrel::Game::StageDebug::Install(app.GetWorld());
            // The title is empty until its screen is built.
            app.GetWorld().RegisterScene("Title", [](World&) {});
        },
        "Title");
}
