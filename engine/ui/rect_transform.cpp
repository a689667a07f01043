#include "engine/ui/rect_transform.h"

#include "engine/runtime/game_object.h"

namespace Ombrel::Engine {

RectTransform* RectTransform::ParentRect() const {
  GameObject* parent = Owner().Parent();
  if (!parent) return nullptr;
  // Every rectangle asks for its parent's on each layout: remember the answer while the parent stays.
  if (parent != parentSeen_ || !parentRect_) {
    parentSeen_ = parent;
    parentRect_ = parent->GetComponent<RectTransform>();
  }
  return parentRect_.Get();
}

Rect RectTransform::ParentRectValue() const {
  const RectTransform* parent = ParentRect();
  return parent ? parent->GetRect() : Rect{};
}

RectLayout RectTransform::Synced() const {
  RectLayout layout = layout_;
  if (applied_) {
    const Vector2 now = GetTransform().LocalPosition().XY();
    layout.AnchoredPosition = layout.AnchoredPosition + (now - *applied_);
  }
  return layout;
}

void RectTransform::Adopt() {
  layout_ = Synced();
  if (applied_) applied_ = GetTransform().LocalPosition().XY();
}

Vector2 RectTransform::AnchoredPosition() const { return Synced().AnchoredPosition; }

Rect RectTransform::GetRect() const { return layout_.LocalRect(ParentRectValue().Size()); }

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  Change([&] { layout_.SetSizeWithCurrentAnchors(axis, size, ParentRectValue().Size()); });
}

Vector3 RectTransform::LocalPosition() const {
  const Vector2 at = Synced().LocalPosition(ParentRectValue());
  return {at.x, at.y, GetTransform().LocalPosition().z};
}

void RectTransform::SetLocalPosition(Vector3 position) {
  Change([&] { layout_.SetLocalPosition(position.XY(), ParentRectValue()); });
}

void RectTransform::Apply() {
  Adopt();
  const Vector2 at = layout_.LocalPosition(ParentRectValue());
  Transform& transform = GetTransform();
  transform.SetLocalPosition({at.x, at.y, transform.LocalPosition().z});
  applied_ = at;
}

RectTransform& RectTransformOf(GameObject& object) {
  if (RectTransform* rect = object.GetComponent<RectTransform>()) return *rect;
  return object.AddComponent<RectTransform>();
}

}  // namespace Ombrel::Engine
