/*
 * Drives the button press, the button art and the curve through a stepped world or a drawn frame,
 * then checks scales, spans, vertices and pixels. The press is tested first on its own with
 * handlers called by hand, then on a whole button with a pointer, and last by comparing pictures.
 * The art tests share a fixture that builds a button with five pieces and measures their edges
 * after resizes. The curve tests go from its control point to its mesh to its colours on screen. A
 * press moves only as frames pass, so input, frames and checks have to keep their order.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/runtime/world.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "game/screens/button_art.h"
#include "game/screens/button_press.h"
#include "game/screens/screen_builders.h"
#include "game/screens/ui_curve.h"
#include "tests/game/hud/hud_rig.h"
#include "tests/game/ui_frame.h"

namespace Ombrel::Game {
namespace {

using Engine::Vector2;
using Testing::HudArt;

TEST(ButtonPress, PressesInAndComesBackOnUnscaledTime) {
    struct Case {
        float Seconds;
        double Step;
        // With Seconds 0.06 the scale moves 0.1 / 0.06 = 1.67 a second, so 0.04 takes 0.024 s, or
        // 6 steps of 0.004. Zero and negative values are both raised to 0.01 s: 10 a second, 0.004
        // s, 4 steps of 0.001.
        int FramesToPress;  // 0.04 of scale at 0.1 per Seconds (at least 0.01 s)
    };
    for (const Case c : {Case{.Seconds = 0.06f, .Step = 0.004, .FramesToPress = 6},
                         Case{.Seconds = 0, .Step = 0.001, .FramesToPress = 4},
                         Case{.Seconds = -1, .Step = 0.001, .FramesToPress = 4}}) {
        Engine::World world;
        world.GetTime().SetCaptureStep(c.Step);
        world.GetTime().SetTimeScale(0);  // paused: the press must still answer
        auto& press = world.CreateObject("Button").AddComponent<ButtonPress>();
        press.Seconds = c.Seconds;
        auto scale = [&] { return press.GetTransform().LocalScale(); };
        world.Step(c.Step);
        EXPECT_EQ(scale().x, 1) << "at rest";

        press.OnPointerDown({});
        // Stops one frame short and expects the scale not to have arrived yet, so a press that is
        // too fast fails as well. With Seconds 0.06, five frames give 1 - 5 x 0.00667 = 0.967.
        for (int i = 1; i < c.FramesToPress; ++i) world.Step(c.Step);
        EXPECT_GT(scale().x, 0.96f + 1e-4f) << c.Seconds;
        world.Step(c.Step);
        EXPECT_NEAR(scale().x, 0.96f, 1e-5) << c.Seconds;
        EXPECT_EQ(scale().y, scale().x) << "uniform";
        world.Step(c.Step);
        EXPECT_NEAR(scale().x, 0.96f, 1e-5) << "stops on the pressed scale";

        press.OnPointerUp({});
        for (int i = 0; i < c.FramesToPress; ++i) world.Step(c.Step);
        EXPECT_NEAR(scale().x, 1, 1e-5) << c.Seconds;

        press.OnPointerDown({});
        world.Step(c.Step);
        press.OnPointerExit({});  // a finger sliding off lets go as well
        // One frame of press takes one frame to undo; the further frames check that the scale
        // stops at 1 and does not overshoot.
        for (int i = 0; i < c.FramesToPress; ++i) world.Step(c.Step);
        EXPECT_NEAR(scale().x, 1, 1e-5) << c.Seconds;
    }
}

// A finger on a real button: the press feedback hears the press beside the button, which still clicks.
TEST(ButtonPressFrame, AFingerOnTheButtonPressesItIn) {
    Testing::UiFrame frame;
    Engine::GameObject& object = frame.Element("Play", *frame.Root, {0, 0}, {400, 160});
    object.AddComponent<Engine::UiImage>();
    auto& button = object.AddComponent<Engine::Button>();
    int clicks = 0;
    button.OnClick.Add([&] { ++clicks; });
    object.AddComponent<ButtonPress>();
    frame.world.Step(Testing::UiFrame::Step);
    const Vector2 at = frame.Screen({0, 0});

    frame.world.GetInput().PointerDown(at, true);
    for (int i = 0; i < 6; ++i) frame.world.Step(Testing::UiFrame::Step);
    EXPECT_NEAR(object.GetTransform().LocalScale().x, 0.96f, 1e-5);
    frame.world.GetInput().PointerUp(at);
    for (int i = 0; i < 6; ++i) frame.world.Step(Testing::UiFrame::Step);
    EXPECT_NEAR(object.GetTransform().LocalScale().x, 1, 1e-5);
    // The press component may neither swallow the click nor add a second one.
    EXPECT_EQ(clicks, 1);
}

// A press shows on the screen: the baked button swaps to its pressed picture, the framed button presses
// in, and each comes back to its rest on release.
TEST(ButtonPressFrame, APressedButtonLooksPressedAndComesBackOnRelease) {
    ScreenBuilders::ScreenArt art;
    art.Button = HudArt("button", 32);
    art.ButtonPressed = HudArt("button_pressed", 32);
    art.Frame = {HudArt("frame_cap_left"), HudArt("frame_strip"), HudArt("frame_mid"),
                 HudArt("frame_cap_right")};
    struct Case {
        const char* Name;
        bool Framed;
    };
    for (const Case c : {Case{.Name = "picture", .Framed = false}, Case{.Name = "framed", .Framed = true}}) {
        SCOPED_TRACE(c.Name);
        Testing::UiFrame frame;
        Engine::GameObject& object = frame.Element(c.Name, *frame.Root, {0, 0}, {520, 140});
        auto& image = object.AddComponent<Engine::UiImage>();
        image.Type = Engine::ImageType::Sliced;
        if (c.Framed) {
            // The object's own image is made clear, so the differences counted below come from the
            // frame pieces.
            image.Colour = Engine::Colour::Clear();
            ScreenBuilders::GiveFrame(object, art);
        } else {
            image.Sprite = art.Button;
        }
        ScreenBuilders::GivePress(object.AddComponent<Engine::Button>(), art);
        // The first picture is thrown away and the second becomes the rest, so whatever settles
        // during a first frame is not counted as a difference.
        frame.Draw(std::string("press_") + c.Name + "_rest");
        const Engine::Image rest = frame.Draw(std::string("press_") + c.Name + "_rest");
        const Vector2 at = frame.Screen({0, 0});
        const Vector2 low = frame.Screen({-260, -70}), high = frame.Screen({260, 70});
        // Pixels of the button's box that differ from its rest.
        auto differing = [&](const Engine::Image& shot) {
            int count = 0;
            for (int y = static_cast<int>(low.y); y < static_cast<int>(high.y); ++y)
                for (int x = static_cast<int>(low.x); x < static_cast<int>(high.x); ++x) {
                    const Engine::Rgba8 a = Testing::UiFrame::At(rest, {x + .5f, y + .5f});
                    const Engine::Rgba8 b = Testing::UiFrame::At(shot, {x + .5f, y + .5f});
                    // The three colour channels are summed: 14 off in each gives 42 and counts, 13
                    // in each gives 39 and does not.
                    if (std::abs(a.R - b.R) + std::abs(a.G - b.G) + std::abs(a.B - b.B) > 40) ++count;
                }
            return count;
        };
        // The limits grow with the box: a press must change more than 2 percent of it, a release
        // may leave less than 0.2 percent. A box of 520 by 140 pixels gives 1456 and 145.
        const int area = static_cast<int>((high.x - low.x) * (high.y - low.y));

        frame.world.GetInput().PointerDown(at, true);
        Engine::Image pressed;
        for (int i = 0; i < 4; ++i) pressed = frame.Draw(std::string("press_") + c.Name + "_pressed");
        EXPECT_GT(differing(pressed), area / 50) << "the press shows";
        frame.world.GetInput().PointerUp(at);
        Engine::Image released;
        for (int i = 0; i < 6; ++i) released = frame.Draw(std::string("press_") + c.Name + "_released");
        EXPECT_LT(differing(released), area / 500) << "back at rest";
    }
}

class ButtonArtTest : public ::testing::Test {
  protected:
    ButtonArtTest() {
        // ButtonArt is added before its pieces exist, so the whole button is built inside one
        // scope. The first test reads fitted spans without stepping the world, which relies on the
        // pieces being set before the scope closes.
        Engine::World::BuildScope scope(world);
        Engine::GameObject& button = world.CreateObject("Button");
        Rect = &button.AddComponent<Engine::RectTransform>();
        Rect->SetSizeDelta({400, 80});
        Art = &button.AddComponent<ButtonArt>();
        for (auto* piece : {&Art->EndL, &Art->StripL, &Art->Mid, &Art->StripR, &Art->EndR})
            *piece = &button.CreateChild("Piece").AddComponent<Engine::RectTransform>();
    }

    // A piece's left and right edges, from the button's left edge.
    Vector2 Span(const Engine::Ref<Engine::RectTransform>& piece) const {
        // Adds the piece's position to its rect's own left edge, then shifts the origin to the
        // button's left edge. If the button's rect starts at -200, a piece edge at 140 comes out
        // as 340.
        const float left = piece->LocalPosition().x + piece->GetRect().x - Rect->GetRect().x;
        return {left, left + piece->GetRect().width};
    }
    void ExpectSpans(float width, float cap, float mid) const {
        const float centre = width / 2;
        struct Want {
            const char* Name;
            const Engine::Ref<Engine::RectTransform>& Piece;
            Vector2 Span;
        };
        // Each strip reaches one unit under the pieces on both its sides, so no gap can show at
        // the joins. For width 400, cap 60 and mid 20.5, Mid covers 189.75 to 210.25 and StripL 59
        // to 190.75.
        for (const Want& w :
             {Want{.Name = "EndL", .Piece = Art->EndL, .Span = {0, cap}},
              Want{.Name = "EndR", .Piece = Art->EndR, .Span = {width - cap, width}},
              Want{.Name = "Mid", .Piece = Art->Mid, .Span = {centre - mid / 2, centre + mid / 2}},
              Want{.Name = "StripL", .Piece = Art->StripL, .Span = {cap - 1, centre - mid / 2 + 1}},
              Want{
                  .Name = "StripR", .Piece = Art->StripR, .Span = {centre + mid / 2 - 1, width - cap + 1}}}) {
            EXPECT_NEAR(Span(w.Piece).x, w.Span.x, 1e-3) << w.Name;
            EXPECT_NEAR(Span(w.Piece).y, w.Span.y, 1e-3) << w.Name;
            EXPECT_NEAR(w.Piece->GetRect().height, Rect->GetRect().height, 1e-3)
                << w.Name << " spans the full height";
        }
    }

    Engine::World world;
    Engine::RectTransform* Rect = nullptr;
    ButtonArt* Art = nullptr;
};

TEST_F(ButtonArtTest, PiecesKeepTheirProportionsAtTheButtonsHeight) {
    ExpectSpans(400, 60, 20.5f);  // 80 high: half the art's 160
}

TEST_F(ButtonArtTest, FollowsTheButtonWhenItsSizeChanges) {
    Rect->SetSizeDelta({600, 160});
    world.Step(1.0 / 60);
    ExpectSpans(600, 120, 41);
    // The widths stay those fitted at height 160, since a height of 0 gives no scale to work from.
    // ExpectSpans still compares heights, so the pieces have to become 0 high with the button.
    Rect->SetSizeDelta({600, 0});  // nothing to fit: the pieces stay
    world.Step(1.0 / 60);
    ExpectSpans(600, 120, 41);
}

TEST_F(ButtonArtTest, MissingPiecesAreSkipped) {
    Art->Mid.Reset();
    Art->StripR.Reset();
    Rect->SetSizeDelta({300, 40});
    world.Step(1.0 / 60);
    // A height of 40 is a quarter of the art's 160, so the caps are 120 / 4 = 30 wide and the
    // right one starts at 300 - 30 = 270.
    EXPECT_NEAR(Span(Art->EndL).y, 30, 1e-3);
    EXPECT_NEAR(Span(Art->EndR).x, 270, 1e-3);
}

TEST(UiCurve, SetBowsTheControlPointAndPointWalksTheCurve) {
    Engine::World world;
    auto& curve = world.CreateObject("Curve").AddComponent<UiCurve>();
    // The bow is a share of the distance between the ends: 0.25 x 100 puts the control point 25
    // above the middle. The curve itself rises half as far, so Point(0.5) is at 12.5.
    curve.Set({0, 0}, {100, 0}, 0.25f);
    EXPECT_EQ(curve.Control, (Vector2{50, 25})) << "to the left of the way from a to b";
    EXPECT_EQ(curve.Point(0), (Vector2{0, 0}));
    EXPECT_EQ(curve.Point(0.5f), (Vector2{50, 12.5f}));
    EXPECT_EQ(curve.Point(1), (Vector2{100, 0}));
    curve.Set({5, 5}, {5, 5}, 1);  // no length, no bow: no NaNs
    EXPECT_EQ(curve.Control, (Vector2{5, 5}));
}

TEST(UiCurve, MeshHasFiveLanesPerRow) {
    struct Case {
        int Segments;
        std::size_t Rows, Triangles;
    };
    Engine::World world;
    auto& curve = world.CreateObject("Curve").AddComponent<UiCurve>();
    curve.Colour = {0.2f, 0.4f, 0.8f, 0.5f};
    curve.Thickness = 10;
    curve.Set({0, 0}, {100, 0}, 0);
    // Fewer than 4 segments are raised to 4, so 2 and 4 give the same mesh. There is one row more
    // than segments, and the five lanes leave four strips of two triangles per segment: 4 x 4 x 2
    // = 32, 24 x 4 x 2 = 192.
    for (const Case c :
         {Case{.Segments = 2, .Rows = 5, .Triangles = 32}, Case{.Segments = 24, .Rows = 25, .Triangles = 192},
          Case{.Segments = 4, .Rows = 5, .Triangles = 32}}) {
        curve.Segments = c.Segments;
        const Engine::UiMesh& mesh = curve.Mesh({});
        EXPECT_EQ(mesh.Vertices.size(), 5 * c.Rows) << c.Segments;
        EXPECT_EQ(mesh.Indices.size(), 3 * c.Triangles) << c.Segments;
    }
    // Across the first row: clear edge, body, lighter core, body, clear edge, at their offsets.
    const Engine::UiMesh& mesh = curve.Mesh({});
    // The curve runs straight along x, so the offsets across it show in y alone: half the
    // thickness at the edges and a fifth of it at the body lanes.
    const float ys[5] = {-5, -2, 0, 2, 5};
    for (int lane = 0; lane < 5; ++lane) EXPECT_NEAR(mesh.Vertices[lane].Position.y, ys[lane], 1e-4) << lane;
    EXPECT_EQ(mesh.Vertices[0].Colour.a, 0);
    EXPECT_EQ(mesh.Vertices[4].Colour.a, 0);
    EXPECT_EQ(mesh.Vertices[1].Colour, curve.Colour);
    const Engine::Colour core = mesh.Vertices[2].Colour;
    // The core goes three quarters of the way to white, and its alpha rises from 0.5 to 0.8.
    EXPECT_NEAR(core.r, 0.2f + 0.8f * 0.75f, 1e-5);
    EXPECT_NEAR(core.b, 0.8f + 0.2f * 0.75f, 1e-5);
    EXPECT_NEAR(core.a, 0.8f, 1e-5);
    // Moving a point directly rebuilds the mesh without being asked.
    curve.B = {0, 100};
    const Engine::UiMesh& moved = curve.Mesh({});
    // Third from the end is the middle lane of the last row: index 22 of 25 vertices.
    EXPECT_NEAR(moved.Vertices[moved.Vertices.size() - 3].Position.y, 100, 1e-3) << "the core ends on B";
}

// What is drawn: a bright core along the curve, softer body, nothing beyond the edges.
TEST(UiCurveFrame, DrawsASoftLineWithABrightCore) {
    Testing::UiFrame frame;
    Engine::GameObject& object = frame.Element("Curve", *frame.Root, {0, 0}, {1000, 1000});
    auto& curve = object.AddComponent<UiCurve>();
    curve.Colour = {0.8f, 0.2f, 0.2f, 1};
    curve.Thickness = 60;
    curve.Set({-400, 0}, {400, 0}, 0.25f);  // bows up to y 100 at its middle
    const Engine::Image image = frame.Draw("ui_curve");

    const Vector2 middle = curve.Point(0.5f);
    const Engine::Rgba8 core = Testing::UiFrame::At(image, frame.Screen(middle));
    // The curve is level at its middle, so a step in y goes straight across it. With thickness 60
    // the body lane lies 12 out and the clear edge 30 out: 10 is still body, 27 is nearly faded
    // and 40 is past the edge.
    const Engine::Rgba8 body = Testing::UiFrame::At(image, frame.Screen(middle + Vector2{0, 10}));
    const Engine::Rgba8 edge = Testing::UiFrame::At(image, frame.Screen(middle + Vector2{0, 27}));
    const Engine::Rgba8 beyond = Testing::UiFrame::At(image, frame.Screen(middle + Vector2{0, 40}));
    EXPECT_GT(core.G, 150) << "lightened toward white";
    EXPECT_GT(core.R, 230);
    EXPECT_GT(body.R, 150);
    EXPECT_LT(body.G, core.G);
    EXPECT_LT(edge.R, body.R) << "fading toward the edge";
    EXPECT_EQ(beyond, (Engine::Rgba8{0, 0, 0, 255}));
    // Its ends sit where asked.
    EXPECT_GT(Testing::UiFrame::At(image, frame.Screen(curve.Point(0.02f))).R, 150);
    // This point is 100 above the curve's start, well outside its half thickness of 30.
    EXPECT_EQ(Testing::UiFrame::At(image, frame.Screen({-400, 100})), (Engine::Rgba8{0, 0, 0, 255}));
}

}  // namespace
}  // namespace Ombrel::Game
