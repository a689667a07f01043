// Real frames of the screens, drawn headless and read back.
#include <gtest/gtest.h>

#include <memory>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/render_target.h"
#include "engine/ui/ui_system.h"
#include "game/screens/pause_screen.h"
#include "game/screens/rankings_screen.h"
#include "game/screens/skills_screen.h"
#include "tests/engine/gl/headless.h"
#include "tests/game/screens/screen_fixture.h"

namespace Ombrel::Game {
namespace {

using Engine::Testing::Near;

constexpr int Width = 540;
constexpr int FrameHeight = 960;
constexpr Engine::Rgba8 Background{20, 24, 32, 255};
constexpr Engine::Rgba8 Panel{40, 120, 200, 255};

// A phone-shaped screen laid out for 1080 x 1920 and drawn at half that size.
class ScreenFrameTest : public ::testing::Test {
  protected:
    // The shared GL is fetched in the initializer list because the render target, made right after
    // it, needs a context.
    ScreenFrameTest() : _gl(Engine::Testing::SharedGl()), target(Width, FrameHeight, "Screen frame") {
        parts.Canvas.Scaler = {{1080, 1920}, 0.5f};
        parts.Canvas.System().SetScreenSize(Engine::Vector2{Width, FrameHeight});
        // Sends the canvas into the test's own target, which Draw clears and reads back.
        parts.Canvas.System().SetTargetFramebuffer(target.Framebuffer());
    }

    Engine::GameObject& Place(Engine::GameObject& object, Engine::Vector2 at, Engine::Vector2 size) {
        // Both anchors and the pivot sit at the middle, so the position is the offset of the
        // object's centre from its parent's centre, in canvas units. The object is returned so
        // that a component can be added in the same expression.
        Engine::RectTransformOf(object).SetLayout({{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, at, size});
        return object;
    }

    // Clears, steps the world once and reads the target back. Because it clears each time, a test
    // may change the screen and draw again without traces of the earlier frame.
    Engine::Image Draw(const std::string& name) {
        target.Clear({Background.R / 255.0f, Background.G / 255.0f, Background.B / 255.0f, 1});
        parts.World.Step(1.0 / 60.0);
        Engine::Image image = target.ReadPixels();
        if (const char* dir = std::getenv("OMBREL_TEST_DATA")) {
            Engine::SavePng(image, std::filesystem::path(dir) / ("screens_" + name + ".png"));
        }
        return image;
    }
    // The pixel under a point in canvas units about the screen's centre.
    static Engine::Rgba8 At(const Engine::Image& image, Engine::Vector2 units) {
        // Canvas units are halved into pixels and counted from the middle of the frame. The point
        // {-300, 60} becomes x = 270 - 150 = 120 and y = 480 + 30 = 510, which is image row 960 -
        // 1 - 510 = 449.
        const int x = static_cast<int>(Width / 2 + units.x / 2);
        const int y = static_cast<int>(FrameHeight / 2 + units.y / 2);
        return image.At(x, image.Height - 1 - y);
    }
    // Whether any pixel of a box (canvas units about the centre) is near the colour.
    static bool Shows(const Engine::Image& image, Engine::Vector2 at, Engine::Vector2 size,
                      Engine::Colour colour) {
        // Adding a half before the cast rounds to the nearest byte instead of cutting off.
        const Engine::Rgba8 want{static_cast<std::uint8_t>(colour.r * 255 + .5f),
                                 static_cast<std::uint8_t>(colour.g * 255 + .5f),
                                 static_cast<std::uint8_t>(colour.b * 255 + .5f), 255};
        // A step of 2 units is one pixel, so the scan skips none: a box of 200 x 100 units takes
        // 100 x 50 samples.
        for (float y = at.y - size.y / 2; y < at.y + size.y / 2; y += 2) {
            for (float x = at.x - size.x / 2; x < at.x + size.x / 2; x += 2) {
                // One match is enough, since glyphs fill just part of their box and their edges
                // blend into the background.
                if (Near(At(image, {x, y}), want, 8)) return true;
            }
        }
        return false;
    }

    // Declaration order matters: members are built from top to bottom, so the context comes before
    // the target, and destroyed from bottom to top, so the world goes before the target it draws
    // into.
    Engine::HeadlessGl& _gl;
    Engine::RenderTarget target;
    Testing::ScreenParts parts;
};

TEST_F(ScreenFrameTest, AHiddenScreenDrawsNothingAndLetsTouchesThrough) {
    PauseScreen* pause = nullptr;
    {
        Engine::World::BuildScope scope(parts.World);
        Engine::GameObject& root = Place(parts.Object("Pause"), {0, 0}, {800, 600});
        pause = &root.AddComponent<PauseScreen>();
        pause->Group = root.AddComponent<Engine::CanvasGroup>();
        auto& panel = root.AddComponent<Engine::UiImage>();
        panel.Colour = {Panel.R / 255.0f, Panel.G / 255.0f, Panel.B / 255.0f, 1};
    }
    Engine::Image hidden = Draw("pause_hidden");
    EXPECT_TRUE(Near(At(hidden, {0, 0}), Background));
    // The screen was never told to hide, so this also proves that it starts hidden. The ray is in
    // frame pixels: (270, 480) is the middle.
    EXPECT_EQ(nullptr, parts.Canvas.System().Raycast(Engine::Vector2{Width / 2, FrameHeight / 2}));

    pause->Show();
    Engine::Image shown = Draw("pause_shown");
    EXPECT_TRUE(Near(At(shown, {0, 0}), Panel));
    // The panel is 600 units tall and ends 300 above the centre, so 400 lies outside it.
    EXPECT_TRUE(Near(At(shown, {0, 400}), Background));
    EXPECT_EQ(&pause->Owner(), parts.Canvas.System().Raycast(Engine::Vector2{Width / 2, FrameHeight / 2}));
}

TEST_F(ScreenFrameTest, TheBestRunIsDrawnInGoldAndAnUnscoredScoreInTheMutedColour) {
    RankingsScreen* table = nullptr;
    {
        Engine::World::BuildScope scope(parts.World);
        table = &parts.Object("Rankings").AddComponent<RankingsScreen>();
        for (int i = 0; i < 2; ++i) {
            // The rows' centres land at y = 200 and y = 0, the heights at which the boxes are
            // sampled below.
            Engine::GameObject& row =
                Place(parts.Object("Row" + std::to_string(i)), {0, 200.0f - 200 * i}, {900, 120});
            auto label = [&](const char* name, float x) {
                auto& text = Place(row.CreateChild(name), {x, 0}, {200, 100}).AddComponent<Engine::Label>();
                text.FontSize = 72;
                text.Wrap = false;
                return &text;
            };
            // Two slots stay null, so Show has to fill a row that lacks those parts.
            table->Rows.push_back(
                {row, label("Rank", -350), label("Stage", -100), nullptr, label("Score", 200), nullptr});
        }
    }
    auto run = [](int stage, bool scored, int score) {
        auto r = std::make_shared<Core::RunRecord>();
        r->Stage = stage, r->Scored = scored, r->Score = score;
        return r;
    };
    Core::RunLedger ledger;
    ledger.Add(run(5, true, 777));
    ledger.Add(run(2, false, 0));
    table->Show(ledger);
    Engine::Image frame = Draw("rankings");
    EXPECT_TRUE(Shows(frame, {-350, 200}, {200, 100}, table->Gold));
    EXPECT_TRUE(Shows(frame, {200, 200}, {200, 100}, table->Gold));
    // Gold belongs to the best run alone; the second row must show none of it.
    EXPECT_FALSE(Shows(frame, {-350, 0}, {200, 100}, table->Gold));
    EXPECT_TRUE(Shows(frame, {-350, 0}, {200, 100}, table->Muted));
    EXPECT_TRUE(Shows(frame, {200, 0}, {200, 100}, table->Muted));
}

TEST_F(ScreenFrameTest, SkillCardsAreDrawnTakenOpenOrLockedWithTheSelectionGlowing) {
    SkillsScreen* skills = nullptr;
    const char* ids[] = {"momentum.edge", "momentum.affinity", "momentum.edge2"};
    {
        Engine::World::BuildScope scope(parts.World);
        Engine::GameObject& root = Place(parts.Object("Skills"), {0, 0}, {1080, 1920});
        skills = &root.AddComponent<SkillsScreen>();
        skills->Group = root.AddComponent<Engine::CanvasGroup>();
        for (int i = 0; i < 3; ++i) {
            // Each card's layers are told apart by height above its centre: the dot reaches 30
            // units, the art 100 and the halo 130. So 0 samples the dot if it is on, 60 the art,
            // and 120 the halo or, without one, the background.
            Engine::GameObject& card = Place(root.CreateChild(ids[i]), {-300.0f + 300 * i, 0}, {200, 200});
            // The glow is a larger halo behind the art; the lit mark a small dot over it.
            auto& glow = Place(card.CreateChild("Glow"), {0, 0}, {260, 260}).AddComponent<Engine::UiImage>();
            glow.Colour = {1, 0.8f, 0.2f, 1};
            auto& art = Place(card.CreateChild("Art"), {0, 0}, {200, 200}).AddComponent<Engine::UiImage>();
            auto& lit = Place(card.CreateChild("Lit"), {0, 0}, {60, 60}).AddComponent<Engine::UiImage>();
            lit.Colour = {0.2f, 0.9f, 0.3f, 1};
            // The button slot is null because this test selects by calling Select, not by tapping.
            skills->Cards.push_back(
                {ids[i], Core::SkillPath::Momentum, Core::Rung::Root, 1, nullptr, art, lit, glow});
        }
        // Slightly gray, so that a taken card can be told from the white of an open one.
        skills->CardTaken = {0.9f, 0.9f, 0.9f, 1};
    }
    auto career = std::make_shared<Core::Career>(Testing::CareerWith({"weave", "seven"}));
    ASSERT_TRUE(career->Assign("momentum.edge", 1));
    skills->Show(career);
    skills->Select("momentum.affinity");
    Engine::Image frame = Draw("skills_cards");

    auto rgba = [](Engine::Colour c) {
        auto byte = [](float v) { return static_cast<std::uint8_t>(v * 255 + .5f); };
        return Engine::Rgba8{byte(c.r), byte(c.g), byte(c.b), 255};
    };
    // Taken: its art in the taken colour with the lit mark on, and no halo.
    EXPECT_TRUE(Near(At(frame, {-300, 60}), rgba(skills->CardTaken)));
    // The dot's own colour in bytes: 0.2, 0.9 and 0.3 of 255 round to 51, 230 and 77.
    EXPECT_TRUE(Near(At(frame, {-300, 0}), Engine::Rgba8{51, 230, 77, 255}));
    EXPECT_TRUE(Near(At(frame, {-300, 120}), Background));
    // Open and selected: white art inside its halo.
    EXPECT_TRUE(Near(At(frame, {0, 0}), rgba(skills->CardOpen)));
    EXPECT_TRUE(Near(At(frame, {0, 120}), Engine::Rgba8{255, 204, 51, 255}));
    // The second rank, open now that the first is held.
    EXPECT_TRUE(Near(At(frame, {300, 0}), rgba(skills->CardOpen)));

    // Without the first rank the second is locked.
    skills->Show(std::make_shared<Core::Career>());
    frame = Draw("skills_cards_locked");
    EXPECT_TRUE(Near(At(frame, {300, 0}), rgba(skills->CardLocked)));
    EXPECT_TRUE(Near(At(frame, {0, 120}), Background));  // the selection went with the new show
}

}  // namespace
}  // namespace Ombrel::Game
