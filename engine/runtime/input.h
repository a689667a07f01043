#pragma once
// The player's input as the components see it during a frame: one pointer (the mouse, or the first
// finger on a touch screen) and the escape key (Android's back key arrives as escape).
//
// Positions are in drawable pixels with the origin at the bottom-left corner of the screen and y up,
// the same convention as GL's window coordinates and the camera's screen points.
//
// The platform feeds events between frames; what was pressed or released counts for the next frame
// and is forgotten after it (World::Step calls EndFrame).

#include <functional>

#include "engine/math/geometry.h"

namespace Ombrel::Engine {

// The pointer and the keys this frame, from SDL's events; touch counts as the pointer.
class Input {
  public:
    // Asks the UI whether a screen point is over something that catches the pointer.
    using UiHitTest = std::function<bool(Vector2 screen)>;

    // Where the pointer is and whether it is held.
    Vector2 PointerPosition() const { return _position; }
    bool PointerHeld() const { return _held; }
    // The pointer went down (or up) since the previous frame. A tap shorter than a frame shows as
    // pressed and released in the same frame, with held false.
    bool PointerPressed() const { return _pressed; }
    bool PointerReleased() const { return _released; }
    // The press ended without a release since the previous frame (the window lost focus, the app
    // was suspended): whatever the press was doing is dropped, not completed.
    bool PointerCancelled() const { return _cancelled; }
    // Whether the pointer is over a UI element that catches input, as the UI layer answers it; false
    // while no UI layer has installed its hit test.
    bool IsPointerOverUi() const { return _uiHitTest && _uiHitTest(_position); }
    void SetUiHitTest(UiHitTest hitTest) { _uiHitTest = std::move(hitTest); }
    bool EscapePressed() const { return _escape; }
    // Whether the pointer is (or last was) a finger rather than the mouse.
    bool PointerIsTouch() const { return _touch; }
    // Mouse wheel steps since the previous frame (y > 0: away from the user).
    Vector2 ScrollDelta() const { return _scroll; }

    // Fed by the platform (and by tests).
    void PointerDown(Vector2 screen, bool touch = false);
    void PointerMove(Vector2 screen) { _position = screen; }
    void PointerUp(Vector2 screen);
    // The pointer is let go without a position, as when the window loses focus mid-drag.
    void PointerCancel();
    void Escape() { _escape = true; }
    void Scroll(Vector2 steps) { _scroll = _scroll + steps; }
    void EndFrame();

  private:
    Vector2 _position;
    bool _held = false;
    bool _pressed = false;
    bool _released = false;
    bool _cancelled = false;
    bool _escape = false;
    bool _touch = false;
    Vector2 _scroll;
    UiHitTest _uiHitTest;
};

}  // namespace Ombrel::Engine
