#pragma once

#include "engine/runtime/component.h"
#include "engine/runtime/ref.h"
#include "engine/ui/canvas.h"

namespace Ombrel::Game {

// What every menu screen shares: a showing flag pressed onto its canvas group, so a hidden screen
// is invisible and lets touches through to whatever lies beneath it. Hidden when created.
class ScreenGroup : public Engine::Component {
  public:
    // Faded, disabled and made see-through for touches while hidden; without one the flag alone changes.
    Engine::Ref<Engine::CanvasGroup> Group;

    bool Showing() const { return _showing; }

  protected:
    void Awake() override { Apply(); }
    // Sets the flag and presses it onto the group.
    void SetShowing(bool showing);

  private:
    void Apply();
    bool _showing = false;
};

}  // namespace Ombrel::Game
