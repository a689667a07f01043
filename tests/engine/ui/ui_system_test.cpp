/*
 * Drives the UI through a whole world: elements are built under one canvas, pointer input is fed
 * in, the world is stepped, and positions, events, raycast hits or draw calls are read back. The
 * canvas starts with a screen equal to its reference size, so layout units equal pixels until a
 * test changes the screen. Block makes an element visible and touchable, Recorder writes what it
 * hears into the fixture's shared log, and Ribbon counts its own mesh builds. Input is followed by
 * a Frame before its outcome is read. Some tests leave out the Frame on purpose, to show that a
 * value is already right when it is asked for.
 */
#include "engine/ui/ui_system.h"

#include "engine/render/camera.h"
#include "engine/runtime/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_mapping.h"
#include "engine/ui/scroll_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Ombrel::Engine {
namespace {

using Strings = std::vector<std::string>;

// A plain coloured block: the smallest custom-mesh graphic.
class Block : public Graphic {
  protected:
    void PopulateMesh(UiMesh& mesh, const Rect& rect, const UiBuildContext&) override {
        mesh.Quad(rect, {0, 0, 1, 1}, Colour);
    }
};

// Writes every pointer event it hears as "event name".
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerExitHandler,
                 public IPointerClickHandler {
  public:
    // The log is held by reference so that several recorders write into one list; that is what
    // makes the order of events between different elements visible.
    Recorder(Strings& log, std::string name) : _log(log), _name(std::move(name)) {}
    void OnPointerDown(const PointerEventData&) override { _log.push_back("down " + _name); }
    void OnPointerUp(const PointerEventData&) override { _log.push_back("up " + _name); }
    void OnPointerExit(const PointerEventData&) override { _log.push_back("exit " + _name); }
    void OnPointerClick(const PointerEventData&) override { _log.push_back("click " + _name); }

  private:
    Strings& _log;
    std::string _name;
};

// One world with one canvas, made afresh for each test. Expected positions are in screen pixels
// with y growing upwards, and the canvas centre is (540, 960).
class UiSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = &world.CreateObject("Canvas");
        canvas = &root->AddComponent<Canvas>();
        // Reference and screen are both 1080 by 1920, which gives a scale of 1. The 0.5 weighs
        // width and height equally, so swapping the two sides cancels out.
        canvas->Scaler = {{1080, 1920}, 0.5f};
        canvas->System().SetScreenSize(Vector2{1080, 1920});
    }

    // A child rectangle placed by anchors, pivot, position and size; with a block when `drawn`.
    GameObject& Element(const std::string& name, GameObject& parent, RectLayout layout, bool drawn = true) {
        // A new child goes after its siblings, so of two overlapping elements the one made later
        // lies on top. The rectangle is added before the block, which then finds its layout
        // already in place.
        GameObject& object = parent.CreateChild(name);
        object.AddComponent<RectTransform>().SetLayout(layout);
        if (drawn) object.AddComponent<Block>();
        return object;
    }
    // Anchors and pivot all sit at the middle, so the position is the offset from the parent's
    // centre and the element reaches half its size to each side. For example, size {200, 100} at
    // {0, 0} on the canvas covers x 440..640 and y 910..1010.
    static RectLayout Centred(Vector2 position, Vector2 size) {
        return {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, position, size};
    }

    // One step of a sixtieth of a second; layout, pointer events and the draw list are all brought
    // up to date by it.
    void Frame() { world.Step(1.0 / 60.0); }
    // A finger's tap: it enters what it touches and leaves it when lifted.
    void Tap(Vector2 at) {
        // Press and release each get a step of their own, so handlers see them as two separate
        // moments. Both fall on the same point, which is what makes the pair a click.
        world.GetInput().PointerDown(at, true);
        Frame();
        world.GetInput().PointerUp(at);
        Frame();
    }
    // Hands over the events and leaves the log empty, so each call returns only what happened
    // since the one before.
    Strings Log() { return std::exchange(log, {}); }

    World world;
    GameObject* root = nullptr;
    Canvas* canvas = nullptr;
    Strings log;
};

TEST_F(UiSystemTest, LaysOutToTheScreenAndFollowsARotation) {
    // Anchored and pivoted at the top right, so the position is that corner of the element: 1080 -
    // 24 = 1056 and 1920 - 26 = 1894.
    GameObject& corner = Element("Corner", *root, {{1, 1}, {1, 1}, {1, 1}, {-24, -26}, {80, 80}});
    GameObject& inner = Element("Inner", corner, Centred({10, 0}, {20, 20}));
    Frame();
    auto at = [](GameObject& o) { return o.GetTransform().Position().XY(); };
    EXPECT_EQ(at(corner), (Vector2{1056, 1894}));
    // The parent's position is its pivot, the top right corner. Its centre is 40 further left and
    // down, and the child's own offset of 10 is counted from there.
    EXPECT_EQ(at(inner), (Vector2{1056 - 40 + 10, 1894 - 40}));

    canvas->System().SetScreenSize(Vector2{1920, 1080});  // turned to landscape: the scale stays 1
    Frame();
    EXPECT_EQ(at(corner), (Vector2{1896, 1054}));
    EXPECT_EQ(at(inner), (Vector2{1896 - 30, 1054 - 40}));

    canvas->System().SetScreenSize(Vector2{540, 960});  // a smaller phone: everything halves
    Frame();
    // 540/1080 and 960/1920 are both 0.5, so margins shrink along with sizes: 540 - 12 = 528 and
    // 960 - 13 = 947.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
    EXPECT_EQ(at(corner), (Vector2{528, 947}));
}

// A frame passes while the panel is off, so the new screen size has come and gone by the time it
// returns. Switching it on must therefore settle both the panel and its child without waiting for
// another frame.
TEST_F(UiSystemTest, ASubtreeSwitchedOffMeanwhileIsPlacedForTheNewScreenTheMomentItComesBack) {
    GameObject& panel = Element("Panel", *root, {{1, 1}, {1, 1}, {1, 1}, {-24, -26}, {80, 80}});
    GameObject& inner = Element("Inner", panel, Centred({10, 0}, {20, 20}));
    Frame();
    panel.SetActive(false);
    canvas->System().SetScreenSize(Vector2{1920, 1080});
    Frame();
    panel.SetActive(true);  // read before any frame lays it out
    EXPECT_EQ(panel.GetTransform().Position().XY(), (Vector2{1896, 1054}));
    EXPECT_EQ(inner.GetTransform().Position().XY(), (Vector2{1896 - 30, 1054 - 40}));
}

TEST_F(UiSystemTest, MapsScreenAndWorldPointsIntoRectangles) {
    GameObject& corner = Element("Corner", *root, {{1, 1}, {1, 1}, {1, 1}, {-24, -26}, {80, 80}});
    GameObject& inner = Element("Inner", corner, Centred({10, 0}, {20, 20}));
    canvas->System().SetScreenSize(Vector2{540, 960});  // half the reference: 0.5 px per unit
    Frame();
    const RectTransform& rect = *corner.GetComponent<RectTransform>();
    // The point lies 20 px left of and 10 px below the pivot. At 0.5 px per unit that is {-40,
    // -20} in the rectangle's own space, whose origin is the pivot.
    const auto local = ScreenPointToLocalPointInRectangle(rect, {528 - 20, 947 - 10});
    ASSERT_TRUE(local);
    EXPECT_EQ(*local, (Vector2{-40, -20}));
    // The 80 unit side is 40 px on this screen, so 39 px from the corner is still inside and 41 px
    // is outside.
    EXPECT_TRUE(RectangleContainsScreenPoint(rect, {528 - 39, 947 - 39}));
    EXPECT_FALSE(RectangleContainsScreenPoint(rect, {528 - 41, 947 - 10}));
    // The result is in canvas units, not pixels: from the corner's pivot its centre is at {-40,
    // -40}, and the child sits 10 to the right of that.
    EXPECT_EQ(WorldPositionInRectangle(inner.GetTransform(), rect), (Vector2{-30, -40}));

    // A board point seen by the camera lands where the camera shows it.
    Camera& camera = world.CreateObject("Camera").AddComponent<Camera>();
    camera.SetPixelSize(540, 960);
    // The size is half the visible height, so 16 world units fill 960 pixels.
    camera.OrthographicSize = 8;  // 60 pixels per world unit
    const auto board =
        WorldPointToLocalPointInRectangle(&camera, {2, -1, 0}, *root->GetComponent<RectTransform>());
    ASSERT_TRUE(board);
    // Two units right of the camera's centre is 120 px, and dividing by the canvas scale of 0.5
    // gives 240 canvas units. One unit down gives -120 in the same way.
    EXPECT_NEAR(board->x, 2 * 60 / 0.5f, 1e-3f);
    EXPECT_NEAR(board->y, -1 * 60 / 0.5f, 1e-3f);
    EXPECT_FALSE(WorldPointToLocalPointInRectangle(nullptr, {0, 0, 0}, rect)) << "no camera, no mapping";
    // With no width left, many local points share one screen point, so there is no way back and
    // the mapping must report failure instead of dividing by zero.
    corner.GetTransform().SetLocalScale({0, 1});
    EXPECT_FALSE(ScreenPointToLocalPointInRectangle(rect, {500, 900})) << "a rectangle scaled to nothing";
}

// Asking a graphic for its rectangle has to work before it wakes, and waking must then keep that
// rectangle, anchors and all, instead of adding a second one.
TEST_F(UiSystemTest, ABuilderMayPlaceGraphicsBeforeTheyWake) {
    GameObject* badge = nullptr;
    {
        World::BuildScope scope(world);  // as a scene builder runs: nothing wakes until the scope ends
        badge = &root->CreateChild("Badge");
        Graphic& block = badge->AddComponent<Block>();
        block.GetRectTransform().SetAnchors({1, 0}, {1, 0});
        block.GetRectTransform().SetSizeDelta({50, 50});
        block.GetRectTransform().SetAnchoredPosition({-25, 25});
    }
    Frame();
    EXPECT_EQ(badge->GetComponents<RectTransform>().size(), 1u);
    // Anchored to the bottom right with its centre at (1055, 25), the badge covers x 1030..1080
    // and y 0..50. A hit at (1070, 10) shows that the layout set during the build survived.
    EXPECT_EQ(canvas->System().Raycast({1070, 10}), badge);
}

// With centred anchors and pivot the local position and the anchored position are the same
// numbers, so a move through either one must show up in the other. Otherwise the next layout would
// put the element back at {100, 50}.
TEST_F(UiSystemTest, DirectTransformMovesStickThroughLayout) {
    GameObject& mote = Element("Mote", *root, Centred({0, 0}, {40, 40}));
    auto& rect = *mote.GetComponent<RectTransform>();
    rect.SetAnchoredPosition({100, 50});
    mote.GetTransform().SetLocalPosition({-30, 20, 0});
    Frame();
    EXPECT_EQ(rect.AnchoredPosition(), (Vector2{-30, 20}));
    EXPECT_EQ(mote.GetTransform().Position().XY(), (Vector2{540 - 30, 960 + 20}));
    // Read back with no frame in between: the anchored position follows the move at once, not at
    // the next layout.
    rect.SetLocalPosition({5, 6, 0});
    EXPECT_EQ(rect.AnchoredPosition(), (Vector2{5, 6}));
}

TEST_F(UiSystemTest, PressDragOutAndReleaseOrderTheEvents) {
    GameObject& button = Element("Button", *root, Centred({0, 0}, {200, 100}));
    button.AddComponent<Recorder>(log, "button");
    auto& click = button.AddComponent<Button>();
    int clicks = 0;
    click.OnClick.Add([&] { ++clicks; });
    Frame();

    Tap({540, 960});
    // The click comes after the release, and the exit comes last because a lifted finger no longer
    // touches anything.
    EXPECT_EQ(Log(), (Strings{"down button", "up button", "click button", "exit button"}));
    EXPECT_EQ(clicks, 1);

    Input& input = world.GetInput();
    input.PointerDown({540, 960});
    Frame();
    EXPECT_TRUE(click.IsPressed());
    EXPECT_EQ(button.GetComponent<Block>()->Tint, click.PressedColour);
    // The button ends at x 640, so this leaves it while still pressed. The element that took the
    // press still gets the release, but only after its exit and without a click.
    input.PointerMove({900, 960});
    Frame();
    input.PointerUp({900, 960});
    Frame();
    EXPECT_EQ(Log(), (Strings{"down button", "exit button", "up button"}));
    EXPECT_EQ(clicks, 1) << "released off the button";
    EXPECT_EQ(button.GetComponent<Block>()->Tint, click.NormalColour);

    // Interactable stops the button's own reaction, not the delivery of events, so the recorder on
    // the same object logs a full tap while OnClick stays silent.
    click.Interactable = false;
    Tap({540, 960});
    EXPECT_EQ(clicks, 1) << "a disabled button does not click";
    EXPECT_EQ(Log(), (Strings{"down button", "up button", "click button", "exit button"}))
        << "other handlers on it still hear the pointer";
    EXPECT_EQ(button.GetComponent<Block>()->Tint, click.DisabledColour);
}

// Runs once for lost focus and once for a pause. In both, the pressed element must hear a release
// and an exit so that it does not stay stuck down, yet the cancelled press must not count as a
// click.
TEST_F(UiSystemTest, LosingFocusMidPressLetsGoWithoutAClick) {
    GameObject& button = Element("Button", *root, Centred({0, 0}, {200, 100}));
    button.AddComponent<Recorder>(log, "button");
    int clicks = 0;
    button.AddComponent<Button>().OnClick.Add([&] { ++clicks; });
    Frame();
    for (bool suspend : {false, true}) {
        world.GetInput().PointerDown({540, 960}, true);
        Frame();
        if (suspend) {
            world.NotifyPause(true);
        } else {
            world.NotifyFocus(false);
        }
        world.GetInput().PointerCancel();
        Frame();
        EXPECT_EQ(Log(), (Strings{"down button", "up button", "exit button"})) << suspend;
        EXPECT_EQ(clicks, 0) << suspend;
    }
}

TEST_F(UiSystemTest, AGroupThatBlocksStopsClicksUntilItLetsTouchesThrough) {
    GameObject& button = Element("Button", *root, Centred({0, 0}, {200, 100}));
    int clicks = 0;
    button.AddComponent<Button>().OnClick.Add([&] { ++clicks; });
    // A hidden screen over the button: invisible, but its panel still catches touches while it blocks.
    GameObject& screen = Element("Screen", *root, {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}});
    auto& group = screen.AddComponent<CanvasGroup>();
    group.Alpha = 0;
    Frame();
    Tap({540, 960});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(world.GetInput().IsPointerOverUi());

    // The group sits on the button's sibling, so its flags reach only the hidden screen.
    // Interactable being off there does not disable the button.
    group.BlocksRaycasts = false;
    group.Interactable = false;
    Frame();
    Tap({540, 960});
    EXPECT_EQ(clicks, 1) << "the hidden screen lets the touch through";

    // This group is on the canvas root, an ancestor of the button, and so its flag does reach it.
    // It is switched back on afterwards to keep the checks below independent of it.
    auto& above = root->AddComponent<CanvasGroup>();
    above.Interactable = false;
    Tap({540, 960});
    EXPECT_EQ(clicks, 1) << "a group above the button that is not interactable disables it";
    above.Interactable = true;

    world.GetInput().PointerMove({10, 10});
    Frame();
    EXPECT_FALSE(world.GetInput().IsPointerOverUi()) << "nothing there catches the pointer";
    button.GetComponent<Block>()->RaycastTarget = false;
    world.GetInput().PointerMove({540, 960});
    Frame();
    EXPECT_FALSE(world.GetInput().IsPointerOverUi()) << "a graphic that takes no raycasts is not 'over UI'";
    // Made a target again before it is disabled, so that the next check can only pass because of
    // the disabling.
    button.GetComponent<Block>()->RaycastTarget = true;
    button.GetComponent<Block>()->SetEnabled(false);
    Frame();
    EXPECT_FALSE(world.GetInput().IsPointerOverUi()) << "nor is a disabled one";
    // The count covers both blocks: the button's is disabled, and the hidden screen's has an alpha
    // of 0 and adds no draw call either.
    EXPECT_EQ(canvas->System().DrawList().Size(), 0u) << "and it is not drawn";
}

TEST_F(UiSystemTest, TopmostElementTakesThePressAndLaterCanvasesLieOnTop) {
    GameObject& under = Element("Under", *root, Centred({0, 0}, {300, 300}));
    GameObject& over = Element("Over", *root, Centred({50, 0}, {300, 300}));
    under.AddComponent<Recorder>(log, "under");
    over.AddComponent<Recorder>(log, "over");
    Frame();
    // Under covers x 390..690 and Over covers 440..740, so 420 meets only the first while 600
    // meets both and goes to the later sibling.
    Tap({420, 960});  // only the lower one reaches here
    Tap({600, 960});
    EXPECT_EQ(Log(), (Strings{"down under", "up under", "click under", "exit under", "down over", "up over",
                              "click over", "exit over"}));

    GameObject& popupRoot = world.CreateObject("Popup");
    auto& popup = popupRoot.AddComponent<Canvas>();
    popup.SortingOrder = 5;
    Element("Veil", popupRoot, {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}})
        .AddComponent<Recorder>(log, "veil");
    // The popup was made later and its veil fills it, but its order of 5 is below 10. The sorting
    // order decides before the order of creation does.
    canvas->SortingOrder = 10;
    Frame();
    Tap({600, 960});
    EXPECT_EQ(Log(), (Strings{"down over", "up over", "click over", "exit over"}))
        << "sorting order 10 is on top";
}

TEST_F(UiSystemTest, ChildOrderDecidesWhatLiesOnTop) {
    GameObject& mote = Element("Mote", *root, Centred({0, 0}, {100, 100}));
    GameObject& trail = Element("Trail", *root, Centred({0, 0}, {100, 100}));
    mote.AddComponent<Recorder>(log, "mote");
    trail.AddComponent<Recorder>(log, "trail");
    trail.GetComponent<Block>()->Colour = {1, 0, 0, 1};
    EXPECT_EQ(trail.SiblingIndex(), 1);
    Frame();
    Tap({540, 960});
    // Only the first event matters here: whichever element takes the press is the one on top.
    EXPECT_EQ(Log().front(), "down trail");

    trail.SetAsFirstSibling();  // every trail beneath every mote
    EXPECT_EQ(trail.SiblingIndex(), 0);
    EXPECT_EQ(mote.SiblingIndex(), 1);
    Frame();
    Tap({540, 960});
    EXPECT_EQ(Log().front(), "down mote");
    // Drawing goes from back to front, so the first vertex of the first call belongs to the lowest
    // element. Trail was given red to make it recognisable.
    const UiMesh& drawn = canvas->System().DrawList().begin()->Mesh;
    EXPECT_EQ(drawn.Vertices.front().Colour, (Engine::Colour{1, 0, 0, 1})) << "the trail is drawn first";

    // Moving one sibling shifts the other: mote takes place 0 and trail slides to 1, where asking
    // for 99 then leaves it.
    mote.SetSiblingIndex(-5);
    EXPECT_EQ(mote.SiblingIndex(), 0) << "clamped to the first place";
    trail.SetSiblingIndex(99);
    EXPECT_EQ(trail.SiblingIndex(), 1) << "clamped to the last place";
    EXPECT_EQ(root->SiblingIndex(), 0);
}

TEST_F(UiSystemTest, ScrollViewDragsClipsAndStepsWithTheWheel) {
    GameObject& view = Element("Scroll", *root, Centred({0, 0}, {400, 400}));
    auto& scroll = view.AddComponent<ScrollView>();
    // As wide as the view and hung from its top edge, 1000 high in a 400 high viewport, which
    // leaves 600 to scroll. It has no block, so it catches no touches itself.
    GameObject& content = Element("Content", view, {{0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 1000}}, false);
    GameObject& row = Element("Row", content, {{0, 1}, {1, 1}, {.5f, 1}, {0, -100}, {0, 100}});
    row.AddComponent<Recorder>(log, "row");
    scroll.Content = content.GetComponent<RectTransform>();
    Frame();
    // The normalized position runs from 1 at the top to 0 at the bottom, opposite to Offset, which
    // grows as the content moves up.
    EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 1.0f);
    EXPECT_EQ(row.GetTransform().Position().y, 960 + 200 - 100) << "the first rows show at the top";

    // A drag up through the row: the row lets go of its press and does not click.
    Input& input = world.GetInput();
    input.PointerDown({540, 1000}, true);
    Frame();
    // Ten moves of 20 px make 200, and the content follows the whole way. The row's top edge goes
    // from 1060 to 1260.
    for (int step = 1; step <= 10; ++step) {
        input.PointerMove({540, 1000.0f + 20 * step});
        Frame();
    }
    EXPECT_NEAR(scroll.Motion().Offset, 200, 0.01f);
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 1 - 200.0f / 600, 1e-4f);
    EXPECT_EQ(row.GetTransform().Position().y, 960 + 200 - 100 + 200);
    input.PointerUp({540, 1200});
    Frame();
    EXPECT_EQ(Log(), (Strings{"down row", "up row", "exit row"}));
    // Taken after the release has been handled, so any further growth comes from the glide and not
    // from the finger.
    const float released = scroll.Motion().Offset;
    for (int k = 0; k < 10; ++k) Frame();
    EXPECT_GT(scroll.Motion().Offset, released) << "a flick glides on";

    // Content outside the viewport is clipped from drawing and from touches.
    scroll.SetVerticalNormalizedPosition(1);
    Frame();
    EXPECT_TRUE(canvas->System().Raycast({540, 1100}));
    EXPECT_EQ(canvas->System().Raycast({540, 1150}), &view)
        << "the row at 1160..1260 is cut at the viewport's top";
    for (const UiDrawCall& call : canvas->System().DrawList()) {
        // The viewport ends at 960 + 200 = 1160. Clipping has to cut the mesh itself, and the
        // small slack allows for float rounding.
        for (const UiVertex& v : call.Mesh.Vertices) EXPECT_LE(v.Position.y, 1160.001f);
    }

    scroll.SetVerticalNormalizedPosition(0);
    // The full range is 1000 - 400 = 600, and it is in force at once, before any frame.
    EXPECT_NEAR(scroll.Motion().Offset, 600, 0.01f);
    input.PointerMove({540, 960});
    input.Scroll({0, 2});
    Frame();
    EXPECT_NEAR(scroll.Motion().Offset, 600 - 2 * scroll.ScrollSensitivity, 0.01f)
        << "the wheel scrolls toward the top";
    // The view ends at y 1160, so the pointer is now above it and the same wheel movement must
    // change nothing.
    input.PointerMove({540, 1500});
    input.Scroll({0, 2});
    Frame();
    EXPECT_NEAR(scroll.Motion().Offset, 600 - 2 * scroll.ScrollSensitivity, 0.01f)
        << "but only over the view";
}

TEST_F(UiSystemTest, LabelsBuildGlyphQuadsInTheirColours) {
    GameObject& text = Element("Text", *root, Centred({0, 0}, {600, 200}), false);
    auto& label = text.AddComponent<Label>();
    label.Text = "Hi <color=#ff0000>there</color>";
    label.FontSize = 48;
    label.Colour = {0, 0, 1, 1};
    Frame();
    ASSERT_EQ(canvas->System().DrawList().Size(), 1u);
    const UiMesh& mesh = canvas->System().DrawList().begin()->Mesh;
    // The tag is markup and the space has no ink, which leaves the seven letters of "Hi there" at
    // four vertices each.
    ASSERT_EQ(mesh.Vertices.size(), 7u * 4) << "one quad per inked glyph";
    EXPECT_EQ(mesh.Vertices[0].Colour, (Engine::Colour{0, 0, 1, 1}));
    // Outside the tag a letter takes the label's blue, inside it the tag's red.
    EXPECT_EQ(mesh.Vertices.back().Colour, (Engine::Colour{1, 0, 0, 1}));
    for (const UiVertex& v : mesh.Vertices) {
        // The 600 by 200 rectangle starts at x 240 and ends at y 1060, so no glyph may stick out
        // to the left or above it.
        EXPECT_GE(v.Position.x, 240);
        EXPECT_LE(v.Position.y, 1060);
    }
    EXPECT_EQ(canvas->System().Raycast({300, 1000}), nullptr) << "labels take no touches by default";
}

// A custom-mesh graphic that counts its builds: a ribbon whose points the owner sets.
class Ribbon : public Graphic {
  public:
    // Changing the points does not rebuild the mesh by itself; the owner must call
    // SetVerticesDirty afterwards.
    std::vector<Vector2> Points;
    int Builds = 0;

  protected:
    void PopulateMesh(UiMesh& mesh, const Rect&, const UiBuildContext&) override {
        ++Builds;
        // Written as i + 1 < size because the size is unsigned: size - 1 would wrap round on an
        // empty list. With fewer than two points nothing is drawn.
        for (size_t i = 0; i + 1 < Points.size(); ++i) {
            const auto a = mesh.Add(Points[i], Colour, {0, 0});
            const auto b = mesh.Add(Points[i + 1], Colour, {1, 0});
            const auto c = mesh.Add(Points[i + 1] + Vector2{0, 4}, Colour, {1, 1});
            mesh.Triangle(a, b, c);
        }
    }
};

TEST_F(UiSystemTest, CustomMeshesRebuildOnlyWhenAskedOrResized) {
    GameObject& trail = Element("Trail", *root, {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}}, false);
    auto& ribbon = trail.AddComponent<Ribbon>();
    ribbon.Points = {{0, 0}, {10, 0}};
    Frame();
    Frame();
    // Two frames, one build: an unchanged graphic keeps its mesh.
    EXPECT_EQ(ribbon.Builds, 1);
    ribbon.Points.push_back({20, 5});
    ribbon.SetVerticesDirty();
    Frame();
    EXPECT_EQ(ribbon.Builds, 2);
    ASSERT_EQ(canvas->System().DrawList().Size(), 1u);
    // Three points make two segments of one triangle each, so six indices.
    EXPECT_EQ(canvas->System().DrawList().begin()->Mesh.Indices.size(), 6u);
    // The point {0, 0} is the rectangle's pivot, here the middle of the canvas.
    EXPECT_EQ(canvas->System().DrawList().begin()->Mesh.Vertices[0].Position, (Vector2{540, 960}))
        << "drawn in its rectangle's space";
    canvas->System().SetScreenSize(Vector2{1920, 1080});
    Frame();
    EXPECT_EQ(ribbon.Builds, 3) << "its rectangle changed";
}

TEST_F(UiSystemTest, AClickThatSwitchesOffTheLastCanvasEndsTheFrameSafely) {
    GameObject& button = Element("Close", *root, Centred({0, 0}, {200, 100}));
    // The handler runs while the frame is still dispatching the release, so the canvas goes away
    // beneath the very pass that is using it.
    button.AddComponent<Button>().OnClick.Add([&] { root->SetActive(false); });
    Frame();
    Tap({540, 960});
    EXPECT_FALSE(root->ActiveSelf());
    EXPECT_FALSE(world.GetInput().IsPointerOverUi())
        << "nothing of the switched-off canvas catches the pointer";
    root->SetActive(true);
    Frame();
    world.GetInput().PointerMove({540, 960});
    Frame();
    EXPECT_TRUE(world.GetInput().IsPointerOverUi()) << "until it is back";
}

}  // namespace
}  // namespace Ombrel::Engine
