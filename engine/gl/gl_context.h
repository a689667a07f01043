// The GL context of a window: OpenGL ES 3.0 where the platform has it, desktop GL 3.3 core otherwise.
#pragma once

#include "engine/gl/gl_api.h"

#include <SDL.h>

#include <optional>
#include <string>

namespace Ombrel::Engine {

// Which kind of context was made; shaders are written for both and differ only in their first lines.
enum class GlProfile {
    Es3,     // OpenGL ES 3.x: "#version 300 es"
    Core33,  // desktop OpenGL 3.3 core: "#version 330 core"
};

// The GL context of a window, with the profile it got and its entry points loaded.
class GlContext {
  public:
    // Sets the attributes a window must be made with for an ES 3.0 context (RGBA8, no depth buffer).
    // Call before SDL_CreateWindow(..., SDL_WINDOW_OPENGL).
    static void PrepareWindowAttributes();

    // Makes a context for the window, current on this thread, and loads the entry points: ES 3.0,
    // else 3.3 core; with `only`, that profile alone (so tests can run the desktop path on a
    // machine that has ES). Throws std::runtime_error with SDL's reasons when none can be made.
    explicit GlContext(SDL_Window* window, std::optional<GlProfile> only = std::nullopt);
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;
    ~GlContext();

    // The context most recently made current and not yet destroyed; nullptr when none.
    static GlContext* Current();
    // Makes this context current again (after another one was made, or destroyed) and reloads the
    // entry points, which starts a new generation: caches of GL objects are rebuilt. Throws
    // std::runtime_error when SDL refuses.
    void MakeCurrent();

    // Which GL it is: OpenGL ES 3 or the desktop core fallback.
    GlProfile Profile() const { return _profile; }
    // "OpenGL ES 3.2 Mesa ..." as the driver reports it.
    const std::string& Version() const { return _version; }
    // The lines that open a shader of the given stage (GL_VERTEX_SHADER or GL_FRAGMENT_SHADER).
    std::string ShaderHeader(GLenum stage) const;

    // The window the context draws into.
    SDL_Window* Window() const { return _window; }
    // The window's drawable size in pixels.
    void DrawableSize(int& width, int& height) const;
    // Presents the default framebuffer.
    void Swap() const;
    // Asks for vertical sync (or not); returns false when the driver refuses.
    bool SetSwapInterval(int interval) const;

  private:
    SDL_Window* _window;
    SDL_GLContext _context = nullptr;
    GlProfile _profile = GlProfile::Es3;
    std::string _version;
};

}  // namespace Ombrel::Engine
