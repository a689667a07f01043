// Turns one pointer's presses, moves and releases into UI events on the elements under it.
//
// The router knows nothing of objects: a Scene answers what lies under a screen point, an element's
// parent, whether an element handles an event, and delivers it. Elements are handles (Scene::Node)
// that compare equal for the same element and test false once the element is gone.
#pragma once

#include "engine/math/geometry.h"

#include <algorithm>
#include <vector>

namespace Ombrel::Engine {

// The events an element may handle.
enum class PointerEvent { Enter, Exit, Down, Up, Click, BeginDrag, Drag, EndDrag, Scroll };

// What a handler learns of the pointer.
struct PointerEventData {
  Vector2 Position;       // screen pixels, origin lower-left
  Vector2 PressPosition;  // where the current press began
  Vector2 Delta;          // movement since the last event
  Vector2 ScrollDelta;    // wheel steps (y > 0: away from the user)
  bool Touch = false;     // a finger rather than a mouse
};

template <typename Scene>
class PointerRouter {
 public:
  // What the router walks: the scene's nodes.
  using Node = typename Scene::Node;

  // A router over a scene.
  explicit PointerRouter(Scene& scene) : scene_(scene) {}

  // How far (pixels) a press must travel before it becomes a drag.
  float DragThreshold = 10.0f;

  // The pointer went down. A touch enters the elements under it first, as a mouse would have on hovering.
  void Press(Vector2 at, bool touch) {
    if (pressed_) Release(at);
    data_ = PointerEventData{at, at, {}, {}, touch};
    const Node hit = scene_.Raycast(at);
    Hover(hit);
    pressed_ = true;
    dragging_ = false;
    clickEligible_ = true;
    press_ = Find(hit, PointerEvent::Down);
    if (!press_) press_ = Find(hit, PointerEvent::Click);
    click_ = Find(hit, PointerEvent::Click);
    drag_ = Find(hit, PointerEvent::BeginDrag);
    Deliver(press_, PointerEvent::Down, data_);
  }

  // The pointer moved (held or not).
  void Move(Vector2 at) {
    data_.Delta = at - data_.Position;
    data_.Position = at;
    if (!pressed_ && data_.Touch) return;  // a lifted finger hovers over nothing
    Hover(scene_.Raycast(at));
    if (!pressed_ || !drag_) return;
    if (!dragging_ && (at - data_.PressPosition).Length() >= DragThreshold) {
      dragging_ = true;
      // A drag takes the press from whatever was pressed under it: a button in a scroll view lets go
      // and will not click, so a swipe over a list never triggers its rows.
      if (!(press_ == drag_)) Deliver(press_, PointerEvent::Up, data_);
      if (!(press_ == drag_)) press_ = Node{};
      clickEligible_ = false;
      Deliver(drag_, PointerEvent::BeginDrag, data_);
    }
    if (dragging_) Deliver(drag_, PointerEvent::Drag, data_);
  }

  // The pointer went up. The pressed element gets its up wherever the release happens; the click
  // follows only when the release is over the element that took the press.
  void Release(Vector2 at) {
    if (!pressed_) return;
    data_.Delta = at - data_.Position;
    data_.Position = at;
    const Node hit = scene_.Raycast(at);
    Hover(hit);
    pressed_ = false;
    Deliver(press_, PointerEvent::Up, data_);
    if (clickEligible_ && click_ && click_ == Find(hit, PointerEvent::Click)) {
      Deliver(click_, PointerEvent::Click, data_);
    }
    if (dragging_) Deliver(drag_, PointerEvent::EndDrag, data_);
    if (data_.Touch) Hover(Node{});
    press_ = click_ = drag_ = Node{};
    dragging_ = false;
  }

  // The pointer went away without a release (the app was suspended): every element lets go, nothing clicks.
  void Cancel() {
    clickEligible_ = false;
    if (pressed_) {
      pressed_ = false;
      Deliver(press_, PointerEvent::Up, data_);
      if (dragging_) Deliver(drag_, PointerEvent::EndDrag, data_);
    }
    Hover(Node{});
    press_ = click_ = drag_ = Node{};
    dragging_ = false;
  }

  // A wheel turned over `at`: the nearest scrollable element under it takes it.
  void Wheel(Vector2 at, Vector2 steps) {
    const Node target = Find(scene_.Raycast(at), PointerEvent::Scroll);
    if (!target) return;
    PointerEventData data = data_;
    data.Position = at;
    data.ScrollDelta = steps;
    Deliver(target, PointerEvent::Scroll, data);
  }

  // Whether the held press has become a drag.
  bool Dragging() const { return dragging_; }

 private:
  // Sends `event` to `node` when it is still there and handles it.
  void Deliver(Node node, PointerEvent event, const PointerEventData& data) {
    if (node && scene_.Handles(node, event)) scene_.Send(node, event, data);
  }

  // The nearest element from `node` up to the root that handles `event`.
  Node Find(Node node, PointerEvent event) const {
    for (; node; node = scene_.Parent(node)) {
      if (scene_.Handles(node, event)) return node;
    }
    return Node{};
  }

  // Moves the hover to `hit` and its ancestors: elements left behind get Exit (deepest first),
  // newly covered ones Enter (outermost first). A parent stays hovered while the pointer is on any child.
  void Hover(Node hit) {
    std::vector<Node> path;
    for (Node n = hit; n; n = scene_.Parent(n)) path.push_back(n);
    auto contains = [](const std::vector<Node>& list, const Node& n) {
      return std::find(list.begin(), list.end(), n) != list.end();
    };
    for (const Node& old : hovered_) {
      if (!contains(path, old)) Deliver(old, PointerEvent::Exit, data_);
    }
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
      if (!contains(hovered_, *it)) Deliver(*it, PointerEvent::Enter, data_);
    }
    hovered_ = std::move(path);
  }

  Scene& scene_;
  PointerEventData data_;
  std::vector<Node> hovered_;  // the hit under the pointer and its ancestors, deepest first
  Node press_{};               // takes Down and Up
  Node click_{};               // takes the Click when the release is over it
  Node drag_{};                // takes the drag events
  bool pressed_ = false;
  bool dragging_ = false;
  bool clickEligible_ = false;
};

}  // namespace Ombrel::Engine
