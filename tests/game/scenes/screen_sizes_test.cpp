// Every screen a player meets, at every size the game is played at: phones from 720 × 1560 to
// 1440 × 3120, a tablet and a landscape window (which plays in a portrait column). One headless run
// per size walks the title's pages, a stage-5 fight with callouts over edge cells, the pause screen and
// its question, and a lesson step, drawing only the frames it looks at. Each frame is kept as a PNG
// beside the tests for a look.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/camera.h"
#include "engine/runtime/world.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/board/board_view.h"
#include "game/flow/game_director.h"
#include "game/flow/run_start.h"
#include "game/flow/title_screen.h"
#include "game/hud/callout.h"
#include "game/scenes/board_scene.h"
#include "game/scenes/game_setup.h"
#include "game/scenes/title_scene.h"
#include "game/screens/confirm_dialog.h"
#include "game/screens/pause_screen.h"
#include "tests/game/scenes/shot_run.h"

namespace Ombrel::Game {
namespace {

using Engine::Rect;
using Engine::Vector2;
using Engine::Vector3;

using Testing::Boxes;
using Testing::Shot;

// A box in screen pixels from four corners of a rectangle in an object's own space.
Rect ScreenBox(const Engine::Transform& transform, Rect local) {
    Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (Vector2 corner :
         {local.Min(), local.Max(), Vector2{local.x, local.Max().y}, Vector2{local.Max().x, local.y}}) {
        const Vector3 p = transform.TransformPoint(Vector3(corner));
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::MinMax(lo, hi);
}

Rect BoxOf(const Engine::GameObject& object) {
    return ScreenBox(object.GetTransform(),
                     Engine::RectTransformOf(const_cast<Engine::GameObject&>(object)).GetRect());
}

// Where a label's words are, as last drawn: empty for no words.
Rect WordsOf(const Engine::Label& label) {
    const Engine::TextLayout& layout = label.Layout();
    if (layout.Lines.empty() || layout.Width <= 0) return {};
    float left = 1e30f, right = -1e30f, bottom = 1e30f, top = -1e30f;
    for (const Engine::TextLine& line : layout.Lines) {
        if (line.Width <= 0) continue;
        left = std::min(left, line.Left);
        right = std::max(right, line.Left + line.Width);
        bottom = std::min(bottom, line.Baseline - line.Descent);
        top = std::max(top, line.Baseline + line.Ascent);
    }
    return ScreenBox(label.GetTransform(), Rect::MinMax({left, bottom}, {right, top}));
}

bool Inside(const Rect& inner, const Rect& outer, float slack = 0.5f) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.Max().x <= outer.Max().x + slack && inner.Max().y <= outer.Max().y + slack;
}

std::string Show(const Rect& r) {
    return "(" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + ", " +
           std::to_string(static_cast<int>(r.width)) + " x " + std::to_string(static_cast<int>(r.height)) +
           ")";
}

// The longest figures the HUD's top rows show: a five-digit score, the last wave at full health.
constexpr const char* LongestScore = "99999";
constexpr const char* LongestBoss = "WAVE 9  \xC2\xB7  999 / 999";

// Finds an object by a path from a named root.
Engine::GameObject& Named(Engine::World& world, const char* root, std::string_view path = {}) {
    Engine::GameObject* object = world.FindObject(root);
    if (object && !path.empty()) object = object->Find(path);
    if (!object) throw std::runtime_error(std::string("no ") + root + "/" + std::string(path));
    return *object;
}

Engine::Label& LabelAt(Engine::World& world, const char* root, std::string_view path) {
    return *Named(world, root, path).GetComponent<Engine::Label>();
}

// The title's pages, a fight at stage 5, the pause screen and a lesson, as frame numbers and steps.
Testing::FrameCues Walk() {
    const auto title = [](Engine::World& w) -> TitleScreen& {
        return *Named(w, TitleScene::Title).GetComponent<TitleScreen>();
    };
    const auto director = [](Engine::World& w) -> GameDirector& {
        return *Named(w, BoardScene::Director).GetComponent<GameDirector>();
    };
    const auto titleBoxes = [](Engine::World& w, Boxes& boxes) {
        boxes["line"] = WordsOf(LabelAt(w, TitleScene::Canvas, "PlayPage/Logo/Line"));
        boxes["name"] = WordsOf(LabelAt(w, TitleScene::Canvas, "PlayPage/Logo/Name"));
        boxes["stage"] = WordsOf(LabelAt(w, TitleScene::Canvas, "PlayPage/StageLine"));
        boxes["start"] = BoxOf(Named(w, TitleScene::Canvas, "PlayPage/Start"));
        boxes["bar"] = BoxOf(Named(w, TitleScene::Canvas, "Bar"));
        boxes["skills"] = BoxOf(Named(w, TitleScene::Canvas, "SkillsPages/Skills/Panel"));
        boxes["rewards"] = BoxOf(Named(w, TitleScene::Canvas, "SkillsPages/Rewards/Panel"));
        boxes["tabs"] = BoxOf(Named(w, TitleScene::Canvas, "SkillsHeader"));
    };
    // Over an edge cell, held long enough to be looked at.
    const auto slamAt = [director](Core::Coord cell, const char* words) {
        return [director, cell, words](Engine::World& w) {
            GameDirector& d = director(w);
            d.Callout->Clear();
            const Vector3 at = d.Board->GetTransform().TransformPoint(d.Board->CellToLocal(cell));
            d.Callout->SlamAt(words, GameDirector::Gold, at, 10);
        };
    };
    const auto fightBoxes = [director](Engine::World& w, Boxes& boxes) {
        const char* hud = BoardScene::Hud;
        boxes["bossName"] = WordsOf(LabelAt(w, hud, "BossName"));
        boxes["bossValue"] = WordsOf(LabelAt(w, hud, "BossValue"));
        boxes["damageLabel"] = WordsOf(LabelAt(w, hud, "Readout/DamageLabel"));
        boxes["damage"] = WordsOf(LabelAt(w, hud, "Readout/Damage"));
        boxes["weave"] = WordsOf(LabelAt(w, hud, "Readout/Weave"));
        boxes["bar"] = BoxOf(Named(w, hud, "BossBar"));
        boxes["tell"] = WordsOf(LabelAt(w, hud, "Tell"));
        boxes["pause"] = BoxOf(Named(w, hud, "PauseButton"));
        boxes["music"] = BoxOf(Named(w, hud, "MusicButton"));
        boxes["orb"] = BoxOf(Named(w, hud, "Orb"));
        boxes["timer"] = WordsOf(LabelAt(w, hud, "Timer/Text"));
        boxes["base"] = BoxOf(Named(w, hud, "Base"));
        boxes["callout"] = WordsOf(LabelAt(w, hud, "Callout"));
        // The board's stones: from the first cell's corner to the last's.
        GameDirector& d = director(w);
        const Engine::Camera& camera = *Engine::Camera::Main(w);
        const BoardView& board = *d.Board;
        const auto corner = [&](Core::Coord cell, float dx, float dy) {
            const Vector3 local =
                board.CellToLocal(cell) + Vector3(dx * board.CellSize(), dy * board.CellSize(), 0);
            const Vector3 p = camera.WorldToScreenPoint(board.GetTransform().TransformPoint(local));
            return Vector2{p.x, p.y};
        };
        boxes["board"] = Rect::MinMax(corner({0, board.Height() - 1}, -.5f, -.5f),
                                      corner({board.Width() - 1, 0}, .5f, .5f));
    };
    const auto overlayBoxes = [](Engine::World& w, Boxes& boxes) {
        const char* overlay = BoardScene::Overlay;
        boxes["resume"] = BoxOf(Named(w, overlay, "Pause/Panel/Resume"));
        boxes["menu"] = BoxOf(Named(w, overlay, "Pause/Panel/Menu"));
        boxes["pausePanel"] = BoxOf(Named(w, overlay, "Pause/Panel"));
        boxes["confirmPanel"] = BoxOf(Named(w, overlay, "Confirm/Panel"));
        boxes["yes"] = BoxOf(Named(w, overlay, "Confirm/Panel/Yes"));
        boxes["no"] = BoxOf(Named(w, overlay, "Confirm/Panel/No"));
        boxes["lesson"] = BoxOf(Named(w, overlay, "LessonPanel"));
    };
    const auto longest = [](Engine::World& w) {
        // Set late, over whatever the director showed this frame.
        LabelAt(w, BoardScene::Hud, "Readout/DamageLabel").Text = "SCORE";
        LabelAt(w, BoardScene::Hud, "Readout/Damage").Text = LongestScore;
        LabelAt(w, BoardScene::Hud, "Readout/Weave").Text = "99";
        LabelAt(w, BoardScene::Hud, "BossValue").Text = LongestBoss;
    };
    return {
        {60, {nullptr, "title_play", titleBoxes}},
        {61, {[title](Engine::World& w) { title(w).ShowSkills(); }, ""}},
        {63, {nullptr, "title_skills", titleBoxes}},
        {64, {[title](Engine::World& w) { title(w).ShowRewards(); }, ""}},
        {66, {nullptr, "title_rewards", titleBoxes}},
        {67, {[title](Engine::World& w) { title(w).ShowPage(TitlePage::Rankings); }, ""}},
        {69, {nullptr, "title_rankings", titleBoxes}},
        {70,
         {[](Engine::World& w) {
              RunStart::At(5, false);
              w.LoadScene(AppScenes::Board);
          },
          ""}},
        {160, {slamAt({0, 0}, "Threat blocked"), ""}},
        {180, {.Act = longest, .Shot = "fight_left", .Measure = fightBoxes, .Late = true}},
        {181, {slamAt({5, 3}, "5\xC3\x97 Goo"), ""}},
        {200, {.Act = longest, .Shot = "fight_right", .Measure = fightBoxes, .Late = true}},
        {201, {[](Engine::World& w) { w.GetInput().Escape(); }, ""}},
        {205, {nullptr, "pause", overlayBoxes}},
        {206,
         {[](Engine::World& w) {
              Named(w, BoardScene::Overlay, "Pause").GetComponent<PauseScreen>()->AskToLeave();
          },
          ""}},
        {208, {nullptr, "pause_confirm", overlayBoxes}},
        {209,
         {[](Engine::World& w) {
              RunStart::BeginTutorial(0, false);
              w.LoadScene(AppScenes::Board);
          },
          ""}},
        {330,
         {nullptr, "lesson",
          [fightBoxes, overlayBoxes](Engine::World& w, Boxes& b) {
              fightBoxes(w, b);
              overlayBoxes(w, b);
          }}},
    };
}

// Runs the walk headless at a size, drawing only the frames it looks at, and returns its shots by name;
// `column` gets the game's screen within the window.
std::map<std::string, Shot> Play(const std::filesystem::path& data, int width, int height, Rect& column) {
    Testing::ShotRun run;
    run.Data = data;
    run.Width = width;
    run.Height = height;
    run.DrawEveryFrame = false;
    run.PngPrefix = "sizes_" + std::to_string(width) + "x" + std::to_string(height) + "_";
    Testing::ShotRun::Result result = run.Shoot(Walk());
    column = result.Column;
    return std::move(result.Shots);
}

class ScreenSizes : public ::testing::TestWithParam<std::pair<int, int>> {
  protected:
    Testing::FirstLaunch _data;
};

// No two boxes of a list share any pixel, and each lies wholly on the screen.
void ExpectApartAndOnScreen(const Shot& shot, const std::vector<std::string>& names, const Rect& screen,
                            const std::string& where) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        const Rect& a = shot.Measured.at(names[i]);
        EXPECT_TRUE(Inside(a, screen)) << where << ": " << names[i] << " " << Show(a) << " leaves the screen";
        for (std::size_t j = i + 1; j < names.size(); ++j)
            EXPECT_FALSE(a.Overlaps(shot.Measured.at(names[j])))
                << where << ": " << names[i] << " " << Show(a) << " runs into " << names[j] << " "
                << Show(shot.Measured.at(names[j]));
    }
}

TEST_P(ScreenSizes, EveryScreenFitsWholeAndNothingRunsIntoAnything) {
    const auto [width, height] = GetParam();
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    Rect column;
    std::map<std::string, Shot> shots = Play(_data.Path(), width, height, column);
    ASSERT_EQ(shots.size(), 9u) << size;
    // The game's screen: the whole window up to a tablet's shape, a centred portrait column beyond.
    EXPECT_LE(column.width / column.height, GameSetup::WidestAspect + 0.01f) << size;
    EXPECT_NEAR(column.x * 2 + column.width, static_cast<float>(width), 1) << size << ": centred";
    const Rect screen{0, 0, column.width, column.height};

    for (const auto& [name, shot] : shots) {
        const std::string where = size + " " + name;
        ASSERT_EQ(shot.Picture.Width, width) << where;
        ASSERT_EQ(shot.Picture.Height, height) << where;
        // Beside a column the window stays black: nothing is drawn outside the game's screen.
        int lit = 0;
        for (int y = 0; y < height; y += 7)
            for (int x = 0; x < static_cast<int>(column.x) - 1; x += 5) {
                const Engine::Rgba8 left = shot.Picture.At(x, y), right = shot.Picture.At(width - 1 - x, y);
                lit += (std::max({left.R, left.G, left.B}) > 8) + (std::max({right.R, right.G, right.B}) > 8);
            }
        EXPECT_EQ(lit, 0) << where << ": drawn outside the column";
    }

    // The title: the name, its subtitle, the stage line, start and the page bar apart; the skills and
    // rewards panels under the tabs and over the bar.
    ExpectApartAndOnScreen(shots["title_play"], {"name", "line", "stage", "start", "bar"}, screen,
                           size + " title");
    ExpectApartAndOnScreen(shots["title_skills"], {"tabs", "skills", "bar"}, screen, size + " skills");
    ExpectApartAndOnScreen(shots["title_rewards"], {"tabs", "rewards", "bar"}, screen, size + " rewards");

    for (const char* fight : {"fight_left", "fight_right"}) {
        const Shot& shot = shots[fight];
        const std::string where = size + " " + fight;
        // The top rows at their longest, the corner buttons, the orb and countdown, the board and the
        // base: each whole on the screen, none in another's way.
        ExpectApartAndOnScreen(shot,
                               {"bossName", "bar", "damageLabel", "damage", "bossValue", "weave", "tell",
                                "pause", "music", "orb", "timer", "board", "base"},
                               screen, where);
        // A board a thumb can play: most of the screen's width, or most of the height left to it.
        const Rect& board = shot.Measured.at("board");
        EXPECT_NEAR(board.width, board.height, 1) << where;
        EXPECT_GT(board.width, 0.6f * std::min(screen.width, 0.5f * screen.height)) << where << Show(board);
        // The callout over an edge cell, whole on the screen, moved no further than it had to.
        const Rect& words = shot.Measured.at("callout");
        ASSERT_GT(words.width, 0) << where;
        EXPECT_TRUE(Inside(words, screen)) << where << ": the callout " << Show(words) << " is cut off";
        const float cellX = std::string(fight) == "fight_left" ? board.x + board.width / 12
                                                               : board.Max().x - board.width / 12;
        if (std::string(fight) == "fight_left")
            EXPECT_GE(words.Centre().x, cellX - 1) << where << ": moved inward, never past its side";
        else
            EXPECT_LE(words.Centre().x, cellX + 1) << where;
        EXPECT_LT(std::min(words.x, screen.width - words.Max().x), 0.1f * screen.width)
            << where << ": kept by its edge";
    }

    // The pause screen's two buttons a button's height apart, on the screen; its question's two
    // answers the same.
    const Shot& pause = shots["pause"];
    ExpectApartAndOnScreen(pause, {"resume", "menu"}, screen, size + " pause");
    const Rect& resume = pause.Measured.at("resume");
    const Rect& menu = pause.Measured.at("menu");
    EXPECT_GE(resume.y - menu.Max().y, menu.height) << size << ": MENU under RESUME, well apart";
    ExpectApartAndOnScreen(shots["pause_confirm"], {"yes", "no"}, screen, size + " confirm");
    EXPECT_TRUE(Inside(shots["pause_confirm"].Measured.at("confirmPanel"), screen)) << size;

    // The lesson: its panel under the corner buttons and clear of the board's top row, which the first
    // lesson asks the player to drag.
    const Shot& lesson = shots["lesson"];
    ExpectApartAndOnScreen(lesson, {"lesson", "pause", "music", "board", "base"}, screen, size + " lesson");
}

INSTANTIATE_TEST_SUITE_P(PhonesATabletAndAWideWindow, ScreenSizes,
                         ::testing::Values(std::pair{720, 1560}, std::pair{1080, 2340}, std::pair{1170, 2532},
                                           std::pair{1440, 3120}, std::pair{1536, 2048},
                                           std::pair{2340, 1080}),
                         [](const auto& instance) {
                             return std::to_string(instance.param.first) + "x" +
                                    std::to_string(instance.param.second);
                         });

}  // namespace
}  // namespace Ombrel::Game
