/*
 * Opens a GL context on an SDL window, trying OpenGL ES 3.0 before desktop 3.3 core, and keeps
 * track of which context was last made current. Creation runs in a fixed order: profile
 * attributes, context, entry points, then the version string read through them. The entry points
 * are shared by the whole process, so closing one context clears them for another still open,
 * which needs MakeCurrent before it draws again.
 */
#include "engine/gl/gl_context.h"

#include <stdexcept>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace Ombrel::Engine {

namespace {

// SDL holds these attributes globally and reads them at the next creation, so they are set again
// before each attempt.
void SetProfileAttributes(GlProfile profile) {
    if (profile == GlProfile::Es3) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
}

#if defined(__SANITIZE_ADDRESS__)
// The driver's libraries are unloaded before the leak check runs, which leaves their own
// allocations without a module name that a suppression could match. Keep them loaded.
void PinLoadedLibraries() {
    // RTLD_NOLOAD only finds libraries already present, and RTLD_NODELETE then keeps them mapped
    // for the rest of the process. Returning 0 continues the walk.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}
#endif

// Not owned: the destructor clears it when it still points at the dying context.
GlContext* current = nullptr;

}  // namespace

GlContext* GlContext::Current() {
    return current;
}

void GlContext::PrepareWindowAttributes() {
    SetProfileAttributes(GlProfile::Es3);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    // Everything is 2D and sorted by order: no depth or stencil buffer is needed.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

GlContext::GlContext(SDL_Window* window, std::optional<GlProfile> only) : _window(window) {
    if (window == nullptr) throw std::runtime_error("GL context: no window");
    std::string failures;
    for (GlProfile profile : {GlProfile::Es3, GlProfile::Core33}) {
        // With `only` set to Core33, the ES pass is skipped and adds nothing to the failure text.
        if (only && *only != profile) continue;
        SetProfileAttributes(profile);
        _context = SDL_GL_CreateContext(window);
        if (_context != nullptr) {
            _profile = profile;
            break;
        }
        if (!failures.empty()) failures += ", ";
        failures += std::string(profile == GlProfile::Es3 ? "OpenGL ES 3.0" : "OpenGL 3.3 core") +
                    " failed (" + SDL_GetError() + ")";
    }
    if (_context == nullptr) throw std::runtime_error("GL context: " + failures);
    try {
        // A constructor that throws gets no destructor call, so the new context is deleted here.
        Gl::Load();
    } catch (...) {
        SDL_GL_DeleteContext(_context);
        throw;
    }
#if defined(__SANITIZE_ADDRESS__)
    PinLoadedLibraries();
#endif
    const auto* version = reinterpret_cast<const char*>(Gl::GetString(GL_VERSION));
    _version = version != nullptr ? version : "";
    // Set last, so a failed construction leaves the earlier value in place.
    current = this;
}

GlContext::~GlContext() {
    // Handles that outlive the context must not call into it.
    Gl::Unload();
    SDL_GL_DeleteContext(_context);
    if (current == this) current = nullptr;
}

void GlContext::MakeCurrent() {
    if (SDL_GL_MakeCurrent(_window, _context) != 0) {
        throw std::runtime_error(std::string("GL context: cannot make it current: ") + SDL_GetError());
    }
    // Loading raises the generation, say from 1 to 2, so a GlObject stamped 1 no longer releases
    // its name.
    Gl::Load();
    current = this;
}

std::string GlContext::ShaderHeader(GLenum stage) const {
    if (_profile == GlProfile::Core33) return "#version 330 core\n";
    std::string header = "#version 300 es\n";
    // GLSL ES gives fragment shaders no default float precision; vertex shaders have one.
    if (stage == GL_FRAGMENT_SHADER) header += "precision mediump float;\n";
    return header;
}

void GlContext::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(_window, &width, &height);
}

void GlContext::Swap() const {
    SDL_GL_SwapWindow(_window);
}

bool GlContext::SetSwapInterval(int interval) const {
    return SDL_GL_SetSwapInterval(interval) == 0;
}

}  // namespace Ombrel::Engine
