/*
 * Fades a black sprite over the board. Show and Hide set only a target alpha and a fade time;
 * Update then moves the colour toward that target frame by frame and switches the renderer off
 * once it is clear. The sprite is created by the first Show, and until then Update does nothing.
 */
#include "game/board/board_veil.h"

#include <algorithm>

#include "engine/render/texture.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/shared.h"
#include "engine/runtime/transform.h"
#include "engine/runtime/world.h"
#include "game/board/board_view.h"

namespace Ombrel::Game {

namespace {

// Made once per process: every veil shares it.
const Engine::Shared<Engine::Sprite>& White() {
    static const Engine::Shared<Engine::Sprite> white =
        Engine::Sprite::Whole(Engine::Texture::White(), 4, {1, 1, 1, 1}, "BoardVeil");
    return white;
}

}  // namespace

void BoardVeil::Build() {
    if (!_renderer) {
        _renderer = &Owner().CreateChild("Veil").AddComponent<Engine::SpriteRenderer>();
        _renderer->SetSprite(White());
        _renderer->SetDrawMode(Engine::SpriteDrawMode::Sliced);
        _renderer->SetSortingOrder(Order);
        _renderer->SetColour({0, 0, 0, 0});
        _renderer->SetEnabled(false);
    }
    // Measured again on each Show, so the veil fits a board rebuilt at another size.
    if (const BoardView* board = Owner().GetComponent<BoardView>()) {
        const float cell = board->CellSize();
        _renderer->SetSize({(static_cast<float>(board->Width()) + 2 * Margin) * cell,
                            (static_cast<float>(board->Height()) + 2 * Margin) * cell});
    }
    _renderer->GetTransform().SetLocalPosition({});
}

void BoardVeil::Show(float seconds) {
    Build();
    _target = Depth;
    _seconds = std::max(seconds, 0.01f);
    _renderer->SetEnabled(true);
}

void BoardVeil::Hide(float seconds) {
    _target = 0;
    _seconds = std::max(seconds, 0.01f);
}

float BoardVeil::Alpha() const {
    return _renderer ? _renderer->Colour().a / std::max(Depth, 0.0001f) : 0;
}

void BoardVeil::Update() {
    if (!_renderer) return;
    Engine::Colour colour = _renderer->Colour();
    // The rate spans the full Depth in _seconds: 0.72 over 0.4 s moves 0.18 in a 0.1 s frame. A
    // fade reversed halfway therefore takes half the time.
    const float step = static_cast<float>(GetWorld().GetTime().DeltaTime()) * Depth / _seconds;
    colour.a = colour.a < _target ? std::min(colour.a + step, _target) : std::max(colour.a - step, _target);
    _renderer->SetColour(colour);
    if (_target <= 0 && colour.a <= 0.0001f) _renderer->SetEnabled(false);
}

}  // namespace Ombrel::Game
