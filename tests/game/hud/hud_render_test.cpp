// The board HUD drawn headless over an empty board on two phone screens, read back and checked by
// its pixels: the bars, vessels and readouts show, each where the layout put it, none on another.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/boss_script.h"
#include "core/encounter.h"
#include "core/ruleset.h"
#include "engine/gl/image.h"
#include "engine/render/render_target.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/gl/headless.h"
#include "tests/game/hud/hud_rig.h"

namespace Ombrel::Game {
namespace {

using Engine::Rect;
using Engine::Rgba8;

// A rectangle's place on the screen in pixels (origin lower-left): the canvas's world is the screen.
Rect OnScreen(const Engine::RectTransform& rect) {
    // Two opposite corners are enough as long as the rectangle isn't rotated; taking the smaller
    // and larger of each coordinate keeps the size positive even under a mirrored scale.
    const Rect own = rect.GetRect();
    const Engine::Affine2 world = rect.GetTransform().LocalToWorld();
    const Engine::Vector2 a = world.Apply(own.Min()), b = world.Apply(own.Max());
    return Rect::MinMax({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
}

// Image rows run from the top down while y runs upward, so y = 0 reads row Height - 1. Bounds are
// not checked here; Count does that before calling.
Rgba8 At(const Engine::Image& image, float x, float y) {
    return image.At(static_cast<int>(x), image.Height - 1 - static_cast<int>(y));
}

// Box edges are cut to whole pixels, so x = 10.7 with width 5 covers columns 10 to 14. Pixels off
// the image are skipped, and a box with no height or width gives 0.
template <class Test>
int Count(const Engine::Image& image, const Rect& box, Test test) {
    int n = 0;
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height); ++y)
        for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width); ++x)
            if (x >= 0 && y >= 0 && x < image.Width && y < image.Height && test(At(image, x + .5f, y + .5f)))
                ++n;
    return n;
}

bool Parchment(Rgba8 p) {
    return p.R > 200 && p.G > 185 && p.B > 150;
}
// Asks for a lead over the other channels as well as brightness, so white and grey don't pass:
// (180, 100, 90) does, (180, 130, 90) does not.
bool Reddish(Rgba8 p) {
    return p.R > 120 && p.R > p.G + 60 && p.R > p.B + 40;
}
// Blue may come within 10 of green, so a bluish green such as (60, 150, 130) still counts.
bool Greenish(Rgba8 p) {
    return p.G > 120 && p.G > p.R + 40 && p.G > p.B + 10;
}

// The parameter is the screen's width and height in pixels.
class HudRenderTest : public ::testing::TestWithParam<std::pair<int, int>> {};

// Sets up a fight in progress, lets the HUD run for half a second, draws one clean frame and then
// judges that image against the rectangles of the layout.
TEST_P(HudRenderTest, TheHudOverAnEmptyBoardShowsEveryPieceApart) {
    const auto [width, height] = GetParam();
    const std::string screen = std::to_string(width) + "x" + std::to_string(height);
    // Asked for before the render target is made, since that needs a current GL context; the call
    // matters, not the reference.
    Engine::HeadlessGl& gl = Engine::Testing::SharedGl();
    (void)gl;
    Engine::RenderTarget target(width, height, "HUD");
    Engine::World world;
    world.GetTime().SetCaptureStep(1.0 / 60);
    world.SetScreenSize(width, height);
    Testing::HudRig rig(world);
    rig.Canvas->System().SetTargetFramebuffer(target.Framebuffer());

    Core::Encounter fight(Core::BossScript::Stage(1), 1, 0);
    // Takes a third of the boss's health, which the fill's width is checked against below; the
    // next hit takes the player from 30 to 21.
    fight.HitBoss(fight.BossMaxHp() / 3, 0, nullptr);
    fight.HitPlayer(9, 0, nullptr);
    fight.ArmBlocks(2, false);
    rig.Boss->Bind(&fight);
    Core::Ruleset rules;
    rig.Hud->Configure(&rules);
    Core::PayoutTotals totals;
    totals.Momentum = 4;
    totals.Guard = 12;
    totals.Essence = 30;
    totals.Resonance = 21;
    totals.Damage = 187;
    rig.Hud->SetScored(false);
    rig.Hud->SetTotals(totals, 3);
    rig.Boss->Say("The pages turn against you.");
    rig.Cast->Form(Core::AfflictionKind::Threat, 2, 3);
    for (int i = 0; i < 30; ++i) {
        world.Step(1.0 / 60);
        rig.Hud->SetWindow(1840, 2000);
    }
    // Clears away what earlier steps drew, so the image holds the single frame drawn by the next
    // step. The clear colour is dark enough to fail each of the colour tests below.
    target.Clear({0.05f, 0.06f, 0.09f, 1});
    world.Step(1.0 / 60);
    const Engine::Image image = target.ReadPixels();
    // Saves the picture for looking at only when the variable is set; no check depends on it.
    if (const char* dir = std::getenv("OMBREL_TEST_DATA"))
        Engine::SavePng(image, std::filesystem::path(dir) / ("game_hud_" + screen + ".png"));

    const BoardLayout& layout = *rig.Layout;
    // The bars: the boss's two thirds full of its hatched red, the player's 21 of 30 green.
    const Rect bossFill = OnScreen(*rig.Boss->BossFill);
    const Rect bossBar = OnScreen(*layout.BossBar);
    // The full fill is narrower than its bar by 8 canvas units, turned into pixels by the scale
    // factor, so the share is taken of what remains.
    EXPECT_NEAR(bossFill.width / (bossBar.width - 8 * rig.Canvas->ScaleFactor()), 2 / 3.0f, 0.02f) << screen;
    // The hatching leaves part of the fill in other shades, so 40 percent of its area is enough.
    EXPECT_GT(Count(image, bossFill, Reddish), bossFill.width * bossFill.height * 0.4f) << screen;
    const Rect playerFill = OnScreen(*rig.PlayerFill);
    EXPECT_GT(Count(image, playerFill, Greenish), playerFill.width * playerFill.height * 0.5f) << screen;
    // Right of the boss's fill the frame shows its dark inside, not the fill.
    const Rect emptyPart{bossFill.x + bossFill.width + 6, bossFill.y + 4, 40, bossFill.height - 8};
    EXPECT_EQ(Count(image, emptyPart, Reddish), 0) << screen;

    // Each vessel shows its rim in its accent; the full one is ready, its silhouette filled.
    for (std::size_t i = 0; i < 5; ++i) {
        const PoolVessel& vessel = *rig.Hud->PoolVessels[i];
        const Rect box = OnScreen(Engine::RectTransformOf(vessel.Owner()));
        const Engine::Colour accent = vessel.Accent;
        const auto lit = [&](Rgba8 p) {
            const float r = p.R / 255.0f, g = p.G / 255.0f, b = p.B / 255.0f;
            // Compares the ratio of red to green plus blue, which stays the same when a colour is
            // dimmed. The 0.01 avoids dividing by zero on black, and the brightness floor drops
            // dark pixels, whose ratio says little. An accent needs some green or blue for its own
            // ratio to be finite.
            return std::abs(r / (g + b + 0.01f) - accent.r / (accent.g + accent.b)) < 0.25f &&
                   r + g + b > 0.6f;
        };
        EXPECT_GT(Count(image, box, lit), 200) << screen << " vessel " << i;
    }
    EXPECT_EQ(rig.Hud->PoolVessels[2]->Showing, PoolVessel::State::Ready);

    // Every readout has ink.
    const std::vector<std::pair<const char*, const Engine::Label*>> labels = {
        {"boss name", rig.Boss->BossName.Get()},  {"boss value", rig.Boss->BossValue.Get()},
        {"player value", rig.PlayerValue},        {"damage", rig.Hud->DamageValue.Get()},
        {"weaves", rig.Hud->WeaveValue.Get()},    {"word", rig.Hud->DamageLabel.Get()},
        {"tell", rig.Boss->Tell.Get()},           {"blocks", rig.Boss->Blocks.Get()},
        {"timer", rig.Hud->TimerText.Get()},      {"pool 0", rig.Hud->PoolValues[0].Get()},
        {"pool 4", rig.Hud->PoolValues[4].Get()},
    };
    for (const auto& [name, label] : labels) {
        // The three channels must add up to more than 420, so a grey of 141 counts as ink and one
        // of 140 does not.
        const auto ink = [](Rgba8 p) { return p.R + p.G + p.B > 420; };
        EXPECT_GT(Count(image, OnScreen(label->GetRectTransform()), ink), 30) << screen << " " << name;
    }
    // The cast's three runes show under the boss value, white.
    const Rect cast = OnScreen(*layout.Cast);
    EXPECT_GT(Count(image, cast, [](Rgba8 p) { return p.R > 200 && p.G > 200 && p.B > 200; }), 300) << screen;

    // The pieces lie apart and on the screen.
    const std::vector<std::pair<const char*, Rect>> pieces = {
        {"base", OnScreen(*layout.Base)},
        {"orb", OnScreen(*layout.AttackOrb)},
        {"timer", OnScreen(*layout.Timer)},
        {"name", OnScreen(*layout.BossName)},
        {"bar", bossBar},
        {"value", OnScreen(*layout.BossValue)},
        {"readout", OnScreen(*layout.Readout)},
        {"cast", cast},
        {"tell", OnScreen(*layout.Tell)},
        {"menu", OnScreen(*layout.MenuButton)},
        {"music", OnScreen(*layout.MusicButton)},
    };
    // Half a pixel of slack at the screen's edges absorbs rounding.
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Rect& r = pieces[i].second;
        EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= width + 0.5f &&
                    r.y + r.height <= height + 0.5f)
            << screen << " " << pieces[i].first;
        // Starting at i + 1 compares each pair once, 55 pairs for the 11 pieces, and never a piece
        // with itself.
        for (std::size_t j = i + 1; j < pieces.size(); ++j)
            EXPECT_FALSE(r.Overlaps(pieces[j].second))
                << screen << " " << pieces[i].first << " / " << pieces[j].first;
    }
    // Between the tell and the orb lies the board's headroom, left clear.
    const Rect orb = OnScreen(*layout.AttackOrb);
    const Rect tell = OnScreen(*layout.Tell);
    // Runs from 2 pixels above the orb's top to 2 below the tell's bottom, so soft edges of either
    // don't count.
    const Rect gap{orb.x, orb.y + orb.height + 2, orb.width, tell.y - orb.y - orb.height - 4};
    // This has to stop the test: a gap of negative height holds no pixels, and the count below
    // would then be 0 whatever was drawn.
    ASSERT_GT(gap.height, 0) << screen << ": the orb sits under the tell";
    EXPECT_EQ(Count(image, gap, Parchment), 0) << screen;
}

// Both screens have the same 6:13 shape, so they differ only in pixel count and with it the
// canvas's scale.
INSTANTIATE_TEST_SUITE_P(Phones, HudRenderTest,
                         ::testing::Values(std::pair{1080, 2340}, std::pair{720, 1560}),
                         [](const auto& instance) {
                             // Gives names such as 1080x2340, made of letters and digits only, as
                             // the test library requires.
                             return std::to_string(instance.param.first) + "x" +
                                    std::to_string(instance.param.second);
                         });

}  // namespace
}  // namespace Ombrel::Game
