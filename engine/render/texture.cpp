/*
 * Owns a GL texture and the pixels on their way to it. Whole uploads and resizes end in Allocate,
 * which sends rows to the GPU or, with no context loaded, parks them in `_pending`. Id() sends
 * parked rows once a context exists, so code that draws must take the name from there. The size
 * asked for and the size of the GPU storage are tracked apart, and the stored size decides whether
 * pixels can be overwritten in place.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Ombrel::Engine {

Texture::Texture(FilterMode filter, WrapMode wrap, RowOrder order)
    : _filter(filter), _wrap(wrap), _order(order) {}

GLuint Texture::Id() const {
    if (_pending && Gl::Loaded()) {
        // Moved out first, because Allocate clears `_pending` and would free the rows it was still
        // to read.
        const std::vector<std::uint8_t> rows = std::move(*_pending);
        _pending.reset();
        Allocate(_width, _height, rows.empty() ? nullptr : rows.data());
    }
    return _texture.Id();
}

std::shared_ptr<Texture> Texture::FromImage(const Image& image, FilterMode filter, WrapMode wrap,
                                            RowOrder order) {
    if (image.Empty()) throw std::invalid_argument("texture from an empty image");
    std::shared_ptr<Texture> texture(new Texture(filter, wrap, order));
    texture->Upload(image);
    return texture;
}

std::shared_ptr<Texture> Texture::Load(const std::filesystem::path& path, FilterMode filter) {
    auto texture = FromImage(LoadPng(path), filter);
    texture->Name = path.stem().string();
    return texture;
}

std::shared_ptr<Texture> Texture::Blank(int width, int height, FilterMode filter) {
    std::shared_ptr<Texture> texture(new Texture(filter, WrapMode::Clamp, RowOrder::BottomUp));
    texture->Resize(width, height);
    return texture;
}

const std::shared_ptr<Texture>& Texture::White() {
    static std::shared_ptr<Texture> white;
    static std::uint64_t madeIn = 0;
    // A new generation makes a new texture; copies of the old pointer held elsewhere still refer
    // to the old one.
    if (!white || madeIn != Gl::Generation()) {
        white = FromImage(Image::Filled(4, 4, {255, 255, 255, 255}));
        white->Name = "White";
        madeIn = Gl::Generation();
    }
    return white;
}

void Texture::Allocate(int width, int height, const std::uint8_t* rows) const {
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
    // Only the rows are parked, not their size: Id() later uses `_width` and `_height`, so callers
    // set those first.
    if (!Gl::Loaded()) {
        // Kept in one buffer: a picture replaced each frame (a video's) copies into it without allocating.
        if (!_pending) _pending.emplace();
        if (rows != nullptr)
            _pending->assign(rows, rows + bytes);
        else
            _pending->clear();
        return;
    }
    // Sent now, these rows replace whatever was waiting for a context.
    _pending.reset();
    if (!_texture) {
        _texture = MakeGlTexture();
        // A fresh GL texture has no storage, and Release leaves these as they were, so without
        // this a same-sized upload would take the TexSubImage2D path with nothing to write into.
        _storedWidth = _storedHeight = 0;
    }
    Gl::BindTexture(GL_TEXTURE_2D, _texture.Id());
    // Rows are packed tight. With an alignment of 8 left set, a 3-pixel row of 12 bytes would be
    // read as 16.
    Gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (rows != nullptr && _storedWidth == width && _storedHeight == height) {
        Gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows);
    } else {
        Gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rows);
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
    // GL's default minifying filter expects mipmaps, which are not made here, so without this the
    // texture would be incomplete.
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
    if (_order == RowOrder::AsStored) return UploadRows(image.Width, image.Height, image.Pixels);
    // Turned over through a scratch copy that is written whole, so never cleared first.
    const std::size_t stride = static_cast<std::size_t>(image.Width) * 4;
    const auto rows = std::make_unique_for_overwrite<std::uint8_t[]>(image.Pixels.size());
    for (int y = 0; y < image.Height; ++y)
        std::memcpy(&rows[(image.Height - 1 - y) * stride], &image.Pixels[y * stride], stride);
    // The rows are read before this returns, into GL or `_pending`, so the scratch copy may end
    // here.
    UploadRows(image.Width, image.Height, {rows.get(), image.Pixels.size()});
}

void Texture::UploadRows(int width, int height, std::span<const std::uint8_t> rows) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("texture from an empty image");
    if (rows.size() < static_cast<std::size_t>(width) * height * 4)
        throw std::invalid_argument("texture pixels shorter than their size");
    _width = width;
    _height = height;
    Allocate(_width, _height, rows.data());
}

void Texture::UploadRegion(const Image& image, int x, int y, int width, int height) {
    // A part can go up alone only in memory order, over GPU storage of the image's size with no
    // newer rows waiting.
    const bool whole = _order != RowOrder::AsStored || _pending || !_texture || !Gl::Loaded() ||
                       image.Width != _storedWidth || image.Height != _storedHeight;
    if (whole) return Upload(image);
    x = std::clamp(x, 0, image.Width);
    y = std::clamp(y, 0, image.Height);
    // Clamped against what is left after x: at x = 60 in a 64-wide image, a width of 10 becomes 4.
    width = std::clamp(width, 0, image.Width - x);
    height = std::clamp(height, 0, image.Height - y);
    if (width == 0 || height == 0) return;
    Gl::BindTexture(GL_TEXTURE_2D, _texture.Id());
    Gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Makes GL step a full image row between lines of the rectangle. It goes back to 0 afterwards
    // because Allocate does not set it and would read its rows with the wrong stride.
    Gl::PixelStorei(GL_UNPACK_ROW_LENGTH, image.Width);
    Gl::TexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                      &image.Pixels[(static_cast<std::size_t>(y) * image.Width + x) * 4]);
    Gl::PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

void Texture::Resize(int width, int height) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("texture size must be positive");
    // The same size with storage or rows waiting keeps the contents; after Release the size is 0,
    // so storage is made again.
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
