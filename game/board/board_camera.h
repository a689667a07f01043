#pragma once
// Fits the orthographic camera it sits on so that the whole board shows inside the band of the
// screen the HUD leaves free, and tells the HUD where the board's top edge falls.

#include "engine/runtime/component.h"
#include "engine/runtime/ref.h"

namespace Ombrel::Engine {
class Camera;
}

namespace Ombrel::Game {

class BoardView;

class BoardCamera : public Engine::Component {
  public:
    float WidthFraction = 1;          // share of the screen's width the board may take
    float MaxHeightFraction = 0.62f;  // largest share of the screen's height it may take
    float TopHeadroom = 0.16f;        // share of the screen's height kept free above it
    float BottomViewportY = 0.012f;   // viewport height of the board's bottom edge; the HUD sets it
    float PaddingCells = 0;
    float AspectOverride = 0;      // used instead of the screen's aspect when above 0
    Engine::Ref<BoardView> Board;  // empty once the view is destroyed

    // Viewport height of the board's top edge after the last fit.
    float BoardTopViewportY() const { return _boardTopViewportY; }

    void Fit();

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    Engine::Camera* _camera = nullptr;
    int _lastWidth = 0;
    int _lastHeight = 0;
    float _boardTopViewportY = 0;
};

}  // namespace Ombrel::Game
