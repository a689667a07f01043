/*
 * Builds a hidden offscreen window and its GL context, undoing the finished steps when a later one
 * fails.
 */
#include "engine/gl/headless_gl.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace Ombrel::Engine {

HeadlessGl::HeadlessGl(int width, int height, std::optional<GlProfile> only) {
    // Both variables must be set before SDL starts video; the 1 replaces any existing value.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw std::runtime_error(std::string("headless GL: SDL video failed: ") + SDL_GetError());
    }
    GlContext::PrepareWindowAttributes();
    _window = SDL_CreateWindow("Ombrel", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (_window == nullptr) {
        // Copied first, since shutting video down may change SDL's error text.
        const std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("headless GL: no window: " + reason);
    }
    try {
        _context = std::make_unique<GlContext>(_window, only);
    } catch (...) {
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw;
    }
}

HeadlessGl::~HeadlessGl() {
    // Released explicitly because members outlive the destructor body, and the context must go
    // before its window.
    _context.reset();
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace Ombrel::Engine
