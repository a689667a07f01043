// Frames of the real scenes at a phone's 1080 × 2340, headless: the title's three pages, a lesson step
// with its panel, and the rankings after a bot run. Each is kept as a PNG beside the tests for a look.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/gl/image.h"
#include "engine/runtime/world.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/run_start.h"
#include "game/flow/title_screen.h"
#include "game/hud/pool_vessel.h"
#include "game/scenes/game_setup.h"
#include "game/scenes/title_scene.h"
#include "game/screens/button_press.h"
#include "game/screens/skills_screen.h"
#include "game/storage/store_folder.h"
#include "tests/game/scenes/shot_run.h"

namespace Ombrel::Game {
namespace {

using Testing::FrameCues;
using Testing::ShotRun;

constexpr int Width = 1080;
constexpr int Height = 2340;

// Runs the game headless at a size (the phone's by default) from a scene, drawing every frame, and
// returns the pictures taken, by name.
std::map<std::string, Engine::Image> Shoot(const std::filesystem::path& data, const std::string& scene,
                                           FrameCues cues, std::function<void()> atStart = {},
                                           Engine::Vector2 size = {Width, Height}) {
    ShotRun run;
    run.Data = data;
    run.Scene = scene;
    run.Width = static_cast<int>(size.x);
    run.Height = static_cast<int>(size.y);
    run.PngPrefix = "scene_";
    run.AtStart = std::move(atStart);
    std::map<std::string, Engine::Image> pictures;
    for (auto& [name, shot] : run.Shoot(std::move(cues)).Shots) pictures[name] = std::move(shot.Picture);
    return pictures;
}

TitleScreen& Title(Engine::World& world) {
    return *world.FindObject(TitleScene::Title)->GetComponent<TitleScreen>();
}

// Pixels of a box (image rows from the top, fractions of the frame) close to a colour.
int Near(const Engine::Image& image, float x0, float y0, float x1, float y1, Engine::Rgba8 colour,
         int tolerance = 24) {
    int count = 0;
    for (int y = static_cast<int>(y0 * image.Height); y < static_cast<int>(y1 * image.Height); ++y)
        for (int x = static_cast<int>(x0 * image.Width); x < static_cast<int>(x1 * image.Width); ++x) {
            const Engine::Rgba8 p = image.At(x, y);
            if (std::abs(p.R - colour.R) <= tolerance && std::abs(p.G - colour.G) <= tolerance &&
                std::abs(p.B - colour.B) <= tolerance)
                ++count;
        }
    return count;
}

// Light pixels of a box: text in the scenes' ink or gold (or dimmer, with a lower floor).
int Light(const Engine::Image& image, float x0, float y0, float x1, float y1, int floor = 190) {
    int count = 0;
    for (int y = static_cast<int>(y0 * image.Height); y < static_cast<int>(y1 * image.Height); ++y)
        for (int x = static_cast<int>(x0 * image.Width); x < static_cast<int>(x1 * image.Width); ++x)
            if (image.At(x, y).R > floor) ++count;
    return count;
}

class SceneShots : public ::testing::Test {
  protected:
    Testing::FirstLaunch _data;
};

TEST_F(SceneShots, TheTitlesThreePages) {
    auto shots = Shoot(_data.Path(), "Title",
                       {{60, {nullptr, "title_play"}},
                        {61, {[](Engine::World& w) { Title(w).ShowSkills(); }, ""}},
                        {63, {nullptr, "title_skills"}},
                        {64, {[](Engine::World& w) { Title(w).ShowPage(TitlePage::Rankings); }, ""}},
                        {66, {nullptr, "title_rankings"}}});
    ASSERT_EQ(shots.size(), 3u);
    for (const auto& [name, shot] : shots) {
        ASSERT_EQ(shot.Width, Width) << name;
        ASSERT_EQ(shot.Height, Height) << name;
        EXPECT_GT(Light(shot, 0.05f, 0.91f, 0.95f, 0.97f), 3000) << name << ": the page bar's three words";
    }
    const Engine::Image& play = shots["title_play"];
    EXPECT_GT(Light(play, 0.1f, 0.05f, 0.9f, 0.16f), 20000) << "the name";
    EXPECT_GT(Light(play, 0.3f, 0.41f, 0.7f, 0.49f), 1500) << "the start button's word";
    EXPECT_GT(Light(play, 0.02f, 0.36f, 0.98f, 0.40f, 140), 1500) << "the stage line";
    // The skills page: its two tabs on top, the open one's marker in gold, the tree's panel below.
    const Engine::Image& skills = shots["title_skills"];
    EXPECT_LT(Light(skills, 0.1f, 0.05f, 0.9f, 0.16f), 20000) << "no name over the tabs";
    EXPECT_GT(Near(skills, 0.1f, 0.066f, 0.45f, 0.069f, {232, 197, 106, 255}, 30), 2000)
        << "the tree tab's marker";
    EXPECT_LT(Near(skills, 0.55f, 0.066f, 0.9f, 0.069f, {232, 197, 106, 255}, 30), 100);
    // The rankings of a new player: the empty line alone, no start button.
    const Engine::Image& rankings = shots["title_rankings"];
    EXPECT_GT(Light(rankings, 0.2f, 0.265f, 0.8f, 0.316f), 300) << "No runs yet.";
    EXPECT_LT(Light(rankings, 0.3f, 0.41f, 0.7f, 0.49f), 100);
}

// An object's rectangle on the screen, in pixels with the origin at the lower left.
Engine::Rect ScreenBox(const Engine::GameObject& object) {
    const Engine::RectTransform* rect = object.GetComponent<Engine::RectTransform>();
    const Engine::Rect local = rect->GetRect();
    const Engine::Affine2 toScreen = object.GetTransform().LocalToWorld();
    return Engine::Rect::MinMax(toScreen.Apply(local.Min()), toScreen.Apply(local.Max()));
}
bool Inside(const Engine::Rect& inner, const Engine::Rect& outer, float slack = 0.5f) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

// The skill tree at every phone size and on a tablet: the panel on the screen, clear of the tabs above
// it and the page bar below, the whole tree in view (every card inside the tree's view, none scrolled
// away), every button in reach, and each path's tab showing its emblem.
TEST_F(SceneShots, TheSkillTreeFitsEveryScreenWithEveryTabShowingItsEmblem) {
    const Engine::Vector2 sizes[] = {{720, 1560}, {1080, 2340}, {1170, 2532}, {1440, 3120}, {1536, 2048}};
    for (const Engine::Vector2 size : sizes) {
        const std::string name =
            std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y));
        SCOPED_TRACE(name);
        struct Boxes {
            Engine::Rect Panel, Tree, Take, Undo, Close, RewardsTab, Bar;
            std::vector<Engine::Rect> Cards, Emblems;
        } boxes;
        auto measure = [&](Engine::World& w) {
            TitleScreen& title = Title(w);
            const SkillsScreen& skills = *title.Skills;
            boxes.Panel = ScreenBox(*skills.Owner().Find("Panel"));
            boxes.Tree = ScreenBox(skills.Scrolls[static_cast<std::size_t>(skills.Open())]->Owner());
            boxes.Take = ScreenBox(skills.TakeButton->Owner());
            boxes.Undo = ScreenBox(skills.UndoButton->Owner());
            boxes.Close = ScreenBox(skills.CloseButton->Owner());
            boxes.RewardsTab = ScreenBox(title.RewardsTabButton->Owner());
            boxes.Bar = ScreenBox(title.PlayButton->Owner());
            for (const SkillsScreen::Card& card : skills.Cards)
                if (card.Path == skills.Open()) boxes.Cards.push_back(ScreenBox(card.Button->Owner()));
            for (const SkillsScreen::Tab& tab : skills.Tabs)
                boxes.Emblems.push_back(ScreenBox(tab.Emblem->Owner()));
        };
        auto shots = Shoot(_data.Path(), "Title",
                           {{2,
                             {[](Engine::World& w) {
                                  // The cover's fade-in is not what is looked at here.
                                  Title(w).FadeInSeconds = 0;
                                  Title(w).ShowSkills();
                              },
                              ""}},
                            {4, {measure, "skills_" + name}}},
                           {}, size);
        const Engine::Image& shot = shots["skills_" + name];
        ASSERT_FALSE(shot.Empty());
        const Engine::Rect screen{0, 0, size.x, size.y};
        EXPECT_TRUE(Inside(boxes.Panel, screen));
        EXPECT_FALSE(boxes.Panel.Overlaps(boxes.RewardsTab)) << "the rewards tab stays clear of the panel";
        EXPECT_FALSE(boxes.Panel.Overlaps(boxes.Bar)) << "the page bar stays clear of the panel";
        EXPECT_TRUE(Inside(boxes.Tree, boxes.Panel));
        ASSERT_EQ(boxes.Cards.size(), 12u);
        for (const Engine::Rect& card : boxes.Cards) EXPECT_TRUE(Inside(card, boxes.Tree));
        for (const Engine::Rect& button : {boxes.Take, boxes.Undo, boxes.Close}) {
            EXPECT_TRUE(Inside(button, boxes.Panel));
            EXPECT_GT(button.height, size.y * 0.02f) << "big enough to press";
        }
        // An emblem is the path's coloured stone on a dark medallion: strongly coloured pixels.
        ASSERT_EQ(boxes.Emblems.size(), 5u);
        for (const Engine::Rect& emblem : boxes.Emblems) {
            int coloured = 0, all = 0;
            for (int y = static_cast<int>(emblem.y); y < static_cast<int>(emblem.y + emblem.height); ++y)
                for (int x = static_cast<int>(emblem.x); x < static_cast<int>(emblem.x + emblem.width); ++x) {
                    const Engine::Rgba8 p = shot.At(x, shot.Height - 1 - y);
                    ++all;
                    coloured += std::max({p.R, p.G, p.B}) - std::min({p.R, p.G, p.B}) > 40 ? 1 : 0;
                }
            EXPECT_GT(coloured, all / 16) << "a tab shows its emblem";
        }
    }
}

// Every button of both scenes, the pool vessels among them, presses in under a finger.
TEST_F(SceneShots, EveryButtonInBothScenesPressesIn) {
    for (const char* scene : {"Title", "Board"}) {
        SCOPED_TRACE(scene);
        int buttons = 0, vessels = 0;
        std::vector<std::string> without;
        std::function<void(const Engine::GameObject&)> walk = [&](const Engine::GameObject& object) {
            const bool button = object.GetComponent<Engine::Button>() != nullptr;
            const bool vessel = object.GetComponent<PoolVessel>() != nullptr;
            buttons += button ? 1 : 0;
            vessels += vessel ? 1 : 0;
            if ((button || vessel) && !object.GetComponent<ButtonPress>()) without.push_back(object.Name());
            for (const Engine::GameObject* child : object.Children()) walk(*child);
        };
        Shoot(_data.Path(), scene,
              {{2,
                {[&](Engine::World& w) {
                     for (const Engine::GameObject* root : w.Roots()) walk(*root);
                 },
                 ""}}});
        const bool board = std::string(scene) == "Board";
        // The board: pause, music, the pause screen's two and the lesson panel's skip; the title has more.
        EXPECT_GE(buttons, board ? 5 : 20);
        EXPECT_EQ(vessels, board ? 5 : 0);
        EXPECT_TRUE(without.empty()) << without.front();
    }
}

TEST_F(SceneShots, ALessonStepWithItsPanel) {
    auto shots = Shoot(_data.Path(), "Board", {{120, {nullptr, "lesson_step"}}},
                       [] { RunStart::BeginTutorial(0, false); });
    ASSERT_EQ(shots.count("lesson_step"), 1u);
    const Engine::Image& shot = shots["lesson_step"];
    // The caption panel hangs from the top with its words; the board's stones below it.
    EXPECT_GT(Light(shot, 0.05f, 0.02f, 0.95f, 0.17f), 1500) << "the caption and the progress line";
    int coloured = 0;
    for (int y = Height / 3; y < Height * 2 / 3; y += 4)
        for (int x = 0; x < Width; x += 4) {
            const Engine::Rgba8 p = shot.At(x, y);
            coloured += (std::max({p.R, p.G, p.B}) - std::min({p.R, p.G, p.B})) > 80 ? 1 : 0;
        }
    EXPECT_GT(coloured, 2000) << "the lesson's board of coloured stones";
}

TEST_F(SceneShots, TheRankingsAfterABotRun) {
    {
        // The bot plays a run from stage 5 into the folder, undrawn, and the game quits at the title.
        Engine::LaunchOptions options;
        options.Headless = true;
        options.FrameMs = 1000.0 / 64;
        options.Frames = 2000000;
        options.DataPath = _data.Path();
        options.Settings = {{"bot", "1"}, {"stage", "5"}, {"seed", "20240101"}};
        Engine::Application::Config config;
        config.Options = GameSetup::Options();
        Engine::Application app(std::move(config), options);
        const std::string first = GameSetup::Install(app);
        ASSERT_EQ(app.Run(first), 0);
        StoreFolder::Forget();
    }
    auto shots = Shoot(_data.Path(), "Title",
                       {{2, {[](Engine::World& w) { Title(w).ShowPage(TitlePage::Rankings); }, ""}},
                        {60, {nullptr, "rankings_after_run"}}});
    const Engine::Image& shot = shots["rankings_after_run"];
    ASSERT_FALSE(shot.Empty());
    // The first row holds the run in gold; the empty line is gone.
    constexpr Engine::Rgba8 Gold{232, 197, 106, 255};
    EXPECT_GT(Near(shot, 0.02f, 0.171f, 0.98f, 0.214f, Gold, 40), 300);
    EXPECT_LT(Light(shot, 0.2f, 0.265f, 0.8f, 0.316f), 50) << "no empty line";
}

}  // namespace
}  // namespace Ombrel::Game
