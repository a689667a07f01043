/*
 * Pairs a texture with a framebuffer that draws into it, and makes the GPU side as soon as a GL
 * context allows. The framebuffer handle is the sign of existence: Create does nothing while it is
 * set, Release empties it, and Clear calls Create first. Code that binds the framebuffer here puts
 * the previous binding back, so a caller's own target survives.
 */
#include "engine/render/render_target.h"

#include "engine/gl/readback.h"

#include <stdexcept>

namespace Ombrel::Engine {

RenderTarget::RenderTarget(int width, int height, std::string name)
    : _width(width), _height(height), _name(std::move(name)) {
    if (width < 1 || height < 1) throw std::invalid_argument("render target size must be at least 1 × 1");
    // Made before any context too, so materials can hold it from the start.
    _texture = Texture::Blank(_width, _height);
    _texture->Name = _name;
    Create();
}

bool RenderTarget::Create() {
    if (_framebuffer) return true;
    // Without a context there is nothing to make yet; the next call with one makes it.
    if (!Gl::Loaded()) return false;
    _texture->Resize(_width, _height);
    GLint previous = 0;
    Gl::GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    _framebuffer = MakeGlFramebuffer();
    Gl::BindFramebuffer(GL_FRAMEBUFFER, _framebuffer.Id());
    Gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture->Id(), 0);
    const GLenum status = Gl::CheckFramebufferStatus(GL_FRAMEBUFFER);
    // The old binding is restored before the status is judged, so the throw below does not leave
    // this framebuffer bound.
    Gl::BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // Emptying the handle keeps IsCreated() false after the failure, and a later Create tries
        // again.
        _framebuffer.Reset();
        throw std::runtime_error("render target " + _name + ": framebuffer incomplete");
    }
    return true;
}

void RenderTarget::Release() {
    _framebuffer.Reset();
    _texture->Release();
}

void RenderTarget::Resize(int width, int height) {
    // The size is checked before Release, so a bad one leaves the target as it was. An equal size
    // returns early only while the target exists; after Release it makes the target anew.
    if (width < 1 || height < 1) throw std::invalid_argument("render target size must be at least 1 × 1");
    if (width == _width && height == _height && IsCreated()) return;
    Release();
    _width = width;
    _height = height;
    // Without a context Create returns before its own resize, so the texture is given the new size
    // here.
    _texture->Resize(width, height);
    Create();
}

void RenderTarget::Clear(Colour colour) {
    if (!Create()) return;
    GLint previous = 0;
    Gl::GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    Gl::BindFramebuffer(GL_FRAMEBUFFER, _framebuffer.Id());
    // Only the framebuffer binding is restored below; the viewport and clear colour stay as set
    // here.
    Gl::Viewport(0, 0, _width, _height);
    Gl::ClearColor(colour.r, colour.g, colour.b, colour.a);
    Gl::Clear(GL_COLOR_BUFFER_BIT);
    Gl::BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

Image RenderTarget::ReadPixels() const {
    // A const method cannot call Create, so a target not yet made for lack of a context throws
    // here too.
    if (!IsCreated()) throw std::logic_error("render target " + _name + " is released");
    return ReadFramebuffer(_framebuffer.Id(), _width, _height);
}

}  // namespace Ombrel::Engine
