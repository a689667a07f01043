#pragma once

#include <vector>

#include "engine/runtime/event.h"
#include "engine/ui/button.h"
#include "game/screens/screen_group.h"

namespace Ombrel::Game {

// The title's lesson chooser.
class TutorialMenu : public ScreenGroup {
  public:
    // One per lesson, in lesson order: button i raises Chosen(i).
    std::vector<Engine::Ref<Engine::Button>> LessonButtons;
    // Raises Chosen(-1): the whole chain.
    Engine::Ref<Engine::Button> AllButton;
    // Bound to Hide.
    Engine::Ref<Engine::Button> CloseButton;
    // The lesson index chosen, -1 for the whole chain; the title sets it to its lesson starter.
    Engine::Event<int> Chosen;

    void Show() { SetShowing(true); }
    void Hide() { SetShowing(false); }

  protected:
    void Awake() override;
};

}  // namespace Ombrel::Game
