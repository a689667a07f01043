/*
 * Resolves a rectangle from fractions of its parent plus absolute offsets. Size and position are
 * derived on demand from the stored values, and the setters solve the same equations backwards.
 */
#include "engine/ui/rect_layout.h"

namespace Ombrel::Engine {

Vector2 RectLayout::Size(Vector2 parentSize) const {
    // In a parent 400 wide, anchors at 0.25 and 0.75 with a SizeDelta of 20 give 200 + 20 = 220.
    return Vector2::Scale(parentSize, AnchorMax - AnchorMin) + SizeDelta;
}

Rect RectLayout::LocalRect(Vector2 parentSize) const {
    const Vector2 size = Size(parentSize);
    return {-Pivot.x * size.x, -Pivot.y * size.y, size.x, size.y};
}

namespace {
Vector2 AnchorReference(const RectLayout& layout, const Rect& parentRect) {
    return parentRect.At(layout.AnchorMin +
                         Vector2::Scale(layout.AnchorMax - layout.AnchorMin, layout.Pivot));
}
}  // namespace

Vector2 RectLayout::LocalPosition(const Rect& parentRect) const {
    return AnchorReference(*this, parentRect) + AnchoredPosition;
}

void RectLayout::SetLocalPosition(Vector2 position, const Rect& parentRect) {
    AnchoredPosition = position - AnchorReference(*this, parentRect);
}

Vector2 RectLayout::OffsetMin() const {
    return AnchoredPosition - Vector2::Scale(SizeDelta, Pivot);
}

Vector2 RectLayout::OffsetMax() const {
    return AnchoredPosition + Vector2::Scale(SizeDelta, Vector2{1, 1} - Pivot);
}

void RectLayout::SetOffsetMin(Vector2 offset) {
    const Vector2 move = offset - OffsetMin();
    SizeDelta = SizeDelta - move;
    // The pivot must shift too, or the upper-right corner would move: with a pivot of 0.2, a move
    // of 10 shrinks the size by 10 and shifts the pivot by 8.
    AnchoredPosition = AnchoredPosition + Vector2::Scale(move, Vector2{1, 1} - Pivot);
}

void RectLayout::SetOffsetMax(Vector2 offset) {
    const Vector2 move = offset - OffsetMax();
    SizeDelta = SizeDelta + move;
    AnchoredPosition = AnchoredPosition + Vector2::Scale(move, Pivot);
}

void RectLayout::SetSizeWithCurrentAnchors(RectAxis axis, float size, Vector2 parentSize) {
    if (axis == RectAxis::Horizontal) {
        // Size solved for SizeDelta: 300 in a parent 400 wide with anchors 0.5 apart stores 100. A
        // size below the anchors' area stores a negative value.
        SizeDelta.x = size - parentSize.x * (AnchorMax.x - AnchorMin.x);
    } else {
        SizeDelta.y = size - parentSize.y * (AnchorMax.y - AnchorMin.y);
    }
}

void RectLayout::Stretch() {
    AnchorMin = {0, 0};
    AnchorMax = {1, 1};
    AnchoredPosition = {};
    SizeDelta = {};
}

}  // namespace Ombrel::Engine
