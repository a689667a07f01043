/*
 * Turns drags, wheel steps and glides into one scroll offset and positions the content from it.
 * The pointer handlers and LateUpdate change the shared motion, and Place then clamps it and moves
 * the content. OnBeginDrag records the anchors OnDrag measures from, LateUpdate samples the speed
 * while the drag lasts, and after OnEndDrag that speed feeds the glide if inertia is on.
 */
#include "engine/ui/scroll_view.h"

#include "engine/runtime/game_object.h"
#include "engine/runtime/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"

#include <algorithm>

namespace Ombrel::Engine {

void ScrollView::Awake() {
    if (!Viewport) Viewport = &RectTransformOf(Owner());
    if (!Viewport->Owner().GetComponent<RectMask>()) Viewport->Owner().AddComponent<RectMask>();
    Place();
}

float ScrollView::ContentHeight() const {
    return Content ? Content->GetRect().height : 0;
}
float ScrollView::ViewHeight() const {
    return Viewport ? Viewport->GetRect().height : 0;
}

float ScrollView::VerticalNormalizedPosition() const {
    return _motion.Normalized(ContentHeight(), ViewHeight());
}

void ScrollView::SetVerticalNormalizedPosition(float position) {
    _motion.SetNormalized(position, ContentHeight(), ViewHeight());
    Place();
}

void ScrollView::Place() {
    if (!Content || !Viewport) return;
    _motion.Clamp(ContentHeight(), ViewHeight());
    // The content's top edge sits Offset above the viewport's top edge.
    const float viewTop = Viewport->GetRect().y + ViewHeight();
    Vector3 at = Content->LocalPosition();
    // The rectangle's top is subtracted because the position moves the content's origin, not its
    // edge: with viewTop 200, offset 50 and a content top at 0, the origin goes to 250.
    at.y = viewTop + _motion.Offset - (Content->GetRect().y + ContentHeight());
    Content->SetLocalPosition(at);
}

std::optional<float> ScrollView::PointerInView(Vector2 screen) const {
    if (!Viewport) return std::nullopt;
    const auto local = ScreenPointToLocalPoint(Viewport->GetTransform().LocalToWorld(), screen);
    if (!local) return std::nullopt;
    return local->y;
}

void ScrollView::OnBeginDrag(const PointerEventData& data) {
    // From where the press began, so the content stays under the finger past the drag threshold.
    const auto at = PointerInView(data.PressPosition);
    if (!at) return;
    _dragging = true;
    _motion.Velocity = 0;
    _dragStartOffset = _motion.Offset;
    _dragStartPointer = *at;
    _previousOffset = _motion.Offset;
}

// Measures from the start of the drag, not the last event, so a pull past an end has to be undone
// before the content moves back.
void ScrollView::OnDrag(const PointerEventData& data) {
    if (!_dragging) return;
    const auto at = PointerInView(data.Position);
    if (!at) return;
    // Content follows the finger: dragging up scrolls toward the bottom.
    _motion.Offset = _dragStartOffset + (*at - _dragStartPointer);
    Place();
}

void ScrollView::OnEndDrag(const PointerEventData&) {
    _dragging = false;
    if (!Inertia) _motion.Velocity = 0;
}

void ScrollView::OnScroll(const PointerEventData& data) {
    _motion.Velocity = 0;
    // A positive delta scrolls toward the top: 1 at sensitivity 60 takes offset 100 to 40.
    _motion.Offset -= data.ScrollDelta.y * ScrollSensitivity;
    Place();
}

void ScrollView::LateUpdate() {
    const float dt = static_cast<float>(GetWorld().GetTime().UnscaledDeltaTime());
    if (_dragging) {
        // The release speed: the drag's recent speed, smoothed over a few frames.
        if (dt > 0) {
            const float speed = (_motion.Offset - _previousOffset) / dt;
            // At dt 0.02 the estimate moves a fifth of the way to the new speed; from 0.1 up it
            // takes it whole, and the cap prevents overshoot.
            _motion.Velocity += (speed - _motion.Velocity) * std::min(1.0f, dt * 10);
        }
        _previousOffset = _motion.Offset;
    } else if (Inertia) {
        _motion.Glide(dt, DecelerationRate, ContentHeight(), ViewHeight());
    }
    // Runs even without motion, so a content or viewport that changed size is clamped and aligned
    // again.
    Place();
}

}  // namespace Ombrel::Engine
