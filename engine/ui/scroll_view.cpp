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

float ScrollView::ContentHeight() const { return Content ? Content->GetRect().height : 0; }
float ScrollView::ViewHeight() const { return Viewport ? Viewport->GetRect().height : 0; }

float ScrollView::VerticalNormalizedPosition() const { return motion_.Normalized(ContentHeight(), ViewHeight()); }

void ScrollView::SetVerticalNormalizedPosition(float position) {
  motion_.SetNormalized(position, ContentHeight(), ViewHeight());
  Place();
}

void ScrollView::Place() {
  if (!Content || !Viewport) return;
  motion_.Clamp(ContentHeight(), ViewHeight());
  // The content's top edge sits Offset above the viewport's top edge.
  const float viewTop = Viewport->GetRect().y + ViewHeight();
  Vector3 at = Content->LocalPosition();
  at.y = viewTop + motion_.Offset - (Content->GetRect().y + ContentHeight());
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
  dragging_ = true;
  motion_.Velocity = 0;
  dragStartOffset_ = motion_.Offset;
  dragStartPointer_ = *at;
  previousOffset_ = motion_.Offset;
}

void ScrollView::OnDrag(const PointerEventData& data) {
  if (!dragging_) return;
  const auto at = PointerInView(data.Position);
  if (!at) return;
  // Content follows the finger: dragging up scrolls toward the bottom.
  motion_.Offset = dragStartOffset_ + (*at - dragStartPointer_);
  Place();
}

void ScrollView::OnEndDrag(const PointerEventData&) {
  dragging_ = false;
  if (!Inertia) motion_.Velocity = 0;
}

void ScrollView::OnScroll(const PointerEventData& data) {
  motion_.Velocity = 0;
  motion_.Offset -= data.ScrollDelta.y * ScrollSensitivity;
  Place();
}

void ScrollView::LateUpdate() {
  const float dt = static_cast<float>(GetWorld().GetTime().UnscaledDeltaTime());
  if (dragging_) {
    // The release speed: the drag's recent speed, smoothed over a few frames.
    if (dt > 0) {
      const float speed = (motion_.Offset - previousOffset_) / dt;
      motion_.Velocity += (speed - motion_.Velocity) * std::min(1.0f, dt * 10);
    }
    previousOffset_ = motion_.Offset;
  } else if (Inertia) {
    motion_.Glide(dt, DecelerationRate, ContentHeight(), ViewHeight());
  }
  Place();
}

}  // namespace Ombrel::Engine
