#pragma once
// The game's process: SDL, the window with its GL context, the World and the frame loop.
//
// Each frame: SDL's events are turned into input and application events, then World::Step runs the
// frame (see world.h). The Application adds two render passes around everyone else's:
//   order BeginFrameOrder (the lowest): binds the window's framebuffer, sets the viewport to the
//                                       drawable size and clears it to ClearColor (the bars beside a
//                                       portrait column, World::SetPortraitColumn, keep this colour)
//   order EndFrameOrder (the highest):  reads the frame back when a screenshot is due
// Render and UI layers add their passes in between with World::AddRenderPass, and the UI answers
// "is the pointer over UI" through Input::SetUiHitTest.
//
// Events: mouse and the first finger drive the one pointer (positions in the screen's pixels, origin
// at its bottom-left); Escape and Android's back key are the escape key; the app being sent to the
// background or brought back reaches components as OnApplicationPause(true/false) (preferences are
// flushed then, since a phone may end a background app without warning); window focus reaches them
// as OnApplicationFocus, and losing it lets go of the pointer.
//
// Shutdown (window closed, --frames reached, Quit, the system terminating the app): components hear
// OnApplicationQuit once (at once when the system terminates the app, which may end the process when
// the event returns), the screenshot is written, preferences are flushed, the world is torn down
// while GL still lives (so components free their GL objects), then the context, the window and SDL
// go.

#include <SDL.h>

#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/frame_pacer.h"
#include "engine/app/launch_options.h"
#include "engine/gl/gl_context.h"
#include "engine/gl/image.h"
#include "engine/math/colour.h"
#include "engine/runtime/world.h"
#include "engine/storage/folder_lock.h"

namespace Ombrel::Engine {

// The game's process: the window, the GL context, the audio, the world and the frame loop.
class Application {
  public:
    // Render pass orders that come before and after everything else.
    static constexpr int BeginFrameOrder = INT_MIN;
    static constexpr int EndFrameOrder = INT_MAX;

    // Who the game is (for the data folder) and its window's title.
    struct Config {
        std::string Organization = "Ombrel";
        std::string Name = "Ombrel";  // window title and the data folder's name
        std::vector<GameOption> Options;
    };

    // Takes the data folder's lock, starts SDL, opens the window and its context (the audio device
    // opening alongside on a worker) and makes the world, its AudioDevice in it. Throws FolderInUse when
    // another process holds the data folder, std::runtime_error when the platform cannot give a window or
    // a context, or has no display and --headless was not given.
    Application(Config config, LaunchOptions options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The living application, or nullptr.
    static Application* Current();

    // Runs the start hooks, loads the first scene and runs frames until the window is closed, Quit is
    // called or --frames is reached. Returns the process exit code: 0, or 1 when the first scene is
    // unknown or the screenshot could not be written.
    int Run(std::string_view firstScene);
    // Ends the loop after the current frame, which is then the one a screenshot keeps: called before
    // the frame is drawn, it is drawn, headless too.
    void Quit();

    // The world, the window (headless, made again when a deferred GL context opens) and the launch options.
    World& GetWorld() { return *_world; }
    SDL_Window* Window() const { return _window; }
    const LaunchOptions& Options() const { return _options; }
    // The colour the screen is cleared to each frame.
    void SetClearColour(Colour colour) { _clear = colour; }
    // Headless, frames that no screenshot needs are not drawn unless this is set (on by default in a
    // window, where every frame is seen). A headless run that draws no frame opens no GL context; one
    // opens here, or for the first frame a component asks to be drawn.
    void SetDrawEveryFrame(bool on);
    // The last frame read back for --screenshot (empty before one was taken).
    const Image& LastFrame() const { return _lastFrame; }

    // Parses the command line, builds the application, lets setup register the scenes and name the
    // first one, runs. Errors in the command line print the usage and return 2; a platform failure, or
    // a data folder in use (also shown in a message box when windowed), is logged and returns 1.
    static int Main(int argc, char** argv, Config config,
                    const std::function<std::string(Application&)>& setup);

  private:
    // Makes the window and its GL context (not when deferred); throws std::runtime_error with SDL's reason.
    void OpenWindow(int width, int height);
    // Opens the GL context a headless run put off, once it has a frame to draw.
    void OpenDeferredGl();
    void CloseWindow();
    void PollEvents();
    void Handle(const SDL_Event& event);
    Vector2 WindowPointToPixels(int x, int y) const;
    // A point in drawable pixels as the game's screen sees it (a portrait column starts at its own edge).
    Vector2 DrawableToScreen(Vector2 pixels) const;
    void BeginFrame();
    void EndFrame();
    void UpdateScreenSize();
    // Tells the components the application ends and flushes the preferences; once.
    void NotifyQuit();

    Config _config;
    LaunchOptions _options;
    // The data folder's lock, held for the process's life (released last, after the world's final flush);
    // none when the platform gives no folder.
    std::optional<FolderLock> _dataLock;
    Application* _previous = nullptr;
    bool _sdlStarted = false;
    SDL_Window* _window = nullptr;
    // None while deferred.
    std::unique_ptr<GlContext> _gl;
    bool _deferGl = false;
    std::unique_ptr<World> _world;
    Colour _clear = Colour::Black();
    FramePacer _pacer{{.FlatOut = true}};
    bool _drawEveryFrame = false;
    bool _quit = false;
    bool _quitNotified = false;
    bool _captureThisFrame = false;
    Image _lastFrame;
    std::optional<SDL_FingerID> _finger;
};

}  // namespace Ombrel::Engine
