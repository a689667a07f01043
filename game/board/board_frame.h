#pragma once
// The plate behind the board, stretched to the view's left, right and bottom edges, and one faint
// tile per cell; both fade together as the board arrives and leaves. Lives on the board object.

#include "core/board.h"
#include "engine/math/colour.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/component.h"
#include "engine/runtime/routine.h"
#include "engine/runtime/shared.h"
#include "game/board/stone_catalog.h"

namespace Ombrel::Engine {
class Camera;
}

namespace Ombrel::Game {

class BoardFrame : public Engine::Component {
  public:
    Engine::Shared<Engine::Sprite> CellSprite;   // nine-slice tile
    Engine::Shared<Engine::Sprite> FrameSprite;  // nine-slice plate; no plate without it
    Engine::Colour CellColour{1, 1, 1, 0.14f};
    Engine::Colour FrameColour{1, 1, 1, 0.9f};
    float CellFill = 0.94f;      // tile side in cells
    float FramePadding = 0.35f;  // cells of plate around the board
    // World units the plate reaches past the view's edges: more than the camera shake's largest offset
    // (0.22), so a shaken view never shows where the plate ends.
    float BleedMargin = 0.3f;

    void Build(const Core::Board& board);
    void SetAlpha(float alpha);
    Engine::Routine Fade(float to, float seconds);
    // Stretches the plate past the camera's left, right and bottom edges, keeping its own top.
    void Bleed(const Engine::Camera* camera);

    const Engine::SpriteRenderer* Plate() const { return _frame; }
    float Alpha() const { return _alpha; }
    Engine::GameObject* Cells() const { return _cells; }

  private:
    Engine::GameObject* _cells = nullptr;
    Engine::SpriteRenderer* _frame = nullptr;
    Engine::Vector2 _base;
    float _alpha = 1;
};

}  // namespace Ombrel::Game
