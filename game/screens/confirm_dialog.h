#pragma once

#include <functional>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/screens/screen_group.h"

namespace Ombrel::Game {

// A yes/no question guarding one pending action, which runs at most once: every way of closing
// the dialog drops it before anything runs.
class ConfirmDialog : public ScreenGroup {
  public:
    Engine::Ref<Engine::Label> Title;
    Engine::Ref<Engine::Label> Body;
    // Bound to Yes.
    Engine::Ref<Engine::Button> YesButton;
    Engine::Ref<Engine::Label> YesLabel;
    // Bound to Hide.
    Engine::Ref<Engine::Button> NoButton;
    Engine::Ref<Engine::Label> NoLabel;

    // Sets the texts whose labels are set, keeps onYes as the pending action (replacing any) and shows.
    void Show(std::string title, std::string body, std::string yes, std::function<void()> onYes,
              std::string no);
    // Drops the pending action and hides.
    void Hide();
    // Hides, drops the pending action, then runs it if there was one.
    void Yes();
    bool Pending() const { return static_cast<bool>(_onYes); }

  protected:
    void Awake() override;

  private:
    std::function<void()> _onYes;
};

}  // namespace Ombrel::Game
