// The "Board" scene as the game runs it: the application headless at a phone's size with the scenes the
// game installs, a finger played through SDL's own touch events, and the frames read back.
#include "game/scenes/board_scene.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/heuristic_player.h"
#include "core/progression/echo.h"
#include "engine/app/application.h"
#include "engine/gl/image.h"
#include "engine/gl/readback.h"
#include "engine/render/camera.h"
#include "engine/render/world_render_pass.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/board/board_input.h"
#include "game/board/board_view.h"
#include "game/board/shards.h"
#include "game/board/threat_marks.h"
#include "game/board/weave_threads.h"
#include "game/flow/game_director.h"
#include "game/hud/boss_backdrop.h"
#include "game/hud/callout.h"
#include "game/scenes/game_setup.h"
#include "tests/engine/storage/temp_folder.h"

namespace Ombrel::Game {
namespace {

using Engine::Vector2;
using Engine::Vector3;

struct Rgb {
    float r, g, b;
};

Rgb PixelAt(const Engine::Image& image, Vector2 screen) {
    // Screen points have y up; the image's row 0 is the top.
    const int x = std::clamp(static_cast<int>(screen.x), 0, image.Width - 1);
    const int y = std::clamp(image.Height - 1 - static_cast<int>(screen.y), 0, image.Height - 1);
    const Engine::Rgba8 p = image.At(x, y);
    return {p.R / 255.0f, p.G / 255.0f, p.B / 255.0f};
}

float Brightness(Rgb c) {
    return (c.r + c.g + c.b) / 3;
}
int Strongest(float r, float g, float b) {
    return r >= g && r >= b ? 0 : g >= b ? 1 : 2;
}

// Pixels inside a screen rectangle that pass a test.
int Count(const Engine::Image& image, Engine::Rect area, const std::function<bool(Rgb)>& test) {
    int n = 0;
    for (int y = static_cast<int>(area.Min().y); y < static_cast<int>(area.Max().y); y += 2)
        for (int x = static_cast<int>(area.Min().x); x < static_cast<int>(area.Max().x); x += 2)
            if (test(PixelAt(image, {static_cast<float>(x), static_cast<float>(y)}))) ++n;
    return n;
}

// A finger on the glass: drags from one cell to the next through SDL's touch events, as a phone sends them,
// each time the director is ready, with the heuristic player choosing the move.
class Finger : public Engine::Component {
  public:
    std::function<bool()> Done;
    int MaxFrames = 3000;
    int Moves = 0;
    // Off: the finger only taps.
    bool Plays = true;
    // A tap on the centre of a named UI object, at a frame.
    struct Tap {
        int Frame;
        std::string Object;
    };
    std::vector<Tap> Taps;

  protected:
    void Update() override {
        GameDirector* director = Director();
        if (++_frame > MaxFrames || (Done && Done())) {
            Engine::Application::Current()->Quit();
            return;
        }
        for (const Tap& tap : Taps)
            if (tap.Frame == _frame) TapOn(tap.Object);
        if (!Plays || !director || !director->Session()) return;
        if (_path.empty()) {
            const Core::BoardSession& session = *director->Session();
            if (!director->Ready() || session.Weave().MoveCount >= 2 || _frame < _restUntil) return;
            Core::BoardSession trial = session;
            const auto move = Core::HeuristicPlayer{}.NextMove(trial);
            if (!move) return;
            Plan(*director, move->From, move->To);
            ++Moves;
        }
        SDL_Event event = _path.front();
        _path.erase(_path.begin());
        SDL_PushEvent(&event);
        if (_path.empty()) _restUntil = _frame + 20;
    }

  private:
    static SDL_Event Touch(Uint32 type, Vector2 screen, Engine::World& world) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = 1;
        event.tfinger.x = screen.x / static_cast<float>(world.ScreenWidth());
        event.tfinger.y = 1 - screen.y / static_cast<float>(world.ScreenHeight());
        return event;
    }
    void TapOn(const std::string& name) {
        Engine::GameObject* object = GetWorld().FindObject(name);
        ASSERT_NE(object, nullptr) << name;
        const Engine::RectTransform& rect = Engine::RectTransformOf(*object);
        const Vector3 centre = rect.GetTransform().TransformPoint(Vector3(rect.GetRect().Centre()));
        for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
            SDL_Event event = Touch(type, {centre.x, centre.y}, GetWorld());
            SDL_PushEvent(&event);
        }
    }
    GameDirector* Director() {
        Engine::GameObject* object = GetWorld().FindObject(BoardScene::Director);
        return object ? object->GetComponent<GameDirector>() : nullptr;
    }
    void Plan(GameDirector& director, Core::Coord from, Core::Coord to) {
        const BoardView& board = *director.Board;
        Engine::Camera& camera = *Engine::Camera::Main(GetWorld());
        const auto screen = [&](Core::Coord cell) {
            return camera.WorldToScreenPoint(board.GetTransform().TransformPoint(board.CellToLocal(cell)));
        };
        const Vector3 a = screen(from), b = screen(to);
        const auto touch = [&](Uint32 type, float k) {
            return Touch(type, {a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k}, GetWorld());
        };
        _path.push_back(touch(SDL_FINGERDOWN, 0));
        for (int i = 1; i <= 8; ++i) _path.push_back(touch(SDL_FINGERMOTION, static_cast<float>(i) / 8));
        _path.push_back(touch(SDL_FINGERUP, 1));
    }

    int _frame = 0;
    int _restUntil = 0;
    std::vector<SDL_Event> _path;
};

class BoardSceneRun {
  public:
    // The scene as the game builds it, with a finger that plays until `done` holds.
    BoardSceneRun(int width, int height, std::function<bool()> done,
                  std::optional<long long> frames = std::nullopt)
        : App(Config(), Options(width, height, frames)) {
        _first = GameSetup::Install(App);
        EXPECT_EQ(_first, "Board");
        World().RegisterScene(_first, [this, done](Engine::World& world) {
            BoardScene::Build(world);
            Hand = &world.CreateObject("Finger").AddComponent<Finger>();
            Hand->Done = done;
        });
    }

    // Runs until the finger says done (or gives up); the frame it stopped on is LastFrame.
    int Run() { return App.Run(_first); }

    Engine::World& World() { return App.GetWorld(); }
    template <class T>
    T& Find(const char* name) {
        Engine::GameObject* object = World().FindObject(name);
        EXPECT_NE(object, nullptr) << name;
        return *object->GetComponent<T>();
    }
    GameDirector& Director() { return Find<GameDirector>(BoardScene::Director); }
    BoardView& Board() { return Find<BoardView>(BoardScene::Board); }
    Vector2 ScreenOf(Core::Coord cell) {
        const Vector3 p = Engine::Camera::Main(World())->WorldToScreenPoint(
            Board().GetTransform().TransformPoint(Board().CellToLocal(cell)));
        return {p.x, p.y};
    }
    // The screen rectangle of a UI object.
    Engine::Rect ScreenRect(const char* name) {
        Engine::GameObject* object = World().FindObject(name);
        const Engine::RectTransform& rect = Engine::RectTransformOf(*object);
        const Vector3 a = rect.GetTransform().TransformPoint(Vector3(rect.GetRect().Min()));
        const Vector3 b = rect.GetTransform().TransformPoint(Vector3(rect.GetRect().Max()));
        return Engine::Rect::MinMax({std::min(a.x, b.x), std::min(a.y, b.y)},
                                    {std::max(a.x, b.x), std::max(a.y, b.y)});
    }
    float CellPixels() { return (ScreenOf({1, 0}).x - ScreenOf({0, 0}).x); }

    Engine::Testing::TempFolder Data;
    Engine::Application App;
    Finger* Hand = nullptr;

  private:
    static Engine::Application::Config Config() {
        Engine::Application::Config config;
        config.Options = GameSetup::Options();
        return config;
    }
    Engine::LaunchOptions Options(int width, int height, std::optional<long long> frames) {
        Engine::LaunchOptions options;
        options.Frames = frames;
        options.Headless = true;
        options.Width = width;
        options.Height = height;
        options.DataPath = Data.Path();
        // Without a frame count the run stops when the finger says so, and every frame is kept for it.
        if (!frames) options.Screenshot = Data.Path() / "board.png";
        options.Settings = {{"stage", "1"}, {"seed", "20240101"}};
        return options;
    }
    std::string _first;
};

// Writes down, at the end of every frame, what the director did and what the backdrop showed.
class Recorder : public Engine::Component {
  public:
    std::vector<std::string>* Lines = nullptr;

  protected:
    void LateUpdate() override {
        Engine::GameObject* object = GetWorld().FindObject(BoardScene::Director);
        const GameDirector* director = object ? object->GetComponent<GameDirector>() : nullptr;
        if (!Lines || !director || !director->Session()) return;
        const Core::BoardSession& session = *director->Session();
        std::string line = std::to_string(GetWorld().GetTime().FrameCount()) + " tick " +
                           std::to_string(director->Tick()) + (director->Ready() ? " ready" : "") +
                           (director->Resolving() ? " resolving" : "") +
                           (director->Animating() ? " animating" : "") + " commands " +
                           std::to_string(session.Log().Commands().size()) + " board " +
                           std::to_string(Core::Echo::Fingerprint(session));
        if (const BossBackdrop* backdrop = director->Backdrop.Get())
            line += " backdrop " + std::to_string(static_cast<int>(backdrop->CurrentMode())) +
                    (backdrop->Moving() ? " moving" : "") + " variations " +
                    std::to_string(backdrop->Alternations());
        Lines->push_back(std::move(line));
    }
};

// The scene played by the finger for a number of frames, one line per frame.
std::vector<std::string> PlayAndRecord(int frames) {
    std::vector<std::string> lines;
    BoardSceneRun run(360, 780, {}, frames);
    run.World().RegisterScene("Board", [&run, &lines](Engine::World& world) {
        BoardScene::Build(world);
        run.Hand = &world.CreateObject("Finger").AddComponent<Finger>();
        world.CreateObject("Recorder").AddComponent<Recorder>().Lines = &lines;
    });
    EXPECT_EQ(run.Run(), 0);
    EXPECT_GE(run.Hand->Moves, 4);
    return lines;
}

// A whole record as one number, for a child process to hand back on its error stream.
std::string Digest(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return std::to_string(std::hash<std::string>{}(all));
}

TEST(BoardScene, APlayedBoardGoesTheSameWayFrameByFrameEachTimeItIsPlayed) {
    const std::vector<std::string> first = PlayAndRecord(900);
    const std::vector<std::string> second = PlayAndRecord(900);
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(first[i], second[i]) << "the runs part at frame " << i + 1;

    // Once more in a process of its own (the test program started again), where no address, static or
    // worker thread of this one carries over. _Exit leaves before the exit-time leak scan, which a
    // process that stops mid-test would fail.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::fprintf(stderr, "record %s\n", Digest(PlayAndRecord(900)).c_str());
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "record " + Digest(first) + "\n")
        << "a run in a process of its own went another way";
    GTEST_FLAG_SET(death_test_style, style);
}

TEST(BoardScene, APlayedBoardShowsStonesMarksThreadsHudBackdropAndACallout) {
    BoardSceneRun* watched = nullptr;
    // Stop on a frame that has all of it: a threat on the board, a weave open and a callout still up.
    const auto done = [&watched] {
        const auto* marks = watched->Board().GetComponent<ThreatMarks>();
        const auto* threads = watched->Board().GetComponent<WeaveThreads>();
        // Ready: no resolution is playing, so the board on screen is the session's.
        return watched->Director().Ready() && marks->Count() > 0 && threads->ThreadCount() > 0 &&
               threads->LiveSegments() > 0 && watched->Find<Callout>("Callout").Alpha() > 0.6f;
    };
    BoardSceneRun run(1080, 2340, done);
    watched = &run;
    ASSERT_EQ(run.Run(), 0);
    ASSERT_TRUE(done()) << "no frame had a threat, a weave and a callout after " << run.Hand->Moves
                        << " moves";
    const Engine::Image& frame = run.App.LastFrame();
    ASSERT_EQ(frame.Width, 1080);
    ASSERT_EQ(frame.Height, 2340);
    if (const char* folder = std::getenv("OMBREL_TEST_DATA"))
        Engine::SavePng(frame, std::filesystem::path(folder) / "board_scene_1080x2340.png");

    // Stones: every cell's centre in its type's colour.
    const Core::Board& board = run.Director().Session()->Board();
    const StoneCatalog& stones = *run.Board().Catalog;
    int stonesSeen = 0, stonesRight = 0;
    for (int y = 0; y < board.Height(); ++y)
        for (int x = 0; x < board.Width(); ++x) {
            const Core::Cell& stone = board.At(x, y);
            if (stone.State != Core::CellState::Stone || stone.Affliction.Kind != Core::AfflictionKind::None)
                continue;
            ++stonesSeen;
            const Engine::Colour accent = stones.Accent(stone.Type);
            // A few points of the face, since a thread or a mote's trail may cross its centre.
            const Vector2 at = run.ScreenOf({x, y});
            const float reach = 0.15f * run.CellPixels();
            int right = 0;
            for (Vector2 offset :
                 {Vector2{0, 0}, Vector2{-reach, 0}, Vector2{reach, 0}, Vector2{0, -reach}}) {
                const Rgb seen = PixelAt(frame, at + offset);
                if (Strongest(seen.r, seen.g, seen.b) == Strongest(accent.r, accent.g, accent.b)) ++right;
            }
            if (right >= 2) ++stonesRight;
        }
    EXPECT_GE(stonesSeen, 30);
    // The callout's letters may cover a few.
    EXPECT_GE(stonesRight, stonesSeen - 4) << stonesRight << " of " << stonesSeen;

    // The weave's threads: gold between two bound cells, where only the dark tile lies otherwise.
    const auto& link = run.Board().GetComponent<WeaveThreads>()->Links().front();
    const Vector3 middle = run.Board().GetTransform().TransformPoint((link.From + link.To) * 0.5f);
    const Vector3 threadAt = Engine::Camera::Main(run.World())->WorldToScreenPoint(middle);
    const float cell = run.CellPixels();
    const Engine::Rect threadArea =
        Engine::Rect::MinMax({threadAt.x - cell * 0.08f, threadAt.y - cell * 0.08f},
                             {threadAt.x + cell * 0.08f, threadAt.y + cell * 0.08f});
    EXPECT_GT(Count(frame, threadArea, [](Rgb c) { return c.r > 0.55f && c.r > c.b + 0.25f; }), 10);

    // A threat's ring clock: light around the marked stone, beyond its own face.
    std::optional<Core::Coord> marked;
    for (int y = 0; y < board.Height() && !marked; ++y)
        for (int x = 0; x < board.Width() && !marked; ++x)
            if (board.At(x, y).Affliction.Kind != Core::AfflictionKind::None) marked = Core::Coord{x, y};
    ASSERT_TRUE(marked);
    // Grey rim pixels in a band just outside the stone's face: many around the marked stone, few around one
    // without a mark.
    const auto rim = [&](Core::Coord at) {
        const Vector2 centre = run.ScreenOf(at);
        int n = 0;
        for (int i = 0; i < 144; ++i)
            for (float r : {0.44f, 0.48f, 0.52f}) {
                const float angle = static_cast<float>(i) * 2.5f * 3.14159265f / 180;
                const Rgb c = PixelAt(
                    frame, {centre.x + r * cell * std::cos(angle), centre.y + r * cell * std::sin(angle)});
                if (std::fabs(c.r - c.g) < 0.08f && std::fabs(c.g - c.b) < 0.08f && Brightness(c) > 0.3f) ++n;
            }
        return n;
    };
    const int ring = rim(*marked);
    const Core::Coord plain{marked->X < 3 ? 5 : 0, marked->Y < 3 ? 5 : 0};
    EXPECT_GT(ring, 40) << "the ring around " << marked->X << "," << marked->Y;
    EXPECT_GT(ring, 3 * rim(plain)) << "against " << plain.X << "," << plain.Y;

    // The HUD: the boss's health in red, the player's in green, the boss's name written above.
    const Engine::Rect bossBar = run.ScreenRect("BossBar");
    EXPECT_GT(Count(frame, bossBar, [](Rgb c) { return c.r > 0.7f && c.g < 0.35f; }), 100);
    EXPECT_GT(Count(frame, run.ScreenRect("PlayerBar"), [](Rgb c) { return c.g > 0.7f && c.r < 0.55f; }),
              100);
    EXPECT_GT(Count(frame, run.ScreenRect("BossName"), [](Rgb c) { return Brightness(c) > 0.8f; }), 50);
    // The backdrop: the boss's scene behind the HUD, not the camera's dark clear colour.
    const Engine::Rect sky = Engine::Rect::MinMax({0, bossBar.Min().y - 500}, {1080, bossBar.Min().y - 200});
    EXPECT_GT(Count(frame, sky, [](Rgb c) { return Brightness(c) > 0.1f; }), 2000);
    // The callout: its text in its own colour, large, over the middle of the board.
    const auto& callout = run.Find<Callout>("Callout");
    const Engine::Colour ink = callout.Text->Colour;
    const auto inked = [ink](Rgb c) {
        return std::fabs(c.r - ink.r) < 0.12f && std::fabs(c.g - ink.g) < 0.12f &&
               std::fabs(c.b - ink.b) < 0.12f;
    };
    EXPECT_GT(Count(frame, run.ScreenRect("Callout"), inked), 300) << callout.Showing();
}

// Shards of a match in flight over glowing stones, each stone's face and glow in turn: the board's small
// sprites share one texture, so every frame, the busiest too, draws in few calls (the world's, its
// backdrop's targets included, and the UI's).
TEST(BoardScene, FramesFullOfShardsOverGlowingStonesDrawInFewCalls) {
    BoardSceneRun* watched = nullptr;
    constexpr int Busy = 24;
    const auto shards = [&watched] { return watched->Board().GetComponent<Shards>()->Live(); };
    BoardSceneRun run(360, 780, [&] { return shards() >= Busy; });
    watched = &run;
    run.App.SetDrawEveryFrame(true);
    int busiest = 0, busyFrames = 0;
    run.World().AddRenderPass(Engine::Application::EndFrameOrder - 1, [&] {
        if (run.World().FindObject(BoardScene::Board) == nullptr) return;
        const int calls = run.World().Service<Engine::WorldRenderPass>().LastDrawCalls() +
                          Engine::UiSystem::Of(run.World()).LastDrawCalls();
        busiest = std::max(busiest, calls);
        if (shards() >= Busy) ++busyFrames;
    });
    ASSERT_EQ(run.Run(), 0);
    EXPECT_GT(busyFrames, 0) << "no frame had shards flying after " << run.Hand->Moves << " moves";
    EXPECT_LT(busiest, 100);
}

TEST(BoardScene, TouchesOverTheBoardReachItAndTheHudsButtonsTakeTheirOwn) {
    BoardSceneRun run(1080, 2340, {}, 3);
    ASSERT_EQ(run.Run(), 0);
    Engine::Input& input = run.World().GetInput();
    // The callout, motes, strikes, cover and every picture over the board only decorate.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            input.PointerMove(run.ScreenOf({x, y}));
            EXPECT_FALSE(input.IsPointerOverUi()) << x << "," << y;
        }
    for (const char* button : {"PauseButton", "MusicButton", "Vessel0", "Vessel4"}) {
        input.PointerMove(run.ScreenRect(button).Centre());
        EXPECT_TRUE(input.IsPointerOverUi()) << button;
    }
}

TEST(BoardScene, ThePauseScreensMenuButtonAsksAndThenReturnsToTheTitle) {
    BoardSceneRun run(720, 1560, {}, 90);
    // The finger is made with the scene, so its taps are set once the scene is built.
    run.World().RegisterScene("Board", [&run](Engine::World& world) {
        BoardScene::Build(world);
        run.Hand = &world.CreateObject("Finger").AddComponent<Finger>();
        run.Hand->Plays = false;
        run.Hand->Taps = {{10, "PauseButton"}, {30, "Menu"}, {50, "No"}, {60, "Menu"}, {70, "Yes"}};
    });
    ASSERT_EQ(run.Run(), 0);
    EXPECT_EQ(run.World().ActiveScene(), "Title");
}

}  // namespace
}  // namespace Ombrel::Game
