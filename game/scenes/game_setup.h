#pragma once
// What the executable does before its first frame: the game's launch options, the start hooks, the
// scenes, the stores' folder, and which scene opens.

#include <string>
#include <vector>

#include "engine/app/launch_options.h"

namespace Ombrel::Engine {
class Application;
class World;
}  // namespace Ombrel::Engine

namespace Ombrel::Game {

struct GameSetup {
    // Launch settings, by the names the options land under.
    static constexpr std::string_view SeedSetting = "seed";
    static constexpr std::string_view NoBossesSetting = "no-bosses";
    static constexpr std::string_view StageSetting = "stage";
    static constexpr std::string_view BotSetting = "bot";

    // The widest screen (width / height) the portrait layout is laid out for; a wider window plays in a
    // centred column of this shape.
    static constexpr float WidestAspect = 3.0f / 4.0f;

    // --seed, --no-bosses, --stage, --assets and --bot, each value checked as it is parsed.
    static std::vector<Engine::GameOption> Options();

    // Runs nothing yet: adds the start hooks, registers the scenes and points the file stores at the
    // world's data folder (a one-line warning and no saving where there is none). Headless, the game
    // quits when a run comes back to the title. Wider windows get the portrait column. Returns the scene to
    // open: "Board" when a stage was given, else "Title".
    static std::string Install(Engine::Application& app);

    // The stores' folder alone, for whoever builds a world without the application.
    static void UseStoreFolder(Engine::World& world);
};

}  // namespace Ombrel::Game
