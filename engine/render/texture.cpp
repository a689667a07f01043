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

Texture::Texture(FilterMode filter, WrapMode wrap) : filter_(filter), wrap_(wrap) {}

GLuint Texture::Id() const {
  if (pending_ && Gl::Loaded()) {
    const Image pixels = std::move(*pending_);
    pending_.reset();
    Allocate(width_, height_, pixels.Empty() ? nullptr : &pixels);
  }
  return texture_.Id();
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

void Texture::Allocate(int width, int height, const Image* pixels) const {
  if (!Gl::Loaded()) {
    pending_ = pixels != nullptr ? *pixels : Image{};
    return;
  }
  if (!texture_) {
    texture_ = MakeGlTexture();
    storedWidth_ = storedHeight_ = 0;
  }
  const bool sameStorage = pixels != nullptr && storedWidth_ == width && storedHeight_ == height;
  Gl::BindTexture(GL_TEXTURE_2D, texture_.Id());
  Gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const std::vector<std::uint8_t> rows = pixels != nullptr ? BottomUp(*pixels) : std::vector<std::uint8_t>{};
  const void* data = pixels != nullptr ? rows.data() : nullptr;
  if (sameStorage) {
    Gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, data);
  } else {
    Gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
    storedWidth_ = width;
    storedHeight_ = height;
  }
  const GLint wrap = wrap_ == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  ApplyFilter();
}

void Texture::ApplyFilter() const {
  if (!texture_) return;
  const GLint mode = filter_ == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  Gl::BindTexture(GL_TEXTURE_2D, texture_.Id());
  Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mode);
  Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mode);
}

void Texture::SetFilter(FilterMode filter) {
  filter_ = filter;
  ApplyFilter();
}

void Texture::Upload(const Image& image) {
  if (image.Empty()) throw std::invalid_argument("texture from an empty image");
  width_ = image.Width;
  height_ = image.Height;
  Allocate(width_, height_, &image);
}

void Texture::Resize(int width, int height) {
  if (width <= 0 || height <= 0) throw std::invalid_argument("texture size must be positive");
  if (width == width_ && height == height_ && (texture_ || pending_)) return;
  width_ = width;
  height_ = height;
  Allocate(width, height, nullptr);
}

void Texture::Release() {
  texture_.Reset();
  pending_.reset();
  width_ = height_ = 0;
}

}  // namespace Ombrel::Engine
