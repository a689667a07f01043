#include "engine/render/texture.h"

#include <cstring>
#include <stdexcept>
#include <vector>

namespace Ombrel::Engine {

namespace {

// Image rows run top-down; textures keep the bottom row first.
std::vector<std::uint8_t> BottomUp(const Image& image) {
  const std::size_t stride = static_cast<std::size_t>(image.Width) * 4;
  std::vector<std::uint8_t> rows(image.Pixels.size());
  for (int y = 0; y < image.Height; ++y) {
    std::memcpy(&rows[(image.Height - 1 - y) * stride], &image.Pixels[y * stride], stride);
  }
  return rows;
}

}  // namespace

Texture::Texture(FilterMode filter, WrapMode wrap) : filter_(filter), wrap_(wrap) {
  if (!Gl::Loaded()) throw std::runtime_error("texture: no GL context");
  texture_ = MakeGlTexture();
}

std::shared_ptr<Texture> Texture::FromImage(const Image& image, FilterMode filter, WrapMode wrap) {
  if (image.Empty()) throw std::invalid_argument("texture from an empty image");
  std::shared_ptr<Texture> texture(new Texture(filter, wrap));
  texture->Upload(image);
  return texture;
}

std::shared_ptr<Texture> Texture::Load(const std::filesystem::path& path, FilterMode filter) {
  auto texture = FromImage(LoadPng(path), filter);
  texture->Name = path.stem().string();
  return texture;
}

std::shared_ptr<Texture> Texture::Blank(int width, int height, FilterMode filter) {
  std::shared_ptr<Texture> texture(new Texture(filter, WrapMode::Clamp));
  texture->Resize(width, height);
  return texture;
}

const std::shared_ptr<Texture>& Texture::White() {
  static std::shared_ptr<Texture> white;
  static std::uint64_t madeIn = 0;
  if (!white || madeIn != Gl::Generation()) {
    white = FromImage(Image::Filled(4, 4, {255, 255, 255, 255}));
    white->Name = "White";
    madeIn = Gl::Generation();
  }
  return white;
}

void Texture::Allocate(int width, int height, const void* bottomUpPixels) {
  if (width <= 0 || height <= 0) throw std::invalid_argument("texture size must be positive");
  if (!texture_) texture_ = MakeGlTexture();
  Gl::BindTexture(GL_TEXTURE_2D, texture_.Id());
  Gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (width == width_ && height == height_ && bottomUpPixels != nullptr) {
    Gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUpPixels);
  } else {
    Gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, bottomUpPixels);
  }
  const GLint wrap = wrap_ == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  width_ = width;
  height_ = height;
  SetFilter(filter_);
}

void Texture::SetFilter(FilterMode filter) {
  filter_ = filter;
  if (!texture_) return;
  const GLint mode = filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  Gl::BindTexture(GL_TEXTURE_2D, texture_.Id());
  Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mode);
  Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mode);
}

void Texture::Upload(const Image& image) {
  if (image.Empty()) throw std::invalid_argument("texture from an empty image");
  const std::vector<std::uint8_t> rows = BottomUp(image);
  Allocate(image.Width, image.Height, rows.data());
}

void Texture::Resize(int width, int height) {
  if (width == width_ && height == height_ && texture_) return;
  width_ = height_ = 0;  // force a new allocation
  Allocate(width, height, nullptr);
}

void Texture::Release() {
  texture_.Reset();
  width_ = height_ = 0;
}

}  // namespace Ombrel::Engine
