#pragma once

#include "engine/runtime/event.h"
#include "engine/ui/button.h"
#include "game/screens/confirm_dialog.h"
#include "game/screens/screen_group.h"

namespace Ombrel::Game {

// The board scene's pause overlay.
class PauseScreen : public ScreenGroup {
  public:
    // Its click raises Resumed.
    Engine::Ref<Engine::Button> ResumeButton;
    // Asks before leaving: one tap must not abandon a run.
    Engine::Ref<Engine::Button> MenuButton;
    // The question MENU asks; without one, MENU leaves at once.
    Engine::Ref<ConfirmDialog> Confirm;
    // Raised by the resume button; the director sets it.
    Engine::Event<> Resumed;
    // Raised once the player has chosen to leave the run; the scene sets where to.
    Engine::Event<> Left;

    void Show() { SetShowing(true); }
    // Hides, and the question with it.
    void Hide();
    // MENU: the question, or leaving at once without one.
    void AskToLeave();

  protected:
    void Awake() override;
};

}  // namespace Ombrel::Game
