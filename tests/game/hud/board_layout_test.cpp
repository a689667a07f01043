#include "game/hud/board_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/board_text.h"
#include "engine/render/camera.h"
#include "engine/runtime/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/gl/headless.h"
#include "tests/game/board/board_fixture.h"

namespace Ombrel::Game {
namespace {

using Engine::Rect;
using Engine::Vector2;

// The HUD as a scene lays it out: a full-screen rectangle on a canvas scaled for 1080 × 1920, its
// pieces as children, over a 6 × 6 board fitted by the board camera.
class BoardLayoutTest : public Testing::BoardViewTest {
  protected:
    BoardLayoutTest() : _gl(Engine::Testing::SharedGl()) {
        Engine::World::BuildScope scope(World);
        View.Build(Core::BoardText::Parse(
            "A S V M R A\nS V M R A S\nV M R A S V\nM R A S V M\nR A S V M R\nA S V M R A"));
        Eye.GetTransform().SetLocalPosition({0, 0, -10});
        Camera = &Eye.AddComponent<Engine::Camera>();
        Fitter = &Eye.AddComponent<BoardCamera>();
        Fitter->Board = &View;
        Engine::GameObject& canvas = World.CreateObject("Canvas");
        Canvas = &canvas.AddComponent<Engine::Canvas>();
        Canvas->Scaler = {{1080, 1920}, 0.5f};
        Engine::GameObject& hud = canvas.CreateChild("Hud");
        hud.AddComponent<Engine::RectTransform>().Stretch();  // the whole screen, as the layout needs
        Layout = &hud.AddComponent<BoardLayout>();
        Layout->Fit = Fitter;
        Layout->Base = &Piece(hud, "Base", {960, 330});
        Layout->AttackOrb = &Piece(hud, "Orb", {150, 150});
        Layout->Timer = &Piece(hud, "Timer", {200, 80});
        Layout->Callout = &Piece(hud, "Callout", {900, 200});
        Layout->BossName = &Piece(hud, "Name", {480, 56});
        Layout->BossBar = &Piece(hud, "Bar", {900, 40});
        Layout->BossValue = &Piece(hud, "Value", {440, 48}, -200);
        Layout->Readout = &Piece(hud, "Readout", {300, 48}, 300);
        Layout->Cast = &Piece(hud, "Cast", {700, 150});
        Layout->Tell = &Piece(hud, "Tell", {900, 60});
        Layout->MenuButton = &Piece(hud, "Menu", {60, 60});
        Layout->MusicButton = &Piece(hud, "Music", {60, 60});
    }
    static Engine::RectTransform& Piece(Engine::GameObject& parent, const std::string& name, Vector2 size,
                                        float x = 0) {
        auto& rect = parent.CreateChild(name).AddComponent<Engine::RectTransform>();
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition({x, 0});
        return rect;
    }
    Vector2 Screen() const { return Layout->GetComponent<Engine::RectTransform>()->Size(); }
    // A piece's rectangle in the HUD's space, from its lower-left corner.
    Rect Box(const Engine::Ref<Engine::RectTransform>& piece) const {
        const Rect own = piece->GetRect();
        const Engine::Vector3 at = piece->LocalPosition();
        return {own.x + at.x + Screen().x / 2, own.y + at.y + Screen().y / 2, own.width, own.height};
    }
    // The board's top edge on the screen, in HUD units from the bottom, read from the camera itself.
    float BoardTop() const { return Camera->WorldToViewportPoint({0, 3, 0}).y * Screen().y; }
    float BoardBottom() const { return Camera->WorldToViewportPoint({0, -3, 0}).y * Screen().y; }

    Engine::HeadlessGl& _gl;
    Engine::GameObject& Eye = World.CreateObject("Eye");
    Engine::Camera* Camera = nullptr;
    BoardCamera* Fitter = nullptr;
    BoardLayout* Layout = nullptr;
    Engine::Canvas* Canvas = nullptr;
};

void ExpectBox(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 0.05f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.05f) << what;
    EXPECT_NEAR(actual.width, expected.width, 0.05f) << what;
    EXPECT_NEAR(actual.height, expected.height, 0.05f) << what;
}

TEST_F(BoardLayoutTest, EveryPieceLandsInItsPlaceOnPhonesAndADesktopWindow) {
    const std::pair<int, int> screens[] = {{1080, 2340}, {720, 1560}, {1170, 2532}, {900, 1600}};
    for (const auto& [width, height] : screens) {
        const std::string screen = std::to_string(width) + "x" + std::to_string(height);
        World.SetScreenSize(width, height);
        Step();
        const float w = Screen().x, h = Screen().y;
        ASSERT_GT(h, 0) << screen;
        // The board stands on the base panel, overlapping it by BaseOverlap.
        ExpectBox(Box(Layout->Base), {(w - 960) / 2, 0, 960, 330}, screen + " base");
        EXPECT_NEAR(Fitter->BottomViewportY, (330 - 58) / h, 1e-6f) << screen;
        EXPECT_NEAR(BoardBottom(), 330 - 58, 0.05f) << screen;
        const float top = BoardTop();
        EXPECT_NEAR(top, Fitter->BoardTopViewportY() * h, 0.05f) << screen;

        // The stack from the top: name, bar, the value beside the readout, the cast runes, the tell.
        ExpectBox(Box(Layout->BossName), {(w - 480) / 2, h - 26 - 56, 480, 56}, screen + " name");
        ExpectBox(Box(Layout->BossBar), {(w - 900) / 2, h - 88 - 40, 900, 40}, screen + " bar");
        ExpectBox(Box(Layout->BossValue), {w / 2 - 200 - 220, h - 130 - 48, 440, 48}, screen + " value");
        ExpectBox(Box(Layout->Readout), {w / 2 + 300 - 150, h - 130 - 48, 300, 48}, screen + " readout");
        ExpectBox(Box(Layout->Cast), {(w - 700) / 2, h - 192 - 150, 700, 150}, screen + " cast");
        ExpectBox(Box(Layout->Tell), {(w - 900) / 2, h - 346 - 60, 900, 60}, screen + " tell");
        ExpectBox(Box(Layout->MenuButton), {w - 24 - 60, h - 26 - 60, 60, 60}, screen + " menu");
        ExpectBox(Box(Layout->MusicButton), {w - 24 - 72 - 60, h - 26 - 60, 60, 60}, screen + " music");

        // The orb just above the board's left top corner, the countdown right of it, the callout
        // halfway up to the board's top edge.
        ExpectBox(Box(Layout->AttackOrb), {96 - 75, top + 30 - 75, 150, 150}, screen + " orb");
        ExpectBox(Box(Layout->Timer), {96 + 75 + 14, top + 30 - 40, 200, 80}, screen + " timer");
        ExpectBox(Box(Layout->Callout), {(w - 900) / 2, top / 2 - 100, 900, 200}, screen + " callout");

        // Nothing overlaps and everything stays on the screen.
        const std::vector<std::pair<const char*, Rect>> pieces = {
            {"base", Box(Layout->Base)},         {"orb", Box(Layout->AttackOrb)},
            {"timer", Box(Layout->Timer)},       {"name", Box(Layout->BossName)},
            {"bar", Box(Layout->BossBar)},       {"value", Box(Layout->BossValue)},
            {"readout", Box(Layout->Readout)},   {"cast", Box(Layout->Cast)},
            {"tell", Box(Layout->Tell)},         {"menu", Box(Layout->MenuButton)},
            {"music", Box(Layout->MusicButton)},
        };
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const Rect& r = pieces[i].second;
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= w && r.y + r.height <= h)
                << screen << " " << pieces[i].first << " leaves the screen";
            for (std::size_t j = i + 1; j < pieces.size(); ++j)
                EXPECT_FALSE(r.Overlaps(pieces[j].second))
                    << screen << " " << pieces[i].first << " / " << pieces[j].first;
        }
        EXPECT_LT(Box(Layout->AttackOrb).Max().y, Box(Layout->Tell).y)
            << screen << ": the orb stays under the tell";
    }
}

TEST_F(BoardLayoutTest, AResizeLaysOutOnceInItsFrameAndAStillScreenNever) {
    World.SetScreenSize(1080, 2340);
    Step();
    // Moved by hand: a layout would put them back.
    Layout->BossName->SetAnchoredPosition({0, -400});
    Fitter->BottomViewportY = 0.5f;
    Step(3);
    EXPECT_EQ(Layout->BossName->AnchoredPosition().y, -400)
        << "an unchanged screen and board top run nothing";
    EXPECT_EQ(Fitter->BottomViewportY, 0.5f);

    World.SetScreenSize(1560, 720);  // turned to landscape
    Step();
    EXPECT_EQ(Layout->BossName->AnchoredPosition().y, -26) << "laid out in the frame of the change";
    const float h = Screen().y;
    EXPECT_NEAR(h, 720 / Canvas->ScaleFactor(), 1e-3f) << "measured in the new screen, not the last one";
    EXPECT_NEAR(Fitter->BottomViewportY, (330 - 58) / h, 1e-6f);
    Layout->BossName->SetAnchoredPosition({0, -400});
    Step(2);
    EXPECT_EQ(Layout->BossName->AnchoredPosition().y, -400) << "and only once";
}

TEST_F(BoardLayoutTest, NoCameraOrNoBoardTopYetLeavesThePiecesWhereTheyAre) {
    World.SetScreenSize(1080, 2340);
    Fitter->Board = nullptr;  // the camera has fitted nothing, so it reports no top edge
    Step();
    EXPECT_EQ(Layout->BossName->AnchoredPosition().y, 0);
    Fitter->Board = &View;
    Layout->Fit = nullptr;
    Step();
    EXPECT_EQ(Layout->BossName->AnchoredPosition().y, 0);
    Layout->Fit = Fitter;  // tried again each frame until it lays out
    Step();
    EXPECT_EQ(Layout->BossName->AnchoredPosition().y, -26);
}

}  // namespace
}  // namespace Ombrel::Game
