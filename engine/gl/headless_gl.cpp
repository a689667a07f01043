#include "engine/gl/headless_gl.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace Ombrel::Engine {

HeadlessGl::HeadlessGl(int width, int height, std::optional<GlProfile> only) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw std::runtime_error(std::string("headless GL: SDL video failed: ") + SDL_GetError());
  }
  GlContext::PrepareWindowAttributes();
  window_ = SDL_CreateWindow("Ombrel", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (window_ == nullptr) {
    const std::string reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("headless GL: no window: " + reason);
  }
  try {
    context_ = std::make_unique<GlContext>(window_, only);
  } catch (...) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw;
  }
}

HeadlessGl::~HeadlessGl() {
  context_.reset();
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace Ombrel::Engine
