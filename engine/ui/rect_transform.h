// The UI rectangle of an object: its RectLayout inside the parent's rectangle, applied to the
// object's transform (which keeps the rotation and scale). Direct writes to the transform's local
// position are taken into the anchored position, so both ways of moving an element agree.
#pragma once

#include "engine/runtime/component.h"
#include "engine/runtime/ref.h"
#include "engine/ui/rect_layout.h"

#include <optional>

namespace Ombrel::Engine {

// The rectangle a UI object fills, placed in its parent's.
class RectTransform : public Component {
  public:
    // The placement; a change marks the rectangle for layout again.
    Vector2 AnchorMin() const { return _layout.AnchorMin; }
    void SetAnchorMin(Vector2 v) {
        Change([&] { _layout.AnchorMin = v; });
    }
    Vector2 AnchorMax() const { return _layout.AnchorMax; }
    void SetAnchorMax(Vector2 v) {
        Change([&] { _layout.AnchorMax = v; });
    }
    // Both anchors at once.
    void SetAnchors(Vector2 min, Vector2 max) {
        Change([&] { _layout.AnchorMin = min, _layout.AnchorMax = max; });
    }
    Vector2 Pivot() const { return _layout.Pivot; }
    void SetPivot(Vector2 v) {
        Change([&] { _layout.Pivot = v; });
    }
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 v) {
        Change([&] { _layout.AnchoredPosition = v; });
    }
    Vector2 SizeDelta() const { return _layout.SizeDelta; }
    void SetSizeDelta(Vector2 v) {
        Change([&] { _layout.SizeDelta = v; });
    }
    Vector2 OffsetMin() const { return Synced().OffsetMin(); }
    void SetOffsetMin(Vector2 v) {
        Change([&] { _layout.SetOffsetMin(v); });
    }
    Vector2 OffsetMax() const { return Synced().OffsetMax(); }
    void SetOffsetMax(Vector2 v) {
        Change([&] { _layout.SetOffsetMax(v); });
    }
    // Anchors (0, 0)-(1, 1) with zero offsets: covers the parent.
    void Stretch() {
        Change([&] { _layout.Stretch(); });
    }
    const RectLayout& Layout() const { return _layout; }
    void SetLayout(const RectLayout& layout) {
        Change([&] { _layout = layout; });
    }

    // The rectangle in its own space (origin at the pivot).
    Rect GetRect() const;
    Vector2 Size() const { return GetRect().Size(); }
    // Gives the rectangle a size along one axis, keeping its anchors and its pivot's place.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    // The pivot in the parent's space (z as the transform has it); setting it moves the rectangle.
    Vector3 LocalPosition() const;
    void SetLocalPosition(Vector3 position);

    // The nearest rectangle above, or nullptr at the top of a UI tree.
    RectTransform* ParentRect() const;
    // Writes the layout's place into the transform; the canvas does this for its tree every frame so
    // that children follow a parent whose size changed.
    void Apply();

  protected:
    // Placed at once: the canvas skips switched-off subtrees while it lays out its tree each frame.
    void OnEnable() override { Apply(); }

  private:
    template <class F>
    void Change(F&& change) {
        Adopt();
        change();
        Apply();
    }
    // Takes a move made on the transform directly into the anchored position.
    void Adopt();
    // The layout with any direct move of the transform taken in, without changing anything.
    RectLayout Synced() const;
    Rect ParentRectValue() const;

    RectLayout _layout;
    std::optional<Vector2> _applied;                  // the local position last written to the transform
    mutable const GameObject* _parentSeen = nullptr;  // the parent object _parentRect belongs to
    mutable Ref<RectTransform> _parentRect;
};

// The object's rectangle, added when it has none: what every UI component stands on.
RectTransform& RectTransformOf(GameObject& object);

}  // namespace Ombrel::Engine
