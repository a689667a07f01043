#pragma once
// Shrinks a panel of a fixed design size, evenly, until it fits inside its parent's rectangle: on a
// short or wide screen every part of it stays on the screen and in reach, in its own proportions.

#include "engine/math/geometry.h"
#include "engine/runtime/component.h"

namespace Ombrel::Game {

class PanelFit : public Engine::Component {
  public:
    // The scale that fits a panel of this size inside a parent of that size: at most 1.
    static float ScaleFor(Engine::Vector2 panel, Engine::Vector2 parent);

    void Apply();

  protected:
    void OnEnable() override;
    // The parent follows the screen, which can change size at any frame.
    void LateUpdate() override;
};

}  // namespace Ombrel::Game
