/*
 * Drives PointerRouter with touch, mouse and wheel input over a fake scene and checks the exact
 * order of the events it sends. The router talks to the scene through a node type and the calls
 * Raycast, Parent, Handles and Send, so ints in a map can take the place of real UI. Each test
 * fills the element map, feeds input and compares the log that Send wrote. Reading the log empties
 * it, so one test can check several gestures in turn.
 */
#include "engine/ui/pointer_router.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Ombrel::Engine {
namespace {

// Elements are small ints (0 = none) with a parent, a screen box, the events they take, and draw order by id.
struct FakeScene {
    struct Node {
        int id = 0;
        explicit operator bool() const { return id != 0; }
        friend bool operator==(Node, Node) = default;
    };
    struct Element {
        int parent = 0;
        Rect box;
        std::set<PointerEvent> handles;
        bool target = true;  // takes raycasts
    };
    std::map<int, Element> elements;
    std::vector<std::string> log;

    // Walks the map from the highest id down, so a later id counts as drawn on top. An element
    // that takes raycasts stops the search even if it handles no events.
    Node Raycast(Vector2 p) const {
        for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
            if (it->second.target && it->second.box.Contains(p)) return {it->first};
        }
        return {};
    }
    // A root has parent 0, and the node made from it tests false, which ends a climb. Asking for
    // the parent of node 0 itself would throw, since at() finds no such element.
    Node Parent(Node n) const { return {elements.at(n.id).parent}; }
    bool Handles(Node n, PointerEvent e) const { return elements.at(n.id).handles.contains(e); }
    void Send(Node n, PointerEvent e, const PointerEventData&) {
        // Indexed by the enum's numeric value, so the names must stay in the order PointerEvent
        // declares them.
        static const char* names[] = {"enter",      "exit", "down",     "up",    "click",
                                      "begin-drag", "drag", "end-drag", "scroll"};
        log.push_back(std::string(names[static_cast<int>(e)]) + " " + std::to_string(n.id));
    }
};

using E = PointerEvent;
// Holds no drag or scroll events, so those have to pass a button by and reach an ancestor.
const std::set<PointerEvent> Button{E::Enter, E::Exit, E::Down, E::Up, E::Click};

class PointerRouterTest : public ::testing::Test {
  protected:
    FakeScene scene;
    PointerRouter<FakeScene> router{scene};
    std::vector<std::string> Log() { return std::exchange(scene.log, {}); }
};

using Strings = std::vector<std::string>;

TEST_F(PointerRouterTest, TapOrdersDownUpClickThenExitForTouch) {
    scene.elements[1] = {0, {0, 0, 100, 100}, Button};
    router.Press({50, 50}, true);
    // Two units of travel still count as a tap. A finger leaves the screen on release, hence the
    // closing exit, which a mouse does not get.
    router.Release({52, 50});
    EXPECT_EQ(Log(), (Strings{"enter 1", "down 1", "up 1", "click 1", "exit 1"}));
}

TEST_F(PointerRouterTest, DragOutExitsThenReleaseElsewhereSendsUpToPressedAndNoClick) {
    scene.elements[1] = {0, {0, 0, 100, 100}, Button};
    scene.elements[2] = {0, {200, 0, 100, 100}, Button};
    router.Press({50, 50}, true);
    // This point lies in the gap between the boxes (0 to 100 and 200 to 300), so element 1 is left
    // before element 2 is entered.
    router.Move({150, 50});
    router.Move({250, 50});
    router.Release({250, 50});
    EXPECT_EQ(Log(), (Strings{"enter 1", "down 1", "exit 1", "enter 2", "up 1", "exit 2"}));
}

TEST_F(PointerRouterTest, DragOutAndBackStillClicks) {
    scene.elements[1] = {0, {0, 0, 100, 100}, Button};
    router.Press({50, 50}, false);
    router.Move({150, 50});
    router.Move({60, 50});
    router.Release({60, 50});
    EXPECT_EQ(Log(), (Strings{"enter 1", "down 1", "exit 1", "enter 1", "up 1", "click 1"}));
}

TEST_F(PointerRouterTest, MouseHoverPersistsAfterReleaseAndExitsWhenLeaving) {
    scene.elements[1] = {0, {0, 0, 100, 100}, Button};
    router.Move({10, 10});
    router.Press({10, 10}, false);
    router.Release({10, 10});
    router.Move({300, 300});
    EXPECT_EQ(Log(), (Strings{"enter 1", "down 1", "up 1", "click 1", "exit 1"}));
}

TEST_F(PointerRouterTest, EventsBubbleToTheNearestHandlingAncestor) {
    // A button (1) whose face (2) is the only raycast target; a plain label (3) over it takes nothing.
    scene.elements[1] = {0, {0, 0, 100, 100}, Button, false};
    scene.elements[2] = {1, {0, 0, 100, 100}, {}};
    scene.elements[3] = {2, {40, 40, 20, 20}, {}};
    // The ray hits 3, which handles nothing, and the search climbs 3, 2, 1 to the button. Element
    // 1 is not a raycast target, so it is reached only by that climb.
    router.Press({50, 50}, true);
    router.Move({55, 50});
    router.Release({55, 50});
    EXPECT_EQ(Log(), (Strings{"enter 1", "down 1", "up 1", "click 1", "exit 1"}));
}

TEST_F(PointerRouterTest, DownAndClickMayGoToDifferentElements) {
    // A press-feedback child (2, down/up only) inside a clickable row (1).
    scene.elements[1] = {0, {0, 0, 100, 100}, {E::Click}};
    scene.elements[2] = {1, {0, 0, 50, 50}, {E::Down, E::Up}};
    router.Press({10, 10}, true);
    router.Release({70, 70});  // released on the row but off the child
    // Up follows the element that took the down, while click needs press and release to lead to
    // the same click handler, here the row both times.
    EXPECT_EQ(Log(), (Strings{"down 2", "up 2", "click 1"}));
}

TEST_F(PointerRouterTest, ElementWithoutDownHandlerStillTakesUpAndClick) {
    scene.elements[1] = {0, {0, 0, 100, 100}, {E::Up, E::Click}};
    router.Press({10, 10}, true);
    router.Release({10, 10});
    EXPECT_EQ(Log(), (Strings{"up 1", "click 1"}));
}

TEST_F(PointerRouterTest, DragInScrollViewTakesThePressFromTheButton) {
    scene.elements[1] = {0, {0, 0, 300, 300}, {E::BeginDrag, E::Drag, E::EndDrag, E::Scroll}};
    scene.elements[2] = {1, {0, 0, 100, 100}, Button};
    router.Press({50, 50}, true);
    router.Move({50, 55});  // under the threshold: still a tap
    EXPECT_FALSE(router.Dragging());
    // Now 30 units from the press, past the threshold. The button gets its up before the drag
    // begins and never a click, and this same move already sends the first drag.
    router.Move({50, 80});
    router.Move({50, 90});
    router.Release({50, 90});
    EXPECT_EQ(Log(), (Strings{"enter 2", "down 2", "up 2", "begin-drag 1", "drag 1", "drag 1", "end-drag 1",
                              "exit 2"}));
}

TEST_F(PointerRouterTest, PressOnNothingSendsNothing) {
    scene.elements[1] = {0, {0, 0, 100, 100}, Button};
    router.Press({500, 500}, true);
    router.Move({50, 50});  // a finger sliding onto a button enters it, but does not press it
    router.Release({50, 50});
    EXPECT_EQ(Log(), (Strings{"enter 1", "exit 1"}));
}

TEST_F(PointerRouterTest, TopmostTargetWinsAndHidesWhatLiesBelow) {
    scene.elements[1] = {0, {0, 0, 100, 100}, Button};
    scene.elements[2] = {0, {0, 0, 100, 100}, {}};  // a panel drawn over the button
    router.Press({50, 50}, true);
    router.Release({50, 50});
    EXPECT_EQ(Log(), Strings{});
    scene.elements[2].target = false;  // the panel lets touches through
    router.Press({50, 50}, true);
    router.Release({50, 50});
    EXPECT_EQ(Log(), (Strings{"enter 1", "down 1", "up 1", "click 1", "exit 1"}));
}

TEST_F(PointerRouterTest, CancelLetsGoWithoutClicking) {
    scene.elements[1] = {0, {0, 0, 100, 100}, Button};
    router.Press({50, 50}, true);
    // Ends the press at once with up and exit, so the release that follows finds nothing pressed
    // and adds no event.
    router.Cancel();
    router.Release({50, 50});
    EXPECT_EQ(Log(), (Strings{"enter 1", "down 1", "up 1", "exit 1"}));
}

TEST_F(PointerRouterTest, WheelGoesToTheScrollableUnderThePointer) {
    scene.elements[1] = {0, {0, 0, 300, 300}, {E::Scroll}};
    scene.elements[2] = {1, {0, 0, 100, 100}, Button};
    // The button under the pointer has no scroll handler, so the wheel climbs to its parent. The
    // second wheel, at x = 500, misses both boxes.
    router.Wheel({50, 50}, {0, 1});
    router.Wheel({500, 50}, {0, 1});
    EXPECT_EQ(Log(), (Strings{"scroll 1"}));
}

}  // namespace
}  // namespace Ombrel::Engine
