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

Texture::Texture(FilterMode filter, WrapMode wrap) : _filter(filter), _wrap(wrap) {}

GLuint Texture::Id() const {
    if (_pending && Gl::Loaded()) {
        const Image pixels = std::move(*_pending);
        _pending.reset();
        Allocate(_width, _height, pixels.Empty() ? nullptr : &pixels);
    }
    return _texture.Id();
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
        _pending = pixels != nullptr ? *pixels : Image{};
        return;
    }
    if (!_texture) {
        _texture = MakeGlTexture();
        _storedWidth = _storedHeight = 0;
    }
    const bool sameStorage = pixels != nullptr && _storedWidth == width && _storedHeight == height;
    Gl::BindTexture(GL_TEXTURE_2D, _texture.Id());
    Gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const std::vector<std::uint8_t> rows =
        pixels != nullptr ? BottomUp(*pixels) : std::vector<std::uint8_t>{};
    const void* data = pixels != nullptr ? rows.data() : nullptr;
    if (sameStorage) {
        Gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, data);
    } else {
        Gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
        _storedWidth = width;
        _storedHeight = height;
    }
    const GLint wrap = _wrap == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    ApplyFilter();
}

void Texture::ApplyFilter() const {
    if (!_texture) return;
    const GLint mode = _filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    Gl::BindTexture(GL_TEXTURE_2D, _texture.Id());
    Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mode);
    Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mode);
}

void Texture::SetFilter(FilterMode filter) {
    _filter = filter;
    ApplyFilter();
}

void Texture::Upload(const Image& image) {
    if (image.Empty()) throw std::invalid_argument("texture from an empty image");
    _width = image.Width;
    _height = image.Height;
    Allocate(_width, _height, &image);
}

void Texture::Resize(int width, int height) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("texture size must be positive");
    if (width == _width && height == _height && (_texture || _pending)) return;
    _width = width;
    _height = height;
    Allocate(width, height, nullptr);
}

void Texture::Release() {
    _texture.Reset();
    _pending.reset();
    _width = _height = 0;
}

}  // namespace Ombrel::Engine
