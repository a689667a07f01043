/*
 * Turns pointer events into a held state and flags that last until EndFrame, which leaves
 * position, hold and touch as they are.
 */
#include "engine/runtime/input.h"

namespace Ombrel::Engine {

void Input::PointerDown(Vector2 screen, bool touch) {
    _position = screen;
    _touch = touch;
    _held = true;
    _pressed = true;
}

void Input::PointerUp(Vector2 screen) {
    _position = screen;
    // A release after PointerCancel still moves the position but reports nothing.
    if (!_held) return;
    _held = false;
    _released = true;
}

void Input::PointerCancel() {
    if (!_held) return;
    _held = false;
    _cancelled = true;
}

void Input::EndFrame() {
    _pressed = false;
    _released = false;
    _cancelled = false;
    _escape = false;
    _scroll = {};
}

}  // namespace Ombrel::Engine
