/*
 * Sizes and places an orthographic camera around the board. LateUpdate calls Fit only when the
 * screen size changes, so a change to the board or to the layout fields needs its own call to Fit.
 */
#include "game/board/board_camera.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/transform.h"
#include "engine/runtime/world.h"
#include "game/board/board_frame.h"
#include "game/board/board_view.h"

namespace Ombrel::Game {

void BoardCamera::Awake() {
    _camera = Owner().GetComponent<Engine::Camera>();
}

void BoardCamera::Fit() {
    if (!_camera) _camera = Owner().GetComponent<Engine::Camera>();
    if (!Board || Board->Width() == 0) return;
    const Engine::World& world = GetWorld();
    const float aspect = AspectOverride > 0 ? AspectOverride
                                            : static_cast<float>(world.ScreenWidth()) /
                                                  static_cast<float>(std::max(world.ScreenHeight(), 1));
    // A zero-width screen (a window shrunk away) or no width share would make the view infinitely
    // large; the last fit stands until the screen has a size again.
    if (!(aspect * WidthFraction > 0)) return;
    const float cell = Board->CellSize();
    const float bw = (static_cast<float>(Board->Width()) + 2 * PaddingCells) * cell;
    const float bh = (static_cast<float>(Board->Height()) + 2 * PaddingCells) * cell;
    // The 0.2 floor keeps the height share above zero when the bottom edge and the headroom
    // together take nearly the whole screen.
    const float band = std::max(1 - BottomViewportY - TopHeadroom, 0.2f);
    const float hf = std::min(MaxHeightFraction, band);
    // The size is half the view's height, and the stricter limit wins. With an 8 by 8 board, cell
    // 1, aspect 0.5 and the default fields, width asks for 8 and height for about 6.45, so 8
    // stands and the top edge falls at 0.512.
    const float size = std::max(bw / (2 * aspect * WidthFraction), bh / (2 * hf));
    _boardTopViewportY = BottomViewportY + bh / (2 * size);
    if (!_camera) return;
    _camera->OrthographicSize = size;
    const Engine::Vector3 board = Board->GetTransform().Position();
    Engine::Transform& transform = GetTransform();
    const Engine::Vector3 at = transform.Position();
    transform.SetPosition({board.x, board.y + size * 2 * (0.5f - (BottomViewportY + bh / (4 * size))), at.z});
    // Last, because the plate is stretched to the size and position just set.
    if (BoardFrame* frame = Board->Owner().GetComponent<BoardFrame>()) frame->Bleed(_camera);
}

void BoardCamera::LateUpdate() {
    if (!Board || Board->Width() == 0) return;
    const Engine::World& world = GetWorld();
    if (world.ScreenWidth() == _lastWidth && world.ScreenHeight() == _lastHeight) return;
    _lastWidth = world.ScreenWidth();
    _lastHeight = world.ScreenHeight();
    Fit();
}

}  // namespace Ombrel::Game
