/*
 * Builds the screens through ScreenBuilders and checks that they come back complete and wired. A
 * test opens a build scope on its own world, keeps the pointer the builder yields, lets the scope
 * close, then shows the screen and clicks it as a player would, reading the outcome from labels,
 * the career or recorded callbacks. Two tests look at appearance instead: one measures the
 * contrast of card names with the WCAG formula defined here, the other draws the skills screen off
 * screen and compares single pixels.
 */
#include "game/screens/screen_builders.h"

#include <gtest/gtest.h>

#include <memory>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/progression/challenge.h"
#include "core/progression/lessons.h"
#include "core/progression/skills.h"
#include "engine/render/render_target.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/gl/headless.h"
#include "tests/game/screens/screen_fixture.h"
#include "tests/game/storage/store_fixture.h"

namespace Ombrel::Game {
namespace {

using Testing::ScreenParts;

class ScreenBuildersTest : public StoreTest {
  protected:
    ScreenParts parts;
    ScreenBuilders::ScreenArt art;
};

TEST_F(ScreenBuildersTest, TheSkillsScreenGetsATabPageAndScrollPerPathAndACardPerNodeAllWired) {
    SkillsScreen* screen = nullptr;
    {
        Engine::World::BuildScope scope(parts.World);
        screen = &ScreenBuilders::BuildSkills(parts.Root, art);
    }
    // These assert rather than expect, because the code below indexes Tabs[2] and walks the cards.
    ASSERT_EQ(screen->Tabs.size(), 5u);
    ASSERT_EQ(screen->Pages.size(), 5u);
    ASSERT_EQ(screen->Scrolls.size(), 5u);
    ASSERT_EQ(screen->Cards.size(), Core::Skills::All().size());
    for (std::size_t i = 0; i < screen->Cards.size(); ++i) {
        const SkillsScreen::Card& card = screen->Cards[i];
        const Core::Node* node = Core::Skills::Find(card.Id);
        ASSERT_NE(node, nullptr) << card.Id;
        EXPECT_EQ(card.Path, node->Path);
        EXPECT_TRUE(card.Button && card.Art && card.Lit && card.Glow) << card.Id;
    }
    EXPECT_FALSE(screen->Showing());

    auto career = std::make_shared<Core::Career>(Testing::CareerWith({"weave"}));
    screen->Show(career);
    // Tabs follow the order of the paths, so index 2 is Essence. Clicking the button instead of
    // calling ShowPath proves that the builder connected it.
    ScreenParts::Click(*screen->Tabs[2].Button);
    EXPECT_EQ(screen->Open(), Core::SkillPath::Essence);
    const std::string root = Core::Skills::At(Core::SkillPath::Essence, Core::Rung::Root, 1)->Id;
    // If no card carried the id nothing would be clicked, and the check of Selected below would
    // fail.
    for (const SkillsScreen::Card& card : screen->Cards) {
        if (card.Id == root) ScreenParts::Click(*card.Button);
    }
    EXPECT_EQ(screen->Selected(), root);
    ScreenParts::Click(*screen->TakeButton);
    EXPECT_EQ(screen->TakeLabel->Text, "TAKEN");
    // The single point from "weave" pays for the root, which costs 1. Once it is undone the tab
    // shows an empty text, not a count of zero.
    EXPECT_EQ(screen->Tabs[2].Points->Text, "1 PT");
    ScreenParts::Click(*screen->UndoButton);
    EXPECT_EQ(screen->Tabs[2].Points->Text, "");
    ScreenParts::Click(*screen->CloseButton);
    EXPECT_FALSE(screen->Showing());
}

TEST_F(ScreenBuildersTest, TheRewardsScreenListsEveryChallengeAndItsResetAsksTheDialog) {
    RewardsScreen* screen = nullptr;
    ConfirmDialog* confirm = nullptr;
    {
        Engine::World::BuildScope scope(parts.World);
        // The dialog has to exist first, because the rewards screen is handed a pointer to it.
        confirm = &ScreenBuilders::BuildConfirm(parts.Root, art);
        screen = &ScreenBuilders::BuildRewards(parts.Root, art, confirm);
    }
    const auto& challenges = Core::Challenges::All();
    ASSERT_EQ(screen->Rows.size(), challenges.size());
    for (std::size_t i = 0; i < challenges.size(); ++i) {
        // Rows are compared index by index, so they must keep the order of the challenge list as
        // well as its contents.
        EXPECT_EQ(screen->Rows[i].Id, challenges[i].Id);
        EXPECT_EQ(screen->Rows[i].Title->Text, challenges[i].Title);
        EXPECT_EQ(screen->Rows[i].Points->Text, "+" + std::to_string(challenges[i].Points));
    }
    auto career = std::make_shared<Core::Career>(Testing::CareerWith({"weave"}));
    screen->Show(career);
    ScreenParts::Click(*screen->ResetButton);
    EXPECT_TRUE(screen->ConfirmingReset());
    EXPECT_EQ(confirm->YesLabel->Text, "RESET");
    EXPECT_EQ(confirm->NoLabel->Text, "KEEP");
    ScreenParts::Click(*confirm->YesButton);
    // The test and the screen share one career, so the reset made through the dialog is visible
    // here.
    EXPECT_EQ(career->Earned(), 0);
}

TEST_F(ScreenBuildersTest, TheLessonMenuHasAButtonPerLessonInOrderAndTheOtherScreensAreWired) {
    TutorialMenu* menu = nullptr;
    PauseScreen* pause = nullptr;
    TutorialPanel* panel = nullptr;
    RankingsScreen* rankings = nullptr;
    {
        Engine::World::BuildScope scope(parts.World);
        menu = &ScreenBuilders::BuildTutorialMenu(parts.Root, art);
        pause = &ScreenBuilders::BuildPause(parts.Root, art);
        panel = &ScreenBuilders::BuildTutorialPanel(parts.Root, art);
        rankings = &ScreenBuilders::BuildRankings(parts.Root, art, 6);
    }
    ASSERT_EQ(menu->LessonButtons.size(), Core::Lessons::All().size());
    std::vector<int> chosen;
    // Clicking in reverse catches buttons that all report one index or merely count clicks. With
    // three lessons the record would be 2, 1, 0 and then -1, the value for the button that plays
    // them all.
    menu->Chosen.Add([&](int i) { chosen.push_back(i); });
    menu->Show();
    for (auto it = menu->LessonButtons.rbegin(); it != menu->LessonButtons.rend(); ++it)
        ScreenParts::Click(**it);
    ScreenParts::Click(*menu->AllButton);
    std::vector<int> expected;
    // The size becomes an int before the count down, as an unsigned index never drops below 0 and
    // the loop would not end.
    for (int i = static_cast<int>(Core::Lessons::All().size()) - 1; i >= 0; --i) expected.push_back(i);
    expected.push_back(-1);
    EXPECT_EQ(chosen, expected);

    int resumed = 0;
    pause->Resumed.Add([&] { ++resumed; });
    pause->Show();
    ScreenParts::Click(*pause->ResumeButton);
    EXPECT_EQ(resumed, 1);
    EXPECT_TRUE(pause->MenuButton);
    EXPECT_TRUE(panel->SkipButton && panel->Caption && panel->Progress && panel->Group);
    EXPECT_EQ(rankings->Rows.size(), 6u);
    rankings->Show(nullptr);
    EXPECT_TRUE(rankings->Empty->Owner().ActiveSelf());
}

// WCAG's relative luminance of an sRGB colour, and the contrast ratio of two colours (1 to 21).
float Luminance(Engine::Colour c) {
    // Undoes the sRGB curve: a short straight piece near black, a power of 2.4 above it. Gray 118
    // is 0.463 as a fraction and about 0.181 once linear.
    auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    // The weights add up to 1, so white gives 1 and black 0. Alpha plays no part, so callers must
    // check opacity themselves.
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}
float Contrast(Engine::Colour a, Engine::Colour b) {
    const float la = Luminance(a), lb = Luminance(b);
    // Taking the larger over the smaller makes the order of arguments irrelevant. The 0.05 keeps
    // the divisor above zero and sets the upper limit: 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

TEST(ContrastTest, MatchesTheKnownRatios) {
    EXPECT_NEAR(Contrast(Engine::Colour::White(), Engine::Colour::Black()), 21, 1e-3);
    EXPECT_NEAR(Contrast({0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1}), 1, 1e-6);
    // The gray (118, 118, 118) is the darkest that reads 4.5:1 on white.
    EXPECT_NEAR(Contrast(ScreenText::Rgb(118, 118, 118), Engine::Colour::White()), 4.54f, 0.01f);
}

// Every card's name, whatever the card's state, is written on an opaque band of its own that lies over
// the card's face and rune, in a colour that reads at least 4.5:1 against it.
TEST_F(ScreenBuildersTest, EveryCardNameReadsAtLeastFourAndAHalfToOneOnItsBand) {
    SkillsScreen* screen = nullptr;
    {
        Engine::World::BuildScope scope(parts.World);
        screen = &ScreenBuilders::BuildSkills(parts.Root, art);
    }
    auto career = std::make_shared<Core::Career>(Testing::CareerWith({"weave"}));
    screen->Show(career);
    int locked = 0;
    for (const SkillsScreen::Card& card : screen->Cards) {
        SCOPED_TRACE(card.Id);
        Engine::GameObject& root = card.Button->Owner();
        Engine::GameObject* band = root.Find("NameBand");
        ASSERT_NE(band, nullptr);
        const auto* name = band->Find("Name") ? band->Find("Name")->GetComponent<Engine::Label>() : nullptr;
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->Text, Core::Skills::Find(card.Id)->Name);
        const Engine::Colour behind = band->GetComponent<Engine::UiImage>()->Colour;
        // The ratio below means something only if both colours are opaque, since Contrast ignores
        // alpha.
        EXPECT_EQ(behind.a, 1) << "nothing of the card shows through the band";
        EXPECT_EQ(name->Colour.a, 1);
        // Siblings are drawn in index order, so the higher index ends up on top.
        EXPECT_GT(band->SiblingIndex(), card.Art->Owner().SiblingIndex()) << "the band lies over the rune";
        EXPECT_GE(Contrast(name->Colour, behind), 4.5f);
        // Counted so that the test cannot pass without having met a locked card, whose colours
        // differ from the others.
        locked += card.Art->Colour == screen->CardLocked ? 1 : 0;
    }
    EXPECT_GT(locked, 0) << "locked cards were among those checked";
}

// The built skills screen, drawn: cards of a held node, of one held back by points (open) and of one
// whose rung below is missing (locked).
TEST_F(ScreenBuildersTest, TheBuiltSkillsScreenDrawsItsCardsInTheirColours) {
    // Fetched before the render target is made, which needs a GL context to exist.
    Engine::HeadlessGl& gl = Engine::Testing::SharedGl();
    (void)gl;
    constexpr int Width = 540, FrameHeight = 960;
    Engine::RenderTarget target(Width, FrameHeight, "Skills frame");
    // 540 / 1080 and 960 / 1920 are both 0.5, so one canvas unit covers half a pixel on either
    // axis.
    parts.Canvas.Scaler = {{1080, 1920}, 0.5f};
    parts.Canvas.System().SetScreenSize(Engine::Vector2{Width, FrameHeight});
    parts.Canvas.System().SetTargetFramebuffer(target.Framebuffer());
    SkillsScreen* screen = nullptr;
    {
        Engine::World::BuildScope scope(parts.World);
        screen = &ScreenBuilders::BuildSkills(parts.Root, art);
    }
    auto career = std::make_shared<Core::Career>(Testing::CareerWith({"weave"}));
    // Spends the career's only point, which leaves "momentum.affinity" short of points alone and
    // "momentum.affinity2" without the rank below it.
    ASSERT_TRUE(career->Assign("momentum.edge", 1));
    screen->Show(career);
    screen->Select("momentum.affinity");
    target.Clear({0, 0, 0, 1});
    parts.World.Step(1.0 / 60.0);
    const Engine::Image frame = target.ReadPixels();
    // The picture is written only when the variable is set; the checks below do not depend on it.
    if (const char* dir = std::getenv("OMBREL_TEST_DATA")) {
        Engine::SavePng(frame, std::filesystem::path(dir) / "screens_skills_built.png");
    }
    auto pixelOf = [&](std::string_view id, Engine::Vector2 offset) {
        for (const SkillsScreen::Card& card : screen->Cards) {
            if (card.Id != id) continue;
            const Engine::Vector3 at = card.Art->GetTransform().Position();
            // Positions count up from the bottom while image rows count down from the top, hence
            // the flip: a y of 512 reads row 960 - 1 - 512 = 447. The offset is in frame pixels,
            // not canvas units.
            return frame.At(static_cast<int>(at.x + offset.x),
                            frame.Height - 1 - static_cast<int>(at.y + offset.y));
        }
        return Engine::Rgba8{};
    };
    auto rgba = [](Engine::Colour c) {
        auto byte = [](float v) { return static_cast<std::uint8_t>(v * 255 + .5f); };
        return Engine::Rgba8{byte(c.r), byte(c.g), byte(c.b), 255};
    };
    // A corner of each card's rune, clear of its name.
    const Engine::Vector2 corner{-12, 12};
    EXPECT_TRUE(Engine::Testing::Near(pixelOf("momentum.edge", corner), rgba(screen->CardTaken)));
    EXPECT_TRUE(Engine::Testing::Near(pixelOf("momentum.affinity", corner), rgba(screen->CardOpen)));
    EXPECT_TRUE(Engine::Testing::Near(pixelOf("momentum.affinity2", corner), rgba(screen->CardLocked)));
    // The selected card's glow shows round its face (beside it, level with the card's middle).
    const Engine::Vector2 beside{80, -13};
    EXPECT_TRUE(Engine::Testing::Near(pixelOf("momentum.affinity", beside), rgba(screen->PointsLit)));
    // A card that is not selected serves as the counter-check: the lit colour must come from the
    // glow and not from the page behind.
    EXPECT_FALSE(Engine::Testing::Near(pixelOf("momentum.affinity2", beside), rgba(screen->PointsLit)));
}

}  // namespace
}  // namespace Ombrel::Game
