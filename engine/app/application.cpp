#include "engine/app/application.h"

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <utility>

#include "engine/audio/audio_device.h"
#include "engine/gl/gl_api.h"
#include "engine/gl/readback.h"
#include "engine/log/log.h"
#include "engine/storage/folder_lock.h"

namespace Ombrel::Engine {
namespace {

Application* g_application = nullptr;
// The SDL systems the application starts and stops again.
constexpr Uint32 SdlSystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;
// The cosmetic randomness's seed whenever frames are captured at a fixed step.
constexpr std::uint64_t CaptureSeed = 0x0B5E1;

// SDL falls back to its offscreen or dummy driver when no X11, Wayland or console display answers; a
// window there is never seen, so without --headless that is no display at all. A driver the user named
// in SDL_VIDEODRIVER is taken at its word.
bool HasDisplay() {
    const char* named = std::getenv("SDL_VIDEODRIVER");
    if (named && *named) return true;
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string_view current = driver ? driver : "";
    return current != "offscreen" && current != "dummy";
}

// The refresh of the display the window is on, 0 when it cannot be read.
int RefreshHz(SDL_Window* window) {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

bool UsesX11() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::string_view(driver) == "x11";
}

}  // namespace

Application::Application(Config config, LaunchOptions options)
    : _config(std::move(config)), _options(std::move(options)) {
    // The data folder is taken first, before a window shows: a second copy of the game on it stops here.
    std::optional<std::filesystem::path> dataRoot;
    try {
        dataRoot = _options.DataPath ? *_options.DataPath
                                     : DataFolder::AppFolder(_config.Organization, _config.Name);
    } catch (const StorageError& error) {
        // The game still runs; its preferences stay in memory and its files are not kept.
        Log::Warning(std::string("The data folder is not available: ") + error.what());
    }
    if (dataRoot) {
        try {
            _dataLock.emplace(FolderLock::Take(*dataRoot));
        } catch (const FolderInUse&) {
            throw;
        } catch (const StorageError& error) {
            // Where no lock can be made, no save can be written either: the stores will say so.
            Log::Warning(error.what());
        }
    }
    if (_options.Headless) {
        // Software GL keeps frames identical on machines with and without a GPU; no sound card needed.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    // Touches are handled as touches, the mouse as the mouse: no synthetic copies of either.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Android's back key arrives as a key press instead of closing the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // The layout is made for portrait screens: the phone is asked to keep it (the desktop ignores this).
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");
    // On X11, GL through EGL as on Android and headless rather than GLX (with Mesa it also starts sooner).
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_InitSubSystem(SdlSystems) != 0) {
        throw std::runtime_error(std::string("SDL could not start: ") + SDL_GetError());
    }
    _sdlStarted = true;
    // A headless run that draws no frame needs no GL: its driver (with a software renderer, some 60 MB
    // of libraries and heap) waits for the first frame that is drawn. A context another part of the
    // process opened is shared instead, as it always was.
    _deferGl = _options.Headless && !_options.Screenshot && !Gl::Loaded();
    std::unique_ptr<AudioDevice> audio;
    try {
        if (!_options.Headless && !HasDisplay()) {
            throw std::runtime_error(
                "There is no display to open the game's window on; run it with --headless to play without "
                "one.");
        }
        // Opening the audio device can take as long as the window and its context together: it opens
        // on a worker meanwhile. Nothing here starts or stops an SDL subsystem until it is open, and
        // leaving this block, by an exception too, waits for it.
        AudioDevice::Opening opening = AudioDevice::OpenInBackground();
        try {
            OpenWindow(_options.Width, _options.Height);
        } catch (const std::runtime_error& viaEgl) {
            if (!UsesX11()) throw;
            // A display without EGL (an old driver, some remote X servers) still has GLX, which SDL
            // only takes with its video restarted; the audio device must be open before that.
            Log::Info(std::string("EGL failed on X11 (") + viaEgl.what() + "); trying GLX.");
            CloseWindow();
            audio = opening.Wait();
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "0");
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
                throw std::runtime_error(std::string("SDL video could not start again: ") + SDL_GetError());
            OpenWindow(_options.Width, _options.Height);
        }
        // Without vertical sync (or with a swap that ignores it) the loop paces itself, so a window does
        // not spin a core at full speed.
        const bool swapWaits = _options.Headless || (_gl && _gl->SetSwapInterval(1));
        _pacer = FramePacer(
            {.FlatOut = _options.Headless, .SwapWaits = swapWaits, .RefreshHz = RefreshHz(_window)});
        if (!audio) audio = opening.Wait();
    } catch (...) {
        audio.reset();
        CloseWindow();
        SDL_QuitSubSystem(SdlSystems);
        throw;
    }

    _world = std::make_unique<World>();
    World& world = *_world;
    world.AddService(std::move(audio));
    world.GetTime().SetCaptureStep(_options.CaptureStepSeconds());
    // Captured frames must come out the same on every run, and a cosmetic draw reaches beyond looks: the
    // phase of a camera shake moves where a touch lands on the board, and so the tick a move is taken at.
    if (world.GetTime().CaptureStep() > 0) world.GetRandom().Seed(CaptureSeed);
    world.Build().SetHeadless(_options.Headless);
    if (_options.AsDevice) world.Build().SetDevelopmentHost(false);
    for (const auto& [name, value] : _options.Settings) world.SetSetting(name, value);
    if (dataRoot) world.UseDataFolder(*dataRoot);
    UpdateScreenSize();
    world.AddRenderPass(BeginFrameOrder, [this] { BeginFrame(); });
    world.AddRenderPass(EndFrameOrder, [this] { EndFrame(); });

    _previous = g_application;
    g_application = this;
}

void Application::OpenWindow(int width, int height) {
    // A window made for GL loads the driver at once, so a deferred one is made without.
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (!_deferGl) {
        GlContext::PrepareWindowAttributes();
        flags |= SDL_WINDOW_OPENGL;
    }
#if defined(__ANDROID__)
    flags |= SDL_WINDOW_FULLSCREEN;
#else
    flags |= _options.Headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
#endif
    _window = SDL_CreateWindow(_config.Name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, flags);
    if (!_window) throw std::runtime_error(std::string("The window could not be opened: ") + SDL_GetError());
    if (!_deferGl) _gl = std::make_unique<GlContext>(_window);
}

void Application::OpenDeferredGl() {
    if (_gl) return;
    // Only a hidden window is ever deferred: it is made again for GL, at the same size, unseen.
    int width = 0, height = 0;
    SDL_GetWindowSize(_window, &width, &height);
    CloseWindow();
    _deferGl = false;
    OpenWindow(width, height);
    UpdateScreenSize();
}

void Application::CloseWindow() {
    _gl.reset();
    if (_window) SDL_DestroyWindow(_window);
    _window = nullptr;
}

Application::~Application() {
    // The world flushes the preferences once its components are gone.
    _world.reset();
    _gl.reset();
    SDL_DestroyWindow(_window);
    // Only what this application started: SDL counts each system's starts, so another user of the
    // video system in the process (a headless context) keeps it.
    if (_sdlStarted) SDL_QuitSubSystem(SdlSystems);
    g_application = _previous;
}

Application* Application::Current() {
    return g_application;
}

int Application::Run(std::string_view firstScene) {
    World& world = *_world;
    world.RunStartHooks();
    if (!world.LoadSceneNow(firstScene)) return 1;

    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    long long frames = 0;
    while (!_quit) {
        PollEvents();
        if (_quit) break;
        const Uint64 now = SDL_GetPerformanceCounter();
        const double seconds = static_cast<double>(now - last) / frequency;
        last = now;
        ++frames;
        const bool lastFrame = _options.Frames && frames >= *_options.Frames;
        // Otherwise the last frame is known only when the game quits in it (Quit).
        _captureThisFrame = _options.Screenshot && lastFrame;
        world.SetDrawing(!_options.Headless || _drawEveryFrame || _captureThisFrame);
        UpdateScreenSize();
        world.Step(seconds);
        if (_gl) _gl->Swap();
        // Nothing waits for an offscreen frame: unwaited, the driver queues them and its memory grows.
        if (_options.Headless && world.Drawing() && _gl) Gl::Finish();
        if (lastFrame) break;
        const double wait = _pacer.AfterPresent(static_cast<double>(SDL_GetPerformanceCounter()) / frequency);
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }

    // A game that quit after its last frame was drawn (the window closed, a quit while a scene loaded) has
    // kept no frame yet: draw the world once more, as it stands, for the screenshot.
    if (_options.Screenshot && _lastFrame.Empty()) {
        _captureThisFrame = true;
        world.SetDrawing(true);
        world.Step(0);
    }

    NotifyQuit();
    int code = 0;
    if (_options.Screenshot) {
        try {
            if (_lastFrame.Empty()) throw std::runtime_error("no frame was drawn");
            SavePng(_lastFrame, *_options.Screenshot);
        } catch (const std::exception& error) {
            Log::Error("The screenshot " + _options.Screenshot->string() +
                       " could not be written: " + error.what());
            code = 1;
        }
    }
    world.Prefs().Flush();
    return code;
}

void Application::Quit() {
    _quit = true;
    // The frame the game quits in is its last: the screenshot's, drawn even headless.
    if (_options.Screenshot) {
        _captureThisFrame = true;
        _world->SetDrawing(true);
    }
}

void Application::NotifyQuit() {
    if (std::exchange(_quitNotified, true)) return;
    _world->NotifyQuit();
    _world->Prefs().Flush();
}

void Application::PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
}

Vector2 Application::WindowPointToPixels(int x, int y) const {
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(_window, &windowW, &windowH);
    const float sx = windowW > 0 ? static_cast<float>(_world->DrawableWidth()) / windowW : 1;
    const float sy = windowH > 0 ? static_cast<float>(_world->DrawableHeight()) / windowH : 1;
    return DrawableToScreen({x * sx, _world->DrawableHeight() - y * sy});
}

Vector2 Application::DrawableToScreen(Vector2 pixels) const {
    return {pixels.x - static_cast<float>(_world->ScreenX()),
            pixels.y - static_cast<float>(_world->ScreenY())};
}

void Application::Handle(const SDL_Event& event) {
    World& world = *_world;
    Input& input = world.GetInput();
    const auto fingerPixels = [&](float x, float y) {
        return DrawableToScreen(Vector2{x * world.DrawableWidth(), (1 - y) * world.DrawableHeight()});
    };
    switch (event.type) {
        case SDL_QUIT:
            _quit = true;
            break;
        case SDL_APP_TERMINATING:
            _quit = true;
            NotifyQuit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            world.NotifyPause(true);
            world.Prefs().Flush();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            world.NotifyPause(false);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                input.PointerCancel();
                _finger.reset();
                world.NotifyFocus(false);
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                world.NotifyFocus(true);
            } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                UpdateScreenSize();
            }
            break;
        case SDL_KEYDOWN:
            if (!event.key.repeat &&
                (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)) {
                input.Escape();
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                input.PointerDown(WindowPointToPixels(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                input.PointerUp(WindowPointToPixels(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID)
                input.PointerMove(WindowPointToPixels(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEWHEEL:
            if (event.wheel.which != SDL_TOUCH_MOUSEID) {
                const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                input.Scroll({event.wheel.preciseX * flip, event.wheel.preciseY * flip});
            }
            break;
        case SDL_FINGERDOWN:
            // The first finger down is the pointer until it lifts; other fingers are ignored.
            if (!_finger) {
                _finger = event.tfinger.fingerId;
                input.PointerDown(fingerPixels(event.tfinger.x, event.tfinger.y), true);
            }
            break;
        case SDL_FINGERMOTION:
            if (_finger == event.tfinger.fingerId)
                input.PointerMove(fingerPixels(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (_finger == event.tfinger.fingerId) {
                _finger.reset();
                input.PointerUp(fingerPixels(event.tfinger.x, event.tfinger.y));
            }
            break;
        default:
            break;
    }
}

void Application::UpdateScreenSize() {
    int width = 0, height = 0;
    if (_gl)
        _gl->DrawableSize(width, height);
    else
        SDL_GetWindowSize(_window, &width, &height);  // hidden: no scaling between the two
    _world->SetScreenSize(width, height);
}

void Application::SetDrawEveryFrame(bool on) {
    _drawEveryFrame = on;
    // Opened before the first scene is built, its textures go straight to the GPU.
    if (on) OpenDeferredGl();
}

void Application::BeginFrame() {
    if (!_world->Drawing()) return;
    OpenDeferredGl();
    Gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    Gl::Viewport(0, 0, _world->DrawableWidth(), _world->DrawableHeight());
    Gl::ClearColor(_clear.r, _clear.g, _clear.b, _clear.a);
    Gl::Clear(GL_COLOR_BUFFER_BIT);
}

void Application::EndFrame() {
    if (!_captureThisFrame) return;
    _lastFrame = ReadFramebuffer(0, _world->DrawableWidth(), _world->DrawableHeight());
}

int Application::Main(int argc, char** argv, Config config,
                      const std::function<std::string(Application&)>& setup) {
    // Under a file-size limit a write past it must fail with EFBIG and be logged, not kill the game.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::string program = argc > 0 ? argv[0] : "ombrel";
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    LaunchOptions options;
    try {
        options = ParseCommandLine(args, config.Options);
    } catch (const std::invalid_argument& error) {
        std::fprintf(stderr, "%s\n%s", error.what(), Usage(program, config.Options).c_str());
        return 2;
    }
    if (options.Help) {
        std::fputs(Usage(program, config.Options).c_str(), stdout);
        return 0;
    }
    const std::string title = config.Name;
    const bool windowed = !options.Headless;
    try {
        Application app(std::move(config), std::move(options));
        const std::string firstScene = setup(app);
        return app.Run(firstScene);
    } catch (const FolderInUse& error) {
        Log::Error(error.what());
        // A player who started it from a launcher sees no terminal.
        if (windowed) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), error.what(), nullptr);
        return 1;
    } catch (const std::exception& error) {
        Log::Error(error.what());
        return 1;
    }
}

}  // namespace Ombrel::Engine
