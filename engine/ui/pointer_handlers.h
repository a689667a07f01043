// What a component implements to hear the pointer. The canvas sends each event to every live
// component on the element that takes it (see PointerRouter for which element that is), so a
// button and its press feedback on one object both hear the press.
#pragma once

#include "engine/ui/pointer_router.h"

namespace Ombrel::Engine {

// A component told when the pointer comes over its rectangle.
class IPointerEnterHandler {
  public:
    virtual ~IPointerEnterHandler() = default;
    // The pointer came over the element or one of its children.
    virtual void OnPointerEnter(const PointerEventData& data) = 0;
};

// A component told when the pointer leaves its rectangle.
class IPointerExitHandler {
  public:
    virtual ~IPointerExitHandler() = default;
    // The pointer left the element and all its children (a lifted finger leaves everything).
    virtual void OnPointerExit(const PointerEventData& data) = 0;
};

// A component told when a press starts on it.
class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    // A press began over the element.
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

// A component told when a press that started on it ends.
class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    // The press the element took ended, wherever the pointer is now; it comes before any click.
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

// A component told when a press starts and ends on it.
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    // A press began and ended over the element without turning into a drag.
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

// A component told when a press on it starts to drag.
class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    // The drag has begun at the data's position.
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

// A component told of every move of a drag that began on it.
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    // The pointer moved while dragging.
    virtual void OnDrag(const PointerEventData& data) = 0;
};

// A component told when a drag that began on it ends.
class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    // The press that dragged has ended.
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};

// A component told of wheel scrolls over it.
class IScrollHandler {
  public:
    virtual ~IScrollHandler() = default;
    // The mouse wheel turned over the element.
    virtual void OnScroll(const PointerEventData& data) = 0;
};

}  // namespace Ombrel::Engine
