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

// One pointer's press, drag and release turned into events on the elements of a Scene.
template <typename Scene>
class PointerRouter {
  public:
    // What the router walks: the scene's nodes.
    using Node = typename Scene::Node;

    // A router over a scene.
    explicit PointerRouter(Scene& scene) : _scene(scene) {}

    // How far (pixels) a press must travel before it becomes a drag.
    float DragThreshold = 10.0f;

    // The pointer went down. A touch enters the elements under it first, as a mouse would have on hovering.
    void Press(Vector2 at, bool touch) {
        if (_pressed) Release(at);
        _data = PointerEventData{at, at, {}, {}, touch};
        const Node hit = _scene.Raycast(at);
        Hover(hit);
        _pressed = true;
        _dragging = false;
        _clickEligible = true;
        _press = Find(hit, PointerEvent::Down);
        if (!_press) _press = Find(hit, PointerEvent::Click);
        _click = Find(hit, PointerEvent::Click);
        _drag = Find(hit, PointerEvent::BeginDrag);
        Deliver(_press, PointerEvent::Down, _data);
    }

    // The pointer moved (held or not).
    void Move(Vector2 at) {
        _data.Delta = at - _data.Position;
        _data.Position = at;
        if (!_pressed && _data.Touch) return;  // a lifted finger hovers over nothing
        Hover(_scene.Raycast(at));
        if (!_pressed || !_drag) return;
        if (!_dragging && (at - _data.PressPosition).Length() >= DragThreshold) {
            _dragging = true;
            // A drag takes the press from whatever was pressed under it: a button in a scroll view lets go
            // and will not click, so a swipe over a list never triggers its rows.
            if (!(_press == _drag)) Deliver(_press, PointerEvent::Up, _data);
            if (!(_press == _drag)) _press = Node{};
            _clickEligible = false;
            Deliver(_drag, PointerEvent::BeginDrag, _data);
        }
        if (_dragging) Deliver(_drag, PointerEvent::Drag, _data);
    }

    // The pointer went up. The pressed element gets its up wherever the release happens; the click
    // follows only when the release is over the element that took the press.
    void Release(Vector2 at) {
        if (!_pressed) return;
        _data.Delta = at - _data.Position;
        _data.Position = at;
        const Node hit = _scene.Raycast(at);
        Hover(hit);
        _pressed = false;
        Deliver(_press, PointerEvent::Up, _data);
        if (_clickEligible && _click && _click == Find(hit, PointerEvent::Click)) {
            Deliver(_click, PointerEvent::Click, _data);
        }
        if (_dragging) Deliver(_drag, PointerEvent::EndDrag, _data);
        if (_data.Touch) Hover(Node{});
        _press = _click = _drag = Node{};
        _dragging = false;
    }

    // The pointer went away without a release (the app was suspended): every element lets go, nothing clicks.
    void Cancel() {
        _clickEligible = false;
        if (_pressed) {
            _pressed = false;
            Deliver(_press, PointerEvent::Up, _data);
            if (_dragging) Deliver(_drag, PointerEvent::EndDrag, _data);
        }
        Hover(Node{});
        _press = _click = _drag = Node{};
        _dragging = false;
    }

    // A wheel turned over `at`: the nearest scrollable element under it takes it.
    void Wheel(Vector2 at, Vector2 steps) {
        const Node target = Find(_scene.Raycast(at), PointerEvent::Scroll);
        if (!target) return;
        PointerEventData data = _data;
        data.Position = at;
        data.ScrollDelta = steps;
        Deliver(target, PointerEvent::Scroll, data);
    }

    // Whether the held press has become a drag.
    bool Dragging() const { return _dragging; }

  private:
    // Sends `event` to `node` when it is still there and handles it.
    void Deliver(Node node, PointerEvent event, const PointerEventData& data) {
        if (node && _scene.Handles(node, event)) _scene.Send(node, event, data);
    }

    // The nearest element from `node` up to the root that handles `event`.
    Node Find(Node node, PointerEvent event) const {
        for (; node; node = _scene.Parent(node)) {
            if (_scene.Handles(node, event)) return node;
        }
        return Node{};
    }

    // Moves the hover to `hit` and its ancestors: elements left behind get Exit (deepest first),
    // newly covered ones Enter (outermost first). A parent stays hovered while the pointer is on any child.
    void Hover(Node hit) {
        std::vector<Node> path;
        for (Node n = hit; n; n = _scene.Parent(n)) path.push_back(n);
        auto contains = [](const std::vector<Node>& list, const Node& n) {
            return std::find(list.begin(), list.end(), n) != list.end();
        };
        for (const Node& old : _hovered) {
            if (!contains(path, old)) Deliver(old, PointerEvent::Exit, _data);
        }
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            if (!contains(_hovered, *it)) Deliver(*it, PointerEvent::Enter, _data);
        }
        _hovered = std::move(path);
    }

    Scene& _scene;
    PointerEventData _data;
    std::vector<Node> _hovered;  // the hit under the pointer and its ancestors, deepest first
    Node _press{};               // takes Down and Up
    Node _click{};               // takes the Click when the release is over it
    Node _drag{};                // takes the drag events
    bool _pressed = false;
    bool _dragging = false;
    bool _clickEligible = false;
};

}  // namespace Ombrel::Engine
