#include "engine/render/render_target.h"

#include "engine/gl/readback.h"

#include <stdexcept>

namespace Ombrel::Engine {

RenderTarget::RenderTarget(int width, int height, std::string name)
    : width_(width), height_(height), name_(std::move(name)) {
  if (width < 1 || height < 1) throw std::invalid_argument("render target size must be at least 1 × 1");
  Create();
}

void RenderTarget::Create() {
  // Without a context there is nothing to make yet; IsCreated() says so.
  if (framebuffer_ || !Gl::Loaded()) return;
  if (!texture_) {
    texture_ = Texture::Blank(width_, height_);
    texture_->Name = name_;
  } else {
    texture_->Resize(width_, height_);
  }
  GLint previous = 0;
  Gl::GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  framebuffer_ = MakeGlFramebuffer();
  Gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_.Id());
  Gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_->Id(), 0);
  const GLenum status = Gl::CheckFramebufferStatus(GL_FRAMEBUFFER);
  Gl::BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    framebuffer_.Reset();
    throw std::runtime_error("render target " + name_ + ": framebuffer incomplete");
  }
}

void RenderTarget::Release() {
  framebuffer_.Reset();
  if (texture_) texture_->Release();
}

void RenderTarget::Resize(int width, int height) {
  if (width < 1 || height < 1) throw std::invalid_argument("render target size must be at least 1 × 1");
  if (width == width_ && height == height_ && IsCreated()) return;
  Release();
  width_ = width;
  height_ = height;
  Create();
}

void RenderTarget::Clear(Color colour) {
  if (!IsCreated()) return;
  GLint previous = 0;
  Gl::GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  Gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_.Id());
  Gl::Viewport(0, 0, width_, height_);
  Gl::ClearColor(colour.r, colour.g, colour.b, colour.a);
  Gl::Clear(GL_COLOR_BUFFER_BIT);
  Gl::BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

Image RenderTarget::ReadPixels() const {
  if (!IsCreated()) throw std::logic_error("render target " + name_ + " is released");
  return ReadFramebuffer(framebuffer_.Id(), width_, height_);
}

}  // namespace Ombrel::Engine
