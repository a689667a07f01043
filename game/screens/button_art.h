#pragma once
// Lays a five-piece button frame (two end caps, two stretching strips, a middle ornament) out to the
// button's height, so the art keeps its proportions at any width.

#include "engine/math/geometry.h"
#include "engine/runtime/component.h"
#include "engine/runtime/ref.h"

namespace Ombrel::Engine {
class RectTransform;
}

namespace Ombrel::Game {

class ButtonArt : public Engine::Component {
  public:
    // The art's pieces, child rectangles of the button; each optional.
    Engine::Ref<Engine::RectTransform> EndL, StripL, Mid, StripR, EndR;
    // The art's native height, a cap's native width and the middle piece's native width.
    float ArtHeight = 160;
    float End = 120;
    float MidWidth = 41;

    void Apply();

  protected:
    void OnEnable() override;
    // The button's size can change with any layout, so it is watched rather than told.
    void LateUpdate() override;

  private:
    Engine::Vector2 _appliedFor{-1, -1};
};

}  // namespace Ombrel::Game
