// How a screen-overlay canvas turns screen pixels into UI units, and back.
// Screen points are in pixels with the origin at the lower-left corner and y growing upward.
#pragma once

#include "engine/math/geometry.h"

#include <optional>

namespace Ombrel::Engine {

// How the canvas follows a screen of another shape than the reference.
enum class ScreenMatchMode {
    // Keeps the reference width, its height or a blend of the two (MatchWidthOrHeight).
    MatchWidthOrHeight,
    // Grows the canvas in one direction so the whole reference fits: on a screen wider than the
    // reference it keeps the reference height, on a narrower one its width.
    Expand,
};

// Scales the UI with the screen so that a layout made for one reference resolution fits every phone.
struct CanvasScaler {
    // The screen size, in pixels, the layout was made for; one UI unit is one pixel there.
    Vector2 ReferenceResolution{1080.0f, 1920.0f};
    // 0 keeps the reference width, 1 the reference height; in between blends the two logarithmically.
    float MatchWidthOrHeight = 0.5f;
    ScreenMatchMode Mode = ScreenMatchMode::MatchWidthOrHeight;

    // Pixels per UI unit for a screen of the given size; 1 for an empty screen or reference.
    float ScaleFactor(Vector2 screenSize) const;
    // The canvas's size in UI units.
    Vector2 CanvasSize(Vector2 screenSize) const;
};

// Maps a screen point into a rectangle's own space, given the rectangle's map to the screen;
// none when the map cannot be inverted (a rectangle scaled to nothing).
std::optional<Vector2> ScreenPointToLocalPoint(const Affine2& localToScreen, Vector2 screenPoint);

}  // namespace Ombrel::Engine
