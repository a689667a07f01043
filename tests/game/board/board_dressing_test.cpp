/*
 * Puts a camera shake, a veil, a camera fitter, a framing plate and a hint into test worlds, steps
 * the world and reads their state back. Boards are parsed from short texts and have cells one unit
 * wide, so expected sizes follow from the cell count. Times are counted in steps of 1/60 s: 15
 * steps are 0.25 s. The fitter and the shake move the same transform, so one test runs them
 * together. The last test draws a real frame to check how plate and veil lie over each other.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/board_text.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/runtime/shared.h"
#include "engine/runtime/transform.h"
#include "game/board/board_camera.h"
#include "game/board/board_frame.h"
#include "game/board/board_veil.h"
#include "game/board/camera_shake.h"
#include "game/board/hint_glimmer.h"
#include "tests/engine/render/render_fixture.h"
#include "tests/game/board/board_fixture.h"

namespace Ombrel::Game {
namespace {

using Engine::Vector3;
using Testing::ExpectNear;

// Members are initialised before the constructor body runs, so the body can use Eye and Home
// although they are declared below it. Eye has to stay above Shake, whose initialiser adds a
// component to it.
class CameraShakeTest : public Testing::BoardWorldTest {
  protected:
    CameraShakeTest() { Eye.GetTransform().SetLocalPosition(Home); }

    const Vector3 Home{1, 2, -10};
    Engine::GameObject& Eye = World.CreateObject("Eye");
    CameraShake& Shake = Eye.AddComponent<CameraShake>();
};

// The stronger of the old and the new value wins, up to 1: 0.8 then 0.3 stays 0.8, and 2 becomes
// 1. NaN and negative kicks must change nothing; a NaN let into the strength would spread through
// all later arithmetic.
TEST_F(CameraShakeTest, KicksNeverWeakenAShakeAndAreHeldToFullStrength) {
    Shake.Kick(0.8f);
    Shake.Kick(0.3f);
    EXPECT_FLOAT_EQ(Shake.Strength(), 0.8f);
    Shake.Kick(2);
    EXPECT_FLOAT_EQ(Shake.Strength(), 1);
    Shake.Kick(std::nanf(""));
    EXPECT_FLOAT_EQ(Shake.Strength(), 1);
    Shake.Kick(-1);
    EXPECT_FLOAT_EQ(Shake.Strength(), 1);
}

TEST_F(CameraShakeTest, AFullKickJittersWithinTheAmplitudeAndDiesOutInTheDecayTimeWhilePaused) {
    // The shake has to count unscaled time: on scaled time its strength would stay at 1 and the
    // check for 0 below would fail.
    World.GetTime().SetTimeScale(0);
    Shake.Kick(1);
    bool moved = false;
    // 0.38 s at 60 frames a second: gone after the 23rd frame.
    for (int frame = 1; frame <= 22; ++frame) {
        Step();
        const Vector3 offset = Eye.GetTransform().LocalPosition() - Home;
        EXPECT_LE(std::abs(offset.x), Shake.Amplitude + 1e-5f);
        EXPECT_LE(std::abs(offset.y), Shake.Amplitude + 1e-5f);
        EXPECT_FLOAT_EQ(offset.z, 0);
        // A single frame's jitter may happen to be close to zero, so one visible offset among the
        // 22 frames is enough.
        moved = moved || std::abs(offset.x) > 1e-4f || std::abs(offset.y) > 1e-4f;
        EXPECT_GT(Shake.Strength(), 0) << frame;
    }
    EXPECT_TRUE(moved);
    // 22 steps make 0.367 s, just short of 0.38; this one reaches 0.383 s and ends the shake.
    Step();
    EXPECT_EQ(Shake.Strength(), 0);
    Step();
    ExpectNear(Eye.GetTransform().LocalPosition(), Home);
    // Whoever else moves the camera keeps the move: only the shake's own offset is taken off.
    Eye.GetTransform().SetLocalPosition({3, 4, -10});
    Step(3);
    ExpectNear(Eye.GetTransform().LocalPosition(), {3, 4, -10});
}

class BoardVeilTest : public Testing::BoardViewTest {
  protected:
    BoardVeilTest() { View.Build(Core::BoardText::Parse("A S V\nM R A\nS V M")); }
    BoardVeil& Veil = BoardObject.AddComponent<BoardVeil>();
};

TEST_F(BoardVeilTest, TheVeilDarkensOverItsTimeAndStaysUntilLifted) {
    EXPECT_EQ(Veil.Alpha(), 0);
    EXPECT_FALSE(Veil.Showing());
    Veil.Show(0.5f);
    ASSERT_NE(Veil.Renderer(), nullptr);
    EXPECT_TRUE(Veil.Renderer()->Enabled());
    EXPECT_EQ(Veil.Renderer()->SortingOrder(), BoardVeil::Order);
    EXPECT_NEAR(Veil.Renderer()->Size().x, 3 + 2 * Veil.Margin, 1e-5f);
    EXPECT_NEAR(Veil.Renderer()->Size().y, 3 + 2 * Veil.Margin, 1e-5f);
    // 0.25 s is half of the 0.5 s asked for. Alpha() tells how far the fade has come, while the
    // renderer's own opacity ends at 0.72, so a full veil still lets 28% of the board through.
    Step(15);
    EXPECT_NEAR(Veil.Alpha(), 0.5f, 1e-3f);
    Step(30);
    EXPECT_NEAR(Veil.Renderer()->Colour().a, 0.72f, 1e-5f);
    EXPECT_TRUE(Veil.Showing());

    Veil.Hide(0);  // counts as 0.01 s
    // One step is longer than 0.01 s, so it ends the fade; the renderer is checked as switched off
    // a step later.
    Step();
    EXPECT_FALSE(Veil.Showing());
    EXPECT_EQ(Veil.Alpha(), 0);
    Step();
    EXPECT_FALSE(Veil.Renderer()->Enabled());
}

}  // namespace
}  // namespace Ombrel::Game

namespace Ombrel::Game {
namespace {

class BoardCameraTest : public Testing::BoardViewTest {
  protected:
    BoardCameraTest() {
        View.Build(Core::BoardText::Parse(
            "A S V M R A\nS V M R A S\nV M R A S V\nM R A S V M\nR A S V M R\nA S V M R A"));
        Eye.GetTransform().SetLocalPosition({0, 0, -10});
        World.SetScreenSize(1080, 2400);
        Fitter.Board = &View;
    }
    Engine::GameObject& Eye = World.CreateObject("Eye");
    Engine::Camera& Camera = Eye.AddComponent<Engine::Camera>();
    BoardCamera& Fitter = Eye.AddComponent<BoardCamera>();
};

// OrthographicSize is half the view's height. At 1080 × 2400 the width is 0.45 of the height, so
// six cells across need 6 / (2 × 0.45) = 6.6667. The board then covers 0.45 of the height, and its
// top lands at 0.012 + 0.45 = 0.462. In the second case the band is held at 0.2, so the size is 6
// / (2 × 0.2) = 15 and the top is 0.7 + 0.2 = 0.9.
TEST_F(BoardCameraTest, TheBoardFitsTheFreeBandAndTheHudLearnsItsTopEdge) {
    const struct {
        const char* Name;
        float BottomViewportY;
        float Size;
        float Top;
    } cases[] = {
        {"portrait phone, width bound", 0.012f, 6.6667f, 0.462f},
        {"band floored at a fifth of the screen", 0.7f, 15, 0.9f},
    };
    for (const auto& c : cases) {
        Fitter.BottomViewportY = c.BottomViewportY;
        Fitter.Fit();
        EXPECT_NEAR(Camera.OrthographicSize, c.Size, 1e-3f) << c.Name;
        EXPECT_NEAR(Fitter.BoardTopViewportY(), c.Top, 1e-4f) << c.Name;
        // The board's centre sits halfway between its bottom and top edges on the screen.
        const Vector3 centre = Camera.WorldToViewportPoint({0, 0, 0});
        EXPECT_NEAR(centre.y, (c.BottomViewportY + c.Top) / 2, 1e-4f) << c.Name;
        EXPECT_NEAR(centre.x, 0.5f, 1e-5f) << c.Name;
        EXPECT_FLOAT_EQ(Eye.GetTransform().Position().z, -10) << c.Name;
    }
}

TEST_F(BoardCameraTest, NoBoardOrNoScreenWidthLeavesTheCameraAlone) {
    Fitter.Fit();
    const float fitted = Camera.OrthographicSize;
    const Vector3 at = Eye.GetTransform().Position();
    // A single cell would need a much smaller size, so a fit that went ahead would show in the
    // comparison below. The first fit lacks a screen width, the second a board.
    View.Build(Core::BoardText::Parse("A"));
    World.SetScreenSize(0, 2400);
    Fitter.Fit();
    Fitter.Board = nullptr;
    World.SetScreenSize(720, 1280);
    Fitter.Fit();
    Step();
    EXPECT_FLOAT_EQ(Camera.OrthographicSize, fitted);
    ExpectNear(Eye.GetTransform().Position(), at);
}

TEST_F(BoardCameraTest, ADestroyedViewLeavesTheCameraWhereItWas) {
    Step();
    const Vector3 at = Eye.GetTransform().Position();
    World.Destroy(BoardObject);
    Step();
    // Board reads as false once its view is destroyed, so the new screen size below finds nothing
    // to fit.
    EXPECT_FALSE(Fitter.Board);
    World.SetScreenSize(2400, 1080);
    Step();
    Fitter.Fit();
    ExpectNear(Eye.GetTransform().Position(), at);
}

TEST_F(BoardCameraTest, AChangeOfScreenSizeRefitsOnItsOwn) {
    Step();
    EXPECT_NEAR(Camera.OrthographicSize, 6.6667f, 1e-3f);
    World.SetScreenSize(2400, 1080);  // landscape: height bound
    Step();
    // Here the width is ample and the six rows must fit into 0.62 of the height: 6 / 1.24 = 4.839.
    EXPECT_NEAR(Camera.OrthographicSize, 6 / (2 * 0.62f), 1e-3f);
}

TEST_F(BoardCameraTest, ARefitDuringAShakeLeavesTheCameraOnItsFittedPlaceOnceTheShakeDies) {
    CameraShake& shake = Eye.AddComponent<CameraShake>();
    Step();
    const Vector3 portrait = Eye.GetTransform().Position();
    shake.Kick(1);
    Step(5);
    ASSERT_GT((Eye.GetTransform().Position() - portrait).XY().Length(), 1e-4f)
        << "the shake moved the camera";
    // The screen turns while the camera is thrown about: the fit puts it on a new place.
    World.SetScreenSize(2400, 1080);
    Step();
    Fitter.Fit();
    // Taken straight after Fit, this is the fitted place with no shake offset in it. The shake
    // must not take off the offset it had added before the fit, or the camera would end up beside
    // this place for good.
    const Vector3 landscape = Eye.GetTransform().Position();
    Step(40);
    EXPECT_EQ(shake.Strength(), 0);
    ExpectNear(Eye.GetTransform().Position(), landscape, 1e-6f);
    EXPECT_FLOAT_EQ(Eye.GetTransform().Position().z, -10);
}

}  // namespace
}  // namespace Ombrel::Game

namespace Ombrel::Game {
namespace {

const char* const Board3 = "A S V\nM R A\nS V M";

// A plain white sprite with a border of 1 on each side. White lets the renderer's colour through
// unchanged, which the pixel test at the end relies on.
Engine::Shared<Engine::Sprite> SlicedWhite() {
    return Engine::Sprite::Whole(Engine::Texture::White(), 4, {1, 1, 1, 1});
}

class BoardFrameTest : public Testing::BoardViewTest {
  protected:
    BoardFrameTest() {
        Frame.FrameSprite = SlicedWhite();
        Frame.CellSprite = SlicedWhite();
        Eye.GetTransform().SetLocalPosition({0, -1, -10});
        Camera.SetPixelSize(100, 200);
        Camera.OrthographicSize = 4;  // 2 units of half-width
        View.Build(Core::BoardText::Parse(Board3));
    }
    Engine::GameObject& Eye = World.CreateObject("Eye");
    Engine::Camera& Camera = Eye.AddComponent<Engine::Camera>();
    BoardFrame& Frame = BoardObject.AddComponent<BoardFrame>();
};

TEST_F(BoardFrameTest, ThePlateBleedsPastTheViewsSidesAndBottomAndKeepsItsTop) {
    Frame.Build(Core::BoardText::Parse(Board3));
    ASSERT_NE(Frame.Plate(), nullptr);
    EXPECT_EQ(Frame.Plate()->SortingOrder(), -20);
    // Base 3.7 square at the origin; the view spans x −2..2, y −5..3.
    const Engine::Vector2 size = Frame.Plate()->Size();
    EXPECT_NEAR(size.x, 4.6f, 1e-4f);          // widened to the bleed margin of 0.3 past both sides
    EXPECT_NEAR(size.y, 1.85f + 5.3f, 1e-4f);  // down to 0.3 past the bottom, top kept
    ExpectNear(Frame.Plate()->GetTransform().Position(), {0, (1.85f - 5.3f) / 2, 0});
    // A view smaller than the plate never shrinks it.
    Camera.OrthographicSize = 0.5f;
    // At this size the view is only 0.5 wide; with the 0.3 margin it reaches 0.55 to each side,
    // well inside the plate's own 1.85.
    Frame.Bleed(&Camera);
    EXPECT_NEAR(Frame.Plate()->Size().x, 3.7f, 1e-4f);
    EXPECT_NEAR(Frame.Plate()->Size().y, 3.7f, 1e-4f);

    // One tile per cell, in board order, at the cell's centre.
    ASSERT_EQ(Frame.Cells()->Children().size(), 9u);
    // Tiles run along the rows, three to a row, so child 5 is column 2 of row 1: 1 × 3 + 2.
    const Engine::GameObject& tile = *Frame.Cells()->Children()[5];
    EXPECT_EQ(tile.Name(), "Cell 2,1");
    ExpectNear(tile.GetTransform().LocalPosition(), View.CellToLocal({2, 1}));
    EXPECT_NEAR(tile.GetComponent<Engine::SpriteRenderer>()->Size().x, 0.94f, 1e-5f);
}

TEST_F(BoardFrameTest, AShakenViewNeverShowsWhereThePlateEnds) {
    Frame.Build(Core::BoardText::Parse(Board3));
    const Engine::Vector3 plate = Frame.Plate()->GetTransform().Position();
    const Engine::Vector2 half = Frame.Plate()->Size() / 2;
    // The strongest shake moves the view by up to its amplitude along each axis.
    const float reach = CameraShake{}.Amplitude;
    // Both pushes go down, since the plate does not follow the view upward: its top stays at 1.85
    // while the view already reaches 3.
    for (const Engine::Vector2 push : {Engine::Vector2{-reach, -reach}, Engine::Vector2{reach, -reach}}) {
        Eye.GetTransform().SetLocalPosition({push.x, -1 + push.y, -10});
        const Engine::Rect view = Camera.ViewRect();
        EXPECT_LE(plate.x - half.x, view.x) << push.x;
        EXPECT_GE(plate.x + half.x, view.Max().x) << push.x;
        EXPECT_LE(plate.y - half.y, view.y) << push.x;
    }
}

TEST_F(BoardFrameTest, FadesMovePlateAndTilesTogetherFromWhereTheyStand) {
    Frame.Build(Core::BoardText::Parse(Board3));
    // A fade of zero length has to be done when StartRoutine returns, as no step runs before the
    // check.
    Frame.StartRoutine(Frame.Fade(0, 0));
    EXPECT_EQ(Frame.Alpha(), 0);
    Frame.SetAlpha(0.5f);
    Engine::RoutineHandle fade = Frame.StartRoutine(Frame.Fade(1, 0.5f));
    Step(15);  // half way: smoothstep gives half
    // Half way from 0.5 to 1 is 0.75; a fade that began at 0 would read about 0.5 here.
    EXPECT_NEAR(Frame.Alpha(), 0.75f, 0.02f);
    Step(20);
    EXPECT_FALSE(fade.Running());
    EXPECT_EQ(Frame.Alpha(), 1);
    Frame.SetAlpha(2);  // clamped
    Frame.SetAlpha(0.5f);
    // The fade multiplies each part's own opacity: at 0.5, 0.9 gives 0.45 for the plate and 0.14
    // gives 0.07 for a tile.
    EXPECT_NEAR(Frame.Plate()->Colour().a, 0.45f, 1e-5f);
    EXPECT_NEAR(Frame.Cells()->Children()[0]->GetComponent<Engine::SpriteRenderer>()->Colour().a, 0.07f,
                1e-5f);
    // A rebuild keeps the fade.
    Frame.Build(Core::BoardText::Parse("A S"));
    EXPECT_NEAR(Frame.Plate()->Colour().a, 0.45f, 1e-5f);
}

class HintGlimmerTest : public Testing::BoardViewTest {
  protected:
    HintGlimmerTest() {
        View.Build(Core::BoardText::Parse(Board3));
        Hint.MoteSprite = Testing::UnitSprite();
        Hint.AuraSprite = Testing::UnitSprite();
    }
    HintGlimmer& Hint = BoardObject.AddComponent<HintGlimmer>();
};

TEST_F(HintGlimmerTest, AShownHintStreamsMotesInAndFadesOutWhereItWasWhenCleared) {
    Hint.Show({0, 0});
    Hint.Show({2, 1});  // moves and recolours without counting another showing
    // A showing counts when it starts from a cleared hint: still 1 after the move, 2 after the
    // Clear and Show at the end.
    EXPECT_EQ(Hint.TimesShown, 1);
    Step(24);  // 0.4 s: fully present
    EXPECT_FLOAT_EQ(Hint.Presence(), 1);
    EXPECT_GT(Hint.MotesInFlight(), 0);
    ASSERT_NE(Hint.Aura(), nullptr);
    EXPECT_TRUE(Hint.Aura()->Enabled());
    ExpectNear(Hint.Aura()->GetTransform().LocalPosition(), View.CellToLocal({2, 1}));
    const Engine::Colour accent = View.AccentAt({2, 1});
    EXPECT_FLOAT_EQ(Hint.Aura()->Colour().r, accent.r);
    EXPECT_FLOAT_EQ(Hint.Aura()->Colour().g, accent.g);

    Hint.Clear();
    Step(15);
    EXPECT_NEAR(Hint.Presence(), 0.5f, 0.02f);
    Step(60);  // every mote lands and the aura goes out
    EXPECT_EQ(Hint.Presence(), 0);
    EXPECT_EQ(Hint.MotesInFlight(), 0);
    EXPECT_FALSE(Hint.Aura()->Enabled());
    Hint.Show({0, 0});
    EXPECT_EQ(Hint.TimesShown, 2);
}

TEST_F(HintGlimmerTest, NoMotesWithoutArtOrAStone) {
    Hint.MoteSprite = nullptr;
    Hint.Show({1, 1});
    Step(30);
    EXPECT_EQ(Hint.MotesInFlight(), 0);
    Hint.MoteSprite = Testing::UnitSprite();
    // The sprite is back, so the missing stone is now what keeps the motes away. The aura stays on
    // without it.
    View.Vanish({1, 1});
    Step(30);
    EXPECT_EQ(Hint.MotesInFlight(), 0);
    EXPECT_TRUE(Hint.Aura()->Enabled());
}

TEST(BoardDressingRenderTest, ThePlateFillsTheViewsFootAndTheVeilDarkensTheBoard) {
    Engine::Testing::TestFrame frame(32, 32, 4);  // the view spans −4..4 both ways
    Engine::GameObject& board = frame.world.CreateObject("Board");
    BoardView& view = board.AddComponent<BoardView>();
    view.Build(Core::BoardText::Parse(Board3));
    BoardFrame& plate = board.AddComponent<BoardFrame>();
    plate.FrameSprite = SlicedWhite();
    plate.FrameColour = {1, 0, 0, 1};
    plate.Build(Core::BoardText::Parse(Board3));
    BoardVeil& veil = board.AddComponent<BoardVeil>();
    veil.Show(0.01f);
    frame.world.Step(1.0 / 60);
    const Engine::Image image = frame.Draw();
    using Engine::Testing::Black;
    using Engine::Testing::Red;
    // The point at y 2.5 lies above the plate's top at 1.85 and stays black. The one at −1.9 is
    // 0.4 below the board but still under the veil, which had its full strength after one step:
    // 255 × (1 − 0.72) = 71.4, stored as 71. At −2.5 the veil has ended and the red is pure.
    Engine::Testing::ExpectPixels(frame, image,
                                  {{{-3.9f, 0}, Red},
                                   {{3.9f, -3.9f}, Red},
                                   {{0, -2.5f}, Red},
                                   {{0, 2.5f}, Black},
                                   {{0, -1.9f}, Engine::Rgba8{71, 0, 0, 255}}});
}

}  // namespace
}  // namespace Ombrel::Game
