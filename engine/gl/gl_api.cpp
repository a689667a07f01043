#include "engine/gl/gl_api.h"

#include <SDL.h>

#include <cstdio>
#include <stdexcept>

namespace Ombrel::Engine::Gl {

#define OMBREL_GL_DEFINE(Name, NAME) PFNGL##NAME##PROC Name = nullptr;
OMBREL_GL_FUNCTIONS(OMBREL_GL_DEFINE)
#undef OMBREL_GL_DEFINE

namespace {
bool loaded = false;
std::uint64_t generation = 0;
}  // namespace

void Load() {
#define OMBREL_GL_LOAD(Name, NAME)                                                 \
    Name = reinterpret_cast<PFNGL##NAME##PROC>(SDL_GL_GetProcAddress("gl" #Name)); \
    if (Name == nullptr) {                                                         \
        Unload();                                                                  \
        throw std::runtime_error("OpenGL entry point missing: gl" #Name);          \
    }
    OMBREL_GL_FUNCTIONS(OMBREL_GL_LOAD)
#undef OMBREL_GL_LOAD
    loaded = true;
    ++generation;
}

bool Loaded() {
    return loaded;
}

std::uint64_t Generation() {
    return generation;
}

void Unload() {
#define OMBREL_GL_CLEAR(Name, NAME) Name = nullptr;
    OMBREL_GL_FUNCTIONS(OMBREL_GL_CLEAR)
#undef OMBREL_GL_CLEAR
    loaded = false;
    // What was cached for the closed context must not be handed out until the next one opens.
    ++generation;
}

void CheckError(const std::string& what) {
    const GLenum error = GetError();
    if (error == GL_NO_ERROR) return;
    // Drain the remaining flags so the next check reports only its own call.
    while (GetError() != GL_NO_ERROR) {
    }
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(error));
    throw std::runtime_error(what + ": GL error " + code);
}

}  // namespace Ombrel::Engine::Gl
