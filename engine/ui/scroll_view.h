// A vertical scroll view: its content (a child of the viewport, usually taller) moves under the
// viewport, which clips it; a drag moves it with the finger and lets it glide on release, the mouse
// wheel steps it. The position reads 1 with the content's top showing and 0 with its bottom.
#pragma once

#include "engine/runtime/component.h"
#include "engine/runtime/ref.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_math.h"

namespace Ombrel::Engine {

// A viewport whose content is dragged or scrolled vertically.
class ScrollView : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  public:
    // The visible window; the scroll view's own rectangle when not set. It gets a RectMask.
    Ref<RectTransform> Viewport;
    // What scrolls: a child of the viewport.
    Ref<RectTransform> Content;
    // Glide on after a flick.
    bool Inertia = true;
    // Share of the glide speed kept after one second.
    float DecelerationRate = 0.135f;
    // UI units per wheel step.
    float ScrollSensitivity = 60;

    float VerticalNormalizedPosition() const;
    // Scrolls at once (and stops any glide).
    void SetVerticalNormalizedPosition(float position);
    // How far the content is scrolled down, in UI units, and its glide speed.
    const ScrollMotion& Motion() const { return _motion; }

    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;
    void OnScroll(const PointerEventData& data) override;

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    float ContentHeight() const;
    float ViewHeight() const;
    // The pointer's height in the viewport's space, if it can be mapped.
    std::optional<float> PointerInView(Vector2 screen) const;
    // Moves the content to the motion's offset.
    void Place();

    ScrollMotion _motion;
    bool _dragging = false;
    float _dragStartOffset = 0;
    float _dragStartPointer = 0;
    float _previousOffset = 0;
};

}  // namespace Ombrel::Engine
