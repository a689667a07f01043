#pragma once
// Darkens the board under a black overlay when a stage ends. Lives on the board object beside the
// board view and sizes itself to it.

#include "engine/render/sprite_renderer.h"
#include "engine/runtime/component.h"

namespace Ombrel::Game {

class BoardVeil : public Engine::Component {
  public:
    static constexpr int Order = 200;
    float Depth = 0.72f;  // alpha when fully shown
    float Margin = 0.6f;  // cells of veil around the board on each side

    // Veils (or lifts the veil) over seconds, at least 0.01.
    void Show(float seconds);
    void Hide(float seconds);
    bool Showing() const { return _target > 0; }
    // 0 to 1 of Depth; 0 before the first Show.
    float Alpha() const;
    Engine::SpriteRenderer* Renderer() const { return _renderer; }

  protected:
    void Update() override;

  private:
    void Build();

    Engine::SpriteRenderer* _renderer = nullptr;
    float _target = 0;
    float _seconds = 0.4f;
};

}  // namespace Ombrel::Game
