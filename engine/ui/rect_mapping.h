// Points between the screen, the world seen through a camera, and UI rectangles. Overlay canvases
// lay their tree out in screen pixels, so their rectangles need no camera of their own.
#pragma once

#include "engine/math/geometry.h"

#include <optional>

namespace Ombrel::Engine {

class Camera;
class RectTransform;
class Transform;

// A screen point (pixels, origin lower-left) in a rectangle's own space; none when the rectangle
// (or one above it) is scaled to nothing.
std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen);
// Whether a screen point falls inside a rectangle (edges included).
bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen);
// A world point projected through `camera` (the main camera) into a rectangle's own space; none
// without a camera or when the rectangle cannot take the point.
std::optional<Vector2> WorldPointToLocalPointInRectangle(const Camera* camera, Vector3 world,
                                                         const RectTransform& rect);
// Where another UI element's origin lies in a rectangle's own space.
Vector2 WorldPositionInRectangle(const Transform& of, const RectTransform& rect);

}  // namespace Ombrel::Engine
