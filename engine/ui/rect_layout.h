// The placement of a UI rectangle inside its parent's rectangle: anchors, pivot, anchored position and size.
// Plain values; the rect transform component keeps one of these and applies it to its object.
#pragma once

#include "engine/math/geometry.h"

namespace Ombrel::Engine {

// An axis of a rectangle.
enum class RectAxis { Horizontal, Vertical };

// A UI rectangle's placement in its parent: anchors, pivot, anchored position and size.
struct RectLayout {
    // Where the rectangle's lower-left corner hangs in the parent, normalised to the parent's rectangle.
    Vector2 AnchorMin{0.5f, 0.5f};
    // Where the upper-right corner hangs; apart from AnchorMin, the rectangle stretches with its parent.
    Vector2 AnchorMax{0.5f, 0.5f};
    // The rectangle's own origin, normalised to itself: rotation and scale happen about it.
    Vector2 Pivot{0.5f, 0.5f};
    // The pivot's offset from the anchors' reference point (the anchors' area at the pivot's place).
    Vector2 AnchoredPosition{};
    // The size beyond the anchors' area: the full size when both anchors coincide.
    Vector2 SizeDelta{100.0f, 100.0f};

    // The rectangle's size inside a parent of the given size.
    Vector2 Size(Vector2 parentSize) const;
    // The rectangle in its own space, whose origin is the pivot.
    Rect LocalRect(Vector2 parentSize) const;
    // The pivot's place in the parent's own space (origin at the parent's pivot).
    Vector2 LocalPosition(const Rect& parentRect) const;
    // Moves the rectangle so that its pivot lands on `position` in the parent's space.
    void SetLocalPosition(Vector2 position, const Rect& parentRect);
    // The lower-left corner's offset from the lower-left anchor.
    Vector2 OffsetMin() const;
    // The upper-right corner's offset from the upper-right anchor.
    Vector2 OffsetMax() const;
    // Moves the lower-left corner alone, keeping the upper-right one.
    void SetOffsetMin(Vector2 offset);
    // Moves the upper-right corner alone, keeping the lower-left one.
    void SetOffsetMax(Vector2 offset);
    // Gives the rectangle a size along one axis, keeping its anchors and its pivot's place.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size, Vector2 parentSize);
    // Anchors (0, 0)-(1, 1) with zero offsets: the rectangle covers its parent.
    void Stretch();
};

}  // namespace Ombrel::Engine
