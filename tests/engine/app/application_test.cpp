/*
 * Runs the whole application headless for a few frames and judges it by what it leaves behind: a
 * PNG, stored preferences, the frames drawn and the events its components saw. The tests register
 * a scene named "Title", whose function creates small helper components, and `Run` returns once
 * the last frame is over. What the components recorded is then read through plain pointers, which
 * is why the application has to outlive the checks. Data goes to a temporary folder made anew for
 * each application.
 */
#include "engine/app/application.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/gl/gl_api.h"
#include "engine/gl/readback.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "tests/engine/gl/headless.h"
#include "tests/engine/log/log_capture.h"
#include "tests/engine/storage/temp_folder.h"

namespace Ombrel::Engine {
namespace {

using ::testing::ElementsAre;

// A small portrait window. The drawable may come out larger, so the tests compare against the
// world's own screen size or use these as lower bounds.
constexpr int Width = 90;
constexpr int Height = 195;

// Options for a run that ends by itself after `frames` frames and keeps its data under `data`.
LaunchOptions Headless(const std::filesystem::path& data, long long frames) {
    LaunchOptions options;
    options.Headless = true;
    options.Frames = frames;
    options.Width = Width;
    options.Height = Height;
    options.DataPath = data;
    return options;
}

// Paints the clear colour by frame, red until the last, and a blue lower-left quarter every frame,
// so the screenshot shows both which frame it caught and which way up it is.
class Painter : public Component {
  public:
    explicit Painter(long long lastFrame) : _lastFrame(lastFrame) {}
    std::vector<long long> Frames;
    std::vector<double> Times;

  protected:
    void Awake() override {
        // The pass captures `this`, so it must not outlive the component. Its id is kept for
        // `OnDestroy` to remove it.
        _pass = GetWorld().AddRenderPass(0, [this] {
            // Headless frames that aren't drawn still run their passes, and GL may not even be
            // loaded then, so no GL call may come before this check.
            if (!GetWorld().Drawing()) return;
            Gl::Enable(GL_SCISSOR_TEST);
            // GL counts rows from the bottom, so a box at 0,0 is the lower-left quarter. `glClear`
            // respects the scissor box, so only that quarter turns blue.
            Gl::Scissor(0, 0, GetWorld().ScreenWidth() / 2, GetWorld().ScreenHeight() / 2);
            Gl::ClearColor(0, 0, 1, 1);
            Gl::Clear(GL_COLOR_BUFFER_BIT);
            // Left enabled, the scissor would confine later clears to the quarter too.
            Gl::Disable(GL_SCISSOR_TEST);
        });
    }
    void Update() override {
        const Time& time = GetWorld().GetTime();
        Frames.push_back(time.FrameCount());
        Times.push_back(time.TimeSinceStart());
        // Set during Update, ahead of this frame's drawing, so the colour belongs to the frame
        // that is counted here.
        Application::Current()->SetClearColour(time.FrameCount() == _lastFrame ? Colour{0, 1, 0, 1}
                                                                               : Colour{1, 0, 0, 1});
    }
    // Drops the pass before the `this` it captured goes away.
    void OnDestroy() override { GetWorld().RemoveRenderPass(_pass); }

  private:
    long long _lastFrame;
    std::uint64_t _pass = 0;
};

TEST(Application, HeadlessRunOfNFramesWritesTheLastFrameAsPng) {
    Testing::TempFolder temp;
    LaunchOptions options = Headless(temp.Path(), 4);
    options.Screenshot = temp.Path() / "shot.png";
    Application app({}, options);
    Painter* painter = nullptr;
    // `painter` is filled in when `Run` loads the scene and is null until then.
    app.GetWorld().RegisterScene(
        "Title", [&](World& w) { painter = &w.CreateObject("painter").AddComponent<Painter>(4); });
    ASSERT_EQ(app.Run("Title"), 0);

    // Frames are counted from 1, so a run of four ends with frame 4, the one the painter turns
    // green.
    EXPECT_THAT(painter->Frames, ElementsAre(1, 2, 3, 4));
    // Time has already moved one step in the first frame, so frame 4 reads 4/60 s.
    EXPECT_NEAR(painter->Times.back(), 4.0 / 60, 1e-9)
        << "headless frames step 1/60 s whatever the wall clock";
    const Image shot = LoadPng(*options.Screenshot);
    ASSERT_EQ(shot.Width, app.GetWorld().ScreenWidth());
    ASSERT_EQ(shot.Height, app.GetWorld().ScreenHeight());
    EXPECT_GE(shot.Width, Width);
    // Image rows run top to bottom: the blue quarter is at the bottom left.
    const Rgba8 green{0, 255, 0, 255}, blue{0, 0, 255, 255};
    // Green here means that frame 4 was kept; an earlier frame would show red.
    EXPECT_EQ(shot.At(shot.Width - 1, 0), green);
    EXPECT_EQ(shot.At(shot.Width - 1, shot.Height - 1), green);
    EXPECT_EQ(shot.At(0, 0), green);
    EXPECT_EQ(shot.At(0, shot.Height - 1), blue);
    // The quarter's inner corner: its top row and right column are blue, the pixels past them green.
    const int top = shot.Height - shot.Height / 2;
    // The blue quarter is Height / 2 rows counted from the bottom, so its top row is Height -
    // Height / 2. With 195 rows that is 195 - 97 = 98, while a plain half would give 97, one row
    // too high.
    EXPECT_EQ(shot.At(shot.Width / 2 - 1, top), blue);
    EXPECT_EQ(shot.At(shot.Width / 2, top), green);
    EXPECT_EQ(shot.At(shot.Width / 2 - 1, top - 1), green);
}

// Records what the input and the application events looked like, frame by frame.
class Probe : public Component {
  public:
    std::vector<std::string> Seen;

  protected:
    // Notes the input first and pushes this frame's events last, so what is pushed in frame 1 is
    // seen in frame 2.
    void Update() override {
        const Input& in = GetWorld().GetInput();
        const long long frame = GetWorld().GetTime().FrameCount();
        // Only frames where something changes are noted. A finger that merely rests or moves adds
        // no entry.
        if (in.PointerPressed() || in.PointerReleased() || in.EscapePressed()) {
            Seen.push_back("frame " + std::to_string(frame) + (in.PointerPressed() ? " pressed" : "") +
                           (in.PointerIsTouch() ? " touch" : "") + (in.PointerReleased() ? " released" : "") +
                           (in.PointerHeld() ? " held" : "") + (in.EscapePressed() ? " escape" : "") +
                           " at " + std::to_string(int(in.PointerPosition().x)) + "," +
                           std::to_string(int(in.PointerPosition().y)));
        }
        if (in.ScrollDelta() != Vector2{}) {
            Seen.push_back("scroll " + std::to_string(int(in.ScrollDelta().x)) + "," +
                           std::to_string(int(in.ScrollDelta().y)));
        }
        // Frames count from 1 and the lists from 0, so frame 1 pushes `_events[0]`. Past the last
        // list nothing is pushed: with four lists, frame 5 returns here.
        if (_events.empty() || frame > static_cast<long long>(_events.size())) return;
        for (const SDL_Event& e : _events[frame - 1]) {
            // `SDL_PushEvent` takes a pointer to a non-const event, and the stored one is const
            // here.
            SDL_Event copy = e;
            SDL_PushEvent(&copy);
        }
    }
    void OnApplicationPause(bool paused) override { Seen.push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { Seen.push_back(focused ? "focus" : "blur"); }
    // Writes a preference at the very end of the run. A test that finds it in storage afterwards
    // shows that saving comes after this call.
    void OnApplicationQuit() override {
        Seen.push_back("quit");
        // What is stored at the quit is kept.
        GetWorld().Prefs().SetInt("kept", 1);
    }

  public:
    // Events pushed at the end of each frame's Update, seen by the next frame.
    std::vector<std::vector<SDL_Event>> _events;
};

// SDL gives finger positions as fractions of the window, 0 to 1, with y growing downwards.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Key(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    return e;
}

// Fills in the precise amounts only; the whole-number `x` and `y` stay 0.
SDL_Event Wheel(float x, float y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseX = x;
    e.wheel.preciseY = y;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return e;
}

// For events whose type says everything.
SDL_Event Of(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// Four lists are pushed in frames 1 to 4, so the last arrives in frame 5 and a run of six frames
// leaves room for it.
TEST(Application, TouchKeysAndAppEventsReachTheComponents) {
    Testing::TempFolder temp;
    Application app({}, Headless(temp.Path(), 6));
    Probe* probe = nullptr;
    app.GetWorld().RegisterScene("Title", [&](World& w) {
        probe = &w.CreateObject("probe").AddComponent<Probe>();
        probe->_events = {
            {Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f), Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f)},
            {Finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f), Finger(SDL_FINGERUP, 7, 0.5f, 0.5f)},
            {Key(SDLK_ESCAPE), Key(SDLK_AC_BACK), Wheel(0, 2), Wheel(0, 1)},
            {Of(SDL_APP_WILLENTERBACKGROUND), Of(SDL_APP_DIDENTERFOREGROUND),
             Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_FOCUS_GAINED)},
        };
        w.Prefs().SetInt("pending", 3);
    });
    ASSERT_EQ(app.Run("Title"), 0);
    const int w = app.GetWorld().ScreenWidth(), h = app.GetWorld().ScreenHeight();
    // The finger goes down at 0.75 from the top, while the pointer's y counts from the bottom: 1 -
    // 0.75 = 0.25, a quarter of the height. The release at 0.5 is the same either way.
    const std::string down = std::to_string(w / 4) + "," + std::to_string(h / 4);
    const std::string up = std::to_string(w / 2) + "," + std::to_string(h / 2);
    // Finger 8 lands and moves while finger 7 is held, and the position stays that of finger 7.
    // Escape and back in one frame give one entry, and the wheel steps 2 and 1 add up to 3. Pause,
    // resume, blur and focus come through the component's callbacks and so carry no frame number.
    EXPECT_THAT(probe->Seen, ElementsAre("frame 2 pressed touch held at " + down,
                                         "frame 3 touch released at " + up, "frame 4 touch escape at " + up,
                                         "scroll 0,3", "pause", "resume", "blur", "focus", "quit"))
        << "the second finger is ignored; back counts as escape";
    // Read through a second `Preferences` over the same folder, while the application still
    // exists, so the value has to have reached storage.
    EXPECT_EQ(Preferences(DataFolder(temp.Path())).GetInt("pending"), 3) << "going to the background flushes";
}

TEST(Application, AWideWindowPlaysInAPortraitColumnThatDrawsAndIsTouchedInItsOwnPixels) {
    Testing::TempFolder temp;
    LaunchOptions options = Headless(temp.Path(), 4);
    options.Width = 200;
    options.Height = 100;
    options.Screenshot = temp.Path() / "shot.png";
    Application app({}, options);
    World& world = app.GetWorld();
    // The column is half as wide as the window is high. For a 200x100 window that is 50 pixels,
    // starting at x = (200 - 50) / 2 = 75.
    world.SetPortraitColumn(0.5f);
    Probe* probe = nullptr;
    world.RegisterScene("Title", [&](World& w) {
        w.CreateObject("eye").AddComponent<Camera>().BackgroundColour = {0, 1, 0, 1};
        probe = &w.CreateObject("probe").AddComponent<Probe>();
        probe->_events = {{Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f)}, {Finger(SDL_FINGERUP, 7, 0.25f, 0.25f)}};
    });
    ASSERT_EQ(app.Run("Title"), 0);
    // The drawable is the whole window, the screen only the column. The checks below use ratios
    // because the drawable's size in pixels may differ from the size asked for.
    const int w = world.DrawableWidth(), h = world.DrawableHeight(), column = world.ScreenWidth();
    ASSERT_EQ(w, 2 * h) << "a drawable of the window's shape";
    EXPECT_EQ(column, h / 2);
    EXPECT_EQ(world.ScreenHeight(), h);
    EXPECT_EQ(world.ScreenX(), (w - column) / 2);
    // Touches arrive in the column's own pixels, left of it negative.
    const std::string middle = std::to_string(column / 2) + "," + std::to_string(h * 3 / 4);
    // The release at a quarter of the window lies left of the column: in a 200 pixel window, 50 -
    // 75 = -25. Only x is checked here.
    const std::string left = std::to_string(w / 4 - world.ScreenX()) + ",";
    // Must hold before the entries are indexed below.
    ASSERT_EQ(probe->Seen.size(), 3u);
    EXPECT_EQ(probe->Seen[0], "frame 2 pressed touch held at " + middle);
    EXPECT_THAT(probe->Seen[1], ::testing::HasSubstr("released at " + left));
    EXPECT_EQ(probe->Seen[2], "quit");
    // The camera draws the column and nothing beside it; the whole window is kept.
    const Image shot = LoadPng(*options.Screenshot);
    ASSERT_EQ(shot.Width, w);
    const Rgba8 green{0, 255, 0, 255}, black{0, 0, 0, 255};
    // The top, middle and bottom rows are each sampled on both sides of both column edges. With
    // the column at 75 and 50 wide, pixels 75 and 124 are green while 74 and 125 are black.
    for (int y : {0, h / 2, h - 1}) {
        EXPECT_EQ(shot.At(world.ScreenX() - 1, y), black);
        EXPECT_EQ(shot.At(world.ScreenX(), y), green);
        EXPECT_EQ(shot.At(world.ScreenX() + column - 1, y), green);
        EXPECT_EQ(shot.At(world.ScreenX() + column, y), black);
    }
    // Turned portrait again, the column is the whole window.
    world.SetScreenSize(100, 200);
    EXPECT_EQ(world.ScreenX(), 0);
    EXPECT_EQ(world.ScreenWidth(), 100);
}

// Every way the application ends tells the components once, and what they store then is kept.
TEST(Application, EachWayOutTellsTheComponentsOnce) {
    struct Case {
        const char* Name;
        std::vector<SDL_Event> Events;  // pushed in the first frame
        bool CallsQuit;
    };
    // The second case sends both SDL events that end a run, one after the other, and still expects
    // a single "quit". The last case pushes nothing and lets the frame count run out.
    const Case cases[] = {
        {.Name = "window closed", .Events = {Of(SDL_QUIT)}, .CallsQuit = false},
        {.Name = "terminated by the system",
         .Events = {Of(SDL_APP_TERMINATING), Of(SDL_QUIT)},
         .CallsQuit = false},
        {.Name = "Quit called", .Events = {}, .CallsQuit = true},
        {.Name = "last frame reached", .Events = {}, .CallsQuit = false},
    };
    for (const Case& c : cases) {
        Testing::TempFolder temp;
        Application app({}, Headless(temp.Path(), 4));
        Probe* probe = nullptr;
        app.GetWorld().RegisterScene("Title", [&](World& w) {
            probe = &w.CreateObject("probe").AddComponent<Probe>();
            probe->_events = {c.Events};
        });
        // Quits from inside a render pass, in the middle of a frame, where the other cases end by
        // events or by the frame limit.
        if (c.CallsQuit) app.GetWorld().AddRenderPass(0, [&] { app.Quit(); });
        ASSERT_EQ(app.Run("Title"), 0) << c.Name;
        // Counts exact entries, so a second call of the quit callback fails as surely as a missing
        // one.
        EXPECT_EQ(std::count(probe->Seen.begin(), probe->Seen.end(), "quit"), 1) << c.Name;
        // "kept" is written inside the quit callback itself, so a save made before the callbacks
        // would miss it.
        EXPECT_EQ(Preferences(DataFolder(temp.Path())).GetInt("kept"), 1) << c.Name;
    }
}

// Never calls `Run`: everything checked here has to be in place once the constructor returns.
TEST(Application, SettingsBuildQueriesAndTheDataFolderReachTheWorld) {
    Testing::TempFolder temp;
    LaunchOptions options = Headless(temp.Path(), 1);
    options.Settings = {{"seed", "42"}};
    options.AsDevice = true;
    options.FrameMs = 20;
    Application app({}, options);
    World& world = app.GetWorld();
    EXPECT_EQ(World::Current(), &world);
    EXPECT_EQ(Application::Current(), &app);
    EXPECT_EQ(world.Setting("seed"), "42");
    // A setting that was not given is empty, which keeps it apart from one given with an empty
    // value.
    EXPECT_EQ(world.Setting("no-bosses"), std::nullopt);
    EXPECT_TRUE(world.Build().IsHeadless());
    // Running as a device turns off the development host while the build stays headless.
    EXPECT_FALSE(world.Build().IsDevelopmentHost());
    EXPECT_EQ(world.Data().Root(), temp.Path());
    // `FrameMs` is in milliseconds and the step in seconds: 20 becomes 0.02.
    EXPECT_DOUBLE_EQ(world.GetTime().CaptureStep(), 0.02);
    EXPECT_GE(world.ScreenWidth(), Width);
    EXPECT_GE(world.ScreenHeight(), Height);
    // Opened alongside the window, and open before the first scene asks for it.
    const AudioDevice* audio = world.FindService<AudioDevice>();
    // An ASSERT, because the next line goes through the pointer.
    ASSERT_NE(audio, nullptr);
    EXPECT_FALSE(audio->IsSilent());
}

TEST(Application, HeadlessFramesNoScreenshotNeedsAreNotDrawn) {
    struct Case {
        bool Screenshot;
        bool EveryFrame;
        int Drawn;
    };
    // Of five frames, a screenshot needs just one drawn, a run without one needs none, and asking
    // for every frame draws all five.
    for (const Case c : {Case{.Screenshot = true, .EveryFrame = false, .Drawn = 1},
                         Case{.Screenshot = false, .EveryFrame = false, .Drawn = 0},
                         Case{.Screenshot = true, .EveryFrame = true, .Drawn = 5}}) {
        Testing::TempFolder temp;
        LaunchOptions options = Headless(temp.Path(), 5);
        if (c.Screenshot) options.Screenshot = temp.Path() / "shot.png";
        Application app({}, options);
        app.SetDrawEveryFrame(c.EveryFrame);
        int drawn = 0;
        // The pass is called for undrawn frames too, so it counts only those where `Drawing()` is
        // true.
        app.GetWorld().AddRenderPass(0, [&] { drawn += app.GetWorld().Drawing() ? 1 : 0; });
        app.GetWorld().RegisterScene("Title", [](World&) {});
        ASSERT_EQ(app.Run("Title"), 0);
        EXPECT_EQ(drawn, c.Drawn) << c.Screenshot << c.EveryFrame;
        EXPECT_EQ(app.GetWorld().GetTime().FrameCount(), 5) << "every frame still runs";
    }
}

// Asks for one frame to be drawn, as a test that looks at a few frames of a long headless run does.
class DrawOne : public Component {
  public:
    explicit DrawOne(long long frame) : _frame(frame) {}

  protected:
    void Update() override {
        // Asked for in Update, which comes before the frame's passes, so this very frame is drawn.
        if (GetWorld().GetTime().FrameCount() == _frame) GetWorld().SetDrawing(true);
    }

  private:
    long long _frame;
};

TEST(Application, AHeadlessRunOpensNoGlUntilAFrameIsDrawnAndThenDrawsWhatWasMadeBefore) {
    // GL must not be loaded when the run begins. A context already open in the process would spoil
    // the two zeros expected below.
    Testing::CloseSharedGl();
    Testing::TempFolder temp;
    Application app({}, Headless(temp.Path(), 5));
    World& world = app.GetWorld();
    std::vector<int> loaded;
    Image drawn;
    // Ordered just ahead of the end of the frame, so the scene is in the framebuffer by the time
    // it is read.
    world.AddRenderPass(Application::EndFrameOrder - 1, [&] {
        loaded.push_back(Gl::Loaded() ? 1 : 0);
        // Reads pixels only in a drawn frame, as there may be no GL to read from otherwise.
        if (world.Drawing()) drawn = ReadFramebuffer(0, world.DrawableWidth(), world.DrawableHeight());
    });
    world.RegisterScene("Title", [](World& w) {
        w.CreateObject("Camera").AddComponent<Camera>().OrthographicSize = 1;
        // A texture and a shader made with no context: both reach the GPU with the drawn frame.
        auto& veil = w.CreateObject("Veil").AddComponent<SpriteRenderer>();
        veil.SetSprite(Sprite::Whole(Texture::FromImage(Image::Filled(4, 4, {0, 255, 0, 255})), 4));
        w.CreateObject("Asker").AddComponent<DrawOne>(3);
    });
    ASSERT_EQ(app.Run("Title"), 0);

    // Frames 1 and 2 run without GL. Frame 3 asks to be drawn and loads it, and it stays loaded
    // for frames 4 and 5.
    EXPECT_THAT(loaded, ElementsAre(0, 0, 1, 1, 1));
    // Stops here if no frame was read back, since the next checks look into the image.
    ASSERT_FALSE(drawn.Empty());
    EXPECT_EQ(drawn.Width, world.DrawableWidth());
    EXPECT_EQ(drawn.At(drawn.Width / 2, drawn.Height / 2), (Rgba8{0, 255, 0, 255}));
}

// Quits in its Update at a frame.
class Quitter : public Component {
  public:
    explicit Quitter(long long frame) : _frame(frame) {}

  protected:
    void Update() override {
        // Quits partway through Update, yet the same frame still goes on to be drawn.
        if (GetWorld().GetTime().FrameCount() == _frame) Application::Current()->Quit();
    }

  private:
    long long _frame;
};

TEST(Application, AHeadlessRunThatQuitsDrawsOnlyTheFrameItQuitsInForTheScreenshot) {
    // Without a frame count, or before it is reached, the frame the game quits in is its last.
    for (const std::optional<long long> frames : {std::optional<long long>{}, std::optional<long long>{9}}) {
        Testing::TempFolder temp;
        LaunchOptions options = Headless(temp.Path(), 0);
        // Replaces the 0 passed above. With no count only the quit can end the run; with 9 the
        // quit at frame 4 comes first.
        options.Frames = frames;
        options.Screenshot = temp.Path() / "shot.png";
        Application app({}, options);
        std::vector<long long> drawn;
        app.GetWorld().AddRenderPass(0, [&] {
            if (app.GetWorld().Drawing()) drawn.push_back(app.GetWorld().GetTime().FrameCount());
        });
        app.GetWorld().RegisterScene("Title", [](World& w) {
            // Both components use frame 4, so the green that `Painter` shows only at its last
            // frame marks the frame of the quit.
            w.CreateObject("painter").AddComponent<Painter>(4);
            w.CreateObject("quitter").AddComponent<Quitter>(4);
        });
        ASSERT_EQ(app.Run("Title"), 0);
        // No frame before 4 is drawn, so whether to draw has to be settled after Update, when the
        // quit is known.
        EXPECT_THAT(drawn, ElementsAre(4)) << frames.has_value();
        const Image shot = LoadPng(*options.Screenshot);
        EXPECT_EQ(shot.At(shot.Width - 1, 0), (Rgba8{0, 255, 0, 255})) << "the frame quit in is the one kept";
    }
}

TEST(Application, CapturedFramesDrawTheSameCosmeticRandomnessOnEveryRun) {
    // What a shake or a spark draws may decide where a touch lands: captured runs repeat only if it repeats.
    const auto draws = [](std::optional<double> frameMs) {
        Testing::TempFolder temp;
        LaunchOptions options = Headless(temp.Path(), 3);
        options.FrameMs = frameMs;
        Application app({}, options);
        std::vector<float> values;
        app.GetWorld().RegisterScene("Title", [&values](World& w) {
            for (int i = 0; i < 4; ++i) values.push_back(w.GetRandom().Value());
        });
        // An EXPECT, because a failing ASSERT returns without a value and cannot be used in a
        // lambda that returns one.
        EXPECT_EQ(app.Run("Title"), 0);
        return values;
    };
    // Once with the default headless step and once with a step of 5 ms given by the options.
    for (const std::optional<double> frameMs : {std::optional<double>{}, std::optional<double>{5.0}}) {
        SCOPED_TRACE(frameMs.value_or(0));
        const std::vector<float> first = draws(frameMs);
        // The second call builds a new application, so equal values mean that each run starts from
        // the same random state.
        EXPECT_EQ(first, draws(frameMs));
        EXPECT_NE(first[0], first[1]) << "still random within a run";
    }
}

TEST(Application, UnknownFirstSceneFailsTheRun) {
    Testing::TempFolder temp;
    // Set up before the application, so it is already listening when the run fails.
    Testing::LogCapture log;
    Application app({}, Headless(temp.Path(), 1));
    // A failed start shows both as a return value of 1 and as a single logged line.
    EXPECT_EQ(app.Run("Nowhere"), 1);
    EXPECT_THAT(log.Texts(), ElementsAre("There is no scene named \"Nowhere\"."));
}

TEST(Application, StartHooksRunBeforeTheFirstScene) {
    Testing::TempFolder temp;
    Application app({}, Headless(temp.Path(), 1));
    std::vector<std::string> order;
    // Both callbacks write to one list, so its order shows which ran first during `Run`.
    app.GetWorld().AddStartHook([&] { order.push_back("hook"); });
    app.GetWorld().RegisterScene("Title", [&](World&) { order.push_back("scene"); });
    app.Run("Title");
    EXPECT_THAT(order, ElementsAre("hook", "scene"));
}

}  // namespace
}  // namespace Ombrel::Engine
