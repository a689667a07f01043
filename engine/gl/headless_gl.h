// A hidden window with a real GL context and no display: Mesa's software renderer through
// SDL's offscreen driver. For tests and headless runs that draw.
#pragma once

#include "engine/gl/gl_context.h"

#include <SDL.h>

#include <memory>
#include <optional>

namespace Ombrel::Engine {

// A hidden window with a GL context, for drawing offscreen in tests and headless runs.
class HeadlessGl {
  public:
    // Sets SDL_VIDEODRIVER=offscreen and LIBGL_ALWAYS_SOFTWARE=1 in this process (software GL keeps
    // images identical on machines with a GPU), starts SDL's video and opens the context.
    // Throws std::runtime_error when that fails. `only` asks for one profile alone.
    explicit HeadlessGl(int width = 64, int height = 64, std::optional<GlProfile> only = std::nullopt);
    HeadlessGl(const HeadlessGl&) = delete;
    HeadlessGl& operator=(const HeadlessGl&) = delete;
    ~HeadlessGl();

    // The context and its hidden window.
    GlContext& Context() { return *_context; }
    SDL_Window* Window() const { return _window; }

  private:
    SDL_Window* _window = nullptr;
    std::unique_ptr<GlContext> _context;
};

}  // namespace Ombrel::Engine
