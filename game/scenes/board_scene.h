#pragma once
// The "Board" scene, built in code: the camera, the board and its effects, the drag input, the
// backdrop, the HUD, the pause screen, the lesson panel, the music bed, the cues and the director
// that joins them. The only code that knows which object holds which component.

namespace Ombrel::Engine {
class World;
}

namespace Ombrel::Game {

struct BoardScene {
    // Object names others look up (tests, the bot, the tutorial runner's scene).
    static constexpr const char* Director = "Director";
    static constexpr const char* Board = "Board";
    static constexpr const char* Hud = "HUD";
    static constexpr const char* Overlay = "Overlay";

    // Builds the scene into the world; run as the "Board" scene's builder, inside its build scope.
    static void Build(Engine::World& world);
};

}  // namespace Ombrel::Game
