// Off-screen render targets: an RGBA8 texture with a framebuffer, drawn into and then sampled
// like any texture (video frames, the boss backdrop, whole frames for read-back). No depth buffer.
#pragma once

#include "engine/gl/gl_object.h"
#include "engine/gl/image.h"
#include "engine/math/colour.h"
#include "engine/render/texture.h"

#include <memory>
#include <string>

namespace Ombrel::Engine {

// An offscreen colour texture to draw into, with no depth buffer.
class RenderTarget {
  public:
    // Makes the target at once (or, without a GL context, at the first Create() with one). Throws
    // std::invalid_argument for a size below 1, and std::runtime_error when the driver refuses the
    // framebuffer.
    RenderTarget(int width, int height, std::string name = "");
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Its size in pixels and its name.
    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::string& Name() const { return _name; }
    // The texture materials sample; it stays the same object across Resize, Release and Create.
    const std::shared_ptr<Engine::Texture>& Texture() const { return _texture; }
    GLuint Framebuffer() const { return _framebuffer.Id(); }
    bool IsCreated() const { return static_cast<bool>(_framebuffer); }

    // Makes the GPU storage: the first time once a context is open, again after Release. Returns whether
    // the target exists now (false without a context).
    bool Create();
    // Frees the GPU storage; the size is kept for Create.
    void Release();
    // A new size; the contents are undefined afterwards. Creates the target when released.
    void Resize(int width, int height);
    void Clear(Colour colour);
    // The target's pixels, row 0 at the top.
    Image ReadPixels() const;

  private:
    int _width;
    int _height;
    std::string _name;
    std::shared_ptr<Engine::Texture> _texture;
    GlFramebuffer _framebuffer;
};

}  // namespace Ombrel::Engine
