/*
 * Keeps a RectLayout and the object's transform in step. Setters run Adopt, the edit, then Apply;
 * _applied holds the position last written, so a difference from the transform's current one is a
 * direct move to fold into the anchored position.
 */
#include "engine/ui/rect_transform.h"

#include "engine/runtime/game_object.h"

namespace Ombrel::Engine {

RectTransform* RectTransform::ParentRect() const {
    GameObject* parent = Owner().Parent();
    if (!parent) return nullptr;
    // Every rectangle asks for its parent's on each layout: remember the answer while the parent stays.
    if (parent != _parentSeen || !_parentRect) {
        // An unset reference is looked up again on the next call, so a rectangle added later to
        // the same parent is still found.
        _parentSeen = parent;
        _parentRect = parent->GetComponent<RectTransform>();
    }
    return _parentRect.Get();
}

Rect RectTransform::ParentRectValue() const {
    const RectTransform* parent = ParentRect();
    return parent ? parent->GetRect() : Rect{};
}

RectLayout RectTransform::Synced() const {
    RectLayout layout = _layout;
    if (_applied) {
        const Vector2 now = GetTransform().LocalPosition().XY();
        // With (10, 0) applied and the transform now at (15, 0), the anchored position gains 5 in
        // x.
        layout.AnchoredPosition = layout.AnchoredPosition + (now - *_applied);
    }
    return layout;
}

void RectTransform::Adopt() {
    _layout = Synced();
    // The baseline moves along, or the Adopt inside Apply would add the same move twice. Before
    // the first Apply there is no baseline, and the transform's position is ignored.
    if (_applied) _applied = GetTransform().LocalPosition().XY();
}

Vector2 RectTransform::AnchoredPosition() const {
    return Synced().AnchoredPosition;
}

Rect RectTransform::GetRect() const {
    // A direct move alters only the anchored position, which LocalRect does not use, so _layout
    // serves without Synced.
    return _layout.LocalRect(ParentRectValue().Size());
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    Change([&] { _layout.SetSizeWithCurrentAnchors(axis, size, ParentRectValue().Size()); });
}

Vector3 RectTransform::LocalPosition() const {
    const Vector2 at = Synced().LocalPosition(ParentRectValue());
    return {at.x, at.y, GetTransform().LocalPosition().z};
}

void RectTransform::SetLocalPosition(Vector3 position) {
    Change([&] { _layout.SetLocalPosition(position.XY(), ParentRectValue()); });
}

void RectTransform::Apply() {
    // Must come first, or the write below would discard a direct move.
    Adopt();
    const Vector2 at = _layout.LocalPosition(ParentRectValue());
    Transform& transform = GetTransform();
    transform.SetLocalPosition({at.x, at.y, transform.LocalPosition().z});
    _applied = at;
}

RectTransform& RectTransformOf(GameObject& object) {
    if (RectTransform* rect = object.GetComponent<RectTransform>()) return *rect;
    return object.AddComponent<RectTransform>();
}

}  // namespace Ombrel::Engine
