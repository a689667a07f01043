#pragma once

#include "engine/runtime/event.h"
#include "engine/ui/button.h"
#include "game/screens/screen_group.h"

namespace Ombrel::Game {

// The board scene's pause overlay.
class PauseScreen : public ScreenGroup {
  public:
    // Its click raises Resumed.
    Engine::Ref<Engine::Button> ResumeButton;
    // Left to the scene: the code never binds it.
    Engine::Ref<Engine::Button> MenuButton;
    // Raised by the resume button; the director sets it.
    Engine::Event<> Resumed;

    void Show() { SetShowing(true); }
    void Hide() { SetShowing(false); }

  protected:
    void Awake() override;
};

}  // namespace Ombrel::Game
