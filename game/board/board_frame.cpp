/*
 * Builds and fades the plate and tiles behind the board. The plate is made once and kept, while
 * the tiles are replaced on each Build; both take their opacity from _alpha. Bleed works out the
 * plate's stretched size afresh from _base, so it has to run again whenever the camera or the
 * board's size changes.
 */
#include "game/board/board_frame.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/math/animation_math.h"
#include "engine/render/camera.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/transform.h"
#include "engine/runtime/world.h"
#include "game/board/board_view.h"

namespace Ombrel::Game {

using Engine::Vector2;
using Engine::Vector3;

namespace {

constexpr int PlateOrder = -20;
constexpr int TileOrder = -10;

// Scales the colour's own alpha rather than replacing it: a tile colour of 0.14 at half fade gives
// 0.07.
Engine::Colour Faded(Engine::Colour colour, float alpha) {
    colour.a *= alpha;
    return colour;
}

}  // namespace

void BoardFrame::Build(const Core::Board& board) {
    const BoardView* view = Owner().GetComponent<BoardView>();
    const float cell = view ? view->CellSize() : 1;
    const int width = view ? view->Width() : board.Width();
    const int height = view ? view->Height() : board.Height();
    if (!_frame && FrameSprite) {
        _frame = &Owner().CreateChild("Frame").AddComponent<Engine::SpriteRenderer>();
        _frame->SetDrawMode(Engine::SpriteDrawMode::Sliced);
        _frame->SetSortingOrder(PlateOrder);
    }
    if (_frame) {
        _frame->SetSprite(FrameSprite);
        _frame->SetColour(FrameColour);
        _base = Vector2{static_cast<float>(board.Width()) + 2 * FramePadding,
                        static_cast<float>(board.Height()) + 2 * FramePadding} *
                cell;
        Bleed(Engine::Camera::Main(GetWorld()));
    }
    if (_cells) GetWorld().Destroy(*_cells);
    _cells = &Owner().CreateChild("Cells");
    for (const Core::Coord c : board.AllCoords()) {
        Engine::GameObject& tile =
            _cells->CreateChild("Cell " + std::to_string(c.X) + "," + std::to_string(c.Y));
        // Centres the grid on the object, with row 0 at the top. For an 8 by 8 board with cell 1,
        // cell 0,0 sits at -3.5, 3.5.
        tile.GetTransform().SetLocalPosition(
            {cell * (static_cast<float>(c.X) + 0.5f - static_cast<float>(width) / 2),
             -cell * (static_cast<float>(c.Y) + 0.5f - static_cast<float>(height) / 2), 0});
        auto& renderer = tile.AddComponent<Engine::SpriteRenderer>();
        renderer.SetSprite(CellSprite);
        renderer.SetDrawMode(Engine::SpriteDrawMode::Sliced);
        renderer.SetColour(CellColour);
        renderer.SetSortingOrder(TileOrder);
        renderer.SetSize({cell * CellFill, cell * CellFill});
    }
    // The new tiles and the plate were just given their full colours; this brings them back to the
    // current fade.
    SetAlpha(_alpha);
}

void BoardFrame::SetAlpha(float alpha) {
    _alpha = Engine::Clamp01(alpha);
    if (_frame) _frame->SetColour(Faded(FrameColour, _alpha));
    if (!_cells) return;
    for (Engine::GameObject* tile : _cells->Children()) {
        if (auto* renderer = tile->GetComponent<Engine::SpriteRenderer>())
            renderer->SetColour(Faded(CellColour, _alpha));
    }
}

Engine::Routine BoardFrame::Fade(float to, float seconds) {
    const float from = _alpha;
    if (seconds <= 0) {
        SetAlpha(to);
        co_return;
    }
    float t = 0;
    while (t < seconds) {
        co_await Engine::NextFrame();
        t += static_cast<float>(GetWorld().GetTime().DeltaTime());
        // Smoothstep easing, slow at both ends: a quarter of the way through the time, the fade
        // has covered about 0.16 of its range.
        const float a = Engine::Clamp01(t / std::max(seconds, 0.01f));
        SetAlpha(from + (to - from) * (3 * a * a - 2 * a * a * a));
    }
    co_await Engine::NextFrame();
    // Lands exactly on the goal, which the loop can miss when the duration is below the 0.01
    // floor.
    SetAlpha(to);
}

void BoardFrame::Bleed(const Engine::Camera* camera) {
    if (!_frame || !camera || !camera->Orthographic()) return;
    Engine::Transform& plate = _frame->GetTransform();
    // Back to the unstretched plate first; otherwise the centre read below would include the shift
    // from the previous call.
    plate.SetLocalPosition({});
    _frame->SetSize(_base);
    const Vector3 c = plate.Position();
    const Vector2 e = _base / 2;
    const float h = camera->OrthographicSize;
    const float w = h * camera->Aspect();
    const Vector3 eye = camera->Position();
    // Each edge takes whichever reaches further, the plate's own or the view's plus the margin.
    // With the plate and camera centred on 0, a half width of 4.35, a view half width of 5 and a
    // margin of 0.3, the plate runs from -5.3 to 5.3.
    const float right = std::max(c.x + e.x, eye.x + w + BleedMargin);
    const float left = std::min(c.x - e.x, eye.x - w - BleedMargin);
    const float bottom = std::min(c.y - e.y, eye.y - h - BleedMargin);
    const float top = c.y + e.y;
    _frame->SetSize({right - left, top - bottom});
    plate.SetPosition({(left + right) / 2, (top + bottom) / 2, c.z});
}

}  // namespace Ombrel::Game
