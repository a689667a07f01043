#pragma once
// The "Title" scene, built in code: the drifting picture, the play, skills and rankings pages with
// their screens, the lesson menu, the intro, the cover, the music bed and the title screen that
// joins them. The only code that knows which object holds which component.

namespace Ombrel::Engine {
class World;
}

namespace Ombrel::Game {

struct TitleScene {
    // Object names others look up (tests).
    static constexpr const char* Canvas = "TitleCanvas";
    static constexpr const char* Title = "TitleScreen";

    // Builds the scene into the world; run as the "Title" scene's builder, inside its build scope.
    static void Build(Engine::World& world);
};

}  // namespace Ombrel::Game
