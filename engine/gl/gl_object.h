// Owning handles for GL objects: move-only, released once, and never after the context is gone.
#pragma once

#include "engine/gl/gl_api.h"

#include <utility>

namespace Ombrel::Engine {

namespace GlRelease {
// One releaser per kind of object; each is skipped when the entry points were unloaded.
struct Texture {
    static void Release(GLuint id) { Gl::DeleteTextures(1, &id); }
};
struct Buffer {
    static void Release(GLuint id) { Gl::DeleteBuffers(1, &id); }
};
struct VertexArray {
    static void Release(GLuint id) { Gl::DeleteVertexArrays(1, &id); }
};
struct Framebuffer {
    static void Release(GLuint id) { Gl::DeleteFramebuffers(1, &id); }
};
struct Shader {
    static void Release(GLuint id) { Gl::DeleteShader(id); }
};
struct Program {
    static void Release(GLuint id) { Gl::DeleteProgram(id); }
};
}  // namespace GlRelease

// Holds one GL name (0 = none). Moving leaves the source empty. A handle made in a context that
// has since closed releases nothing: its name may belong to another object in the new context.
template <typename Releaser>
class GlObject {
  public:
    GlObject() = default;
    // Owns a GL name made in the current context.
    explicit GlObject(GLuint id) : _id(id), _generation(Gl::Generation()) {}
    GlObject(const GlObject&) = delete;
    GlObject& operator=(const GlObject&) = delete;
    // Moves hand the name over; only the last owner releases it.
    GlObject(GlObject&& other) noexcept : _id(std::exchange(other._id, 0)), _generation(other._generation) {}
    GlObject& operator=(GlObject&& other) noexcept {
        if (this != &other) {
            Reset();
            _id = std::exchange(other._id, 0);
            _generation = other._generation;
        }
        return *this;
    }
    ~GlObject() { Reset(); }

    // The GL name, 0 when empty.
    GLuint Id() const { return _id; }
    explicit operator bool() const { return _id != 0; }

    // Releases the object now.
    void Reset() {
        if (_id != 0 && Gl::Loaded() && _generation == Gl::Generation()) Releaser::Release(_id);
        _id = 0;
    }

  private:
    GLuint _id = 0;
    std::uint64_t _generation = 0;
};

// The GL objects the engine makes, each released with its own call.
using GlTexture = GlObject<GlRelease::Texture>;
using GlBuffer = GlObject<GlRelease::Buffer>;
using GlVertexArray = GlObject<GlRelease::VertexArray>;
using GlFramebuffer = GlObject<GlRelease::Framebuffer>;
using GlShader = GlObject<GlRelease::Shader>;
using GlProgram = GlObject<GlRelease::Program>;

// Kinds that GL names by count share one maker: every glGen* takes (count, names).
template <typename Handle>
Handle MakeGenerated(void (*generate)(GLsizei, GLuint*)) {
    GLuint id = 0;
    generate(1, &id);
    return Handle(id);
}
inline GlTexture MakeGlTexture() {
    return MakeGenerated<GlTexture>(Gl::GenTextures);
}
inline GlBuffer MakeGlBuffer() {
    return MakeGenerated<GlBuffer>(Gl::GenBuffers);
}
inline GlVertexArray MakeGlVertexArray() {
    return MakeGenerated<GlVertexArray>(Gl::GenVertexArrays);
}
inline GlFramebuffer MakeGlFramebuffer() {
    return MakeGenerated<GlFramebuffer>(Gl::GenFramebuffers);
}

}  // namespace Ombrel::Engine
