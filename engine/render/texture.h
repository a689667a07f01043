// Textures on the GPU: loaded from PNG, made from pixels in code, or drawn into by render targets.
#pragma once

#include "engine/gl/gl_object.h"
#include "engine/gl/image.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Ombrel::Engine {

// How a texture is sampled between and beyond its pixels.
enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };
// Which way an image's rows go up: turned over (bottom row at v = 0, as every texture keeps them) or as
// they lie in memory (top row at v = 0), which lets a rectangle of the image go up straight from it.
enum class RowOrder { BottomUp, AsStored };

// Every texture keeps its picture's bottom row at texture coordinate v = 0, whether it came from
// an image (rows top-down in memory, turned over on upload) or was drawn into as a render target,
// so sprites, meshes and targets share one convention: (0, 0) is the lower-left corner. A texture
// made RowOrder::AsStored (the glyph atlas) keeps the top row at v = 0 instead, and its users flip v.
// A texture made before any GL context keeps its pixels and sends them when it is first drawn,
// so scenes can be built (and tested) without a context.
class Texture {
  public:
    // RGBA8 texture holding the image. Throws std::invalid_argument for an empty image.
    static std::shared_ptr<Texture> FromImage(const Image& image, FilterMode filter = FilterMode::Bilinear,
                                              WrapMode wrap = WrapMode::Clamp,
                                              RowOrder order = RowOrder::BottomUp);
    // Throws std::runtime_error when the file cannot be read as PNG.
    static std::shared_ptr<Texture> Load(const std::filesystem::path& path,
                                         FilterMode filter = FilterMode::Bilinear);
    // Storage for width × height pixels whose contents are undefined until drawn into.
    static std::shared_ptr<Texture> Blank(int width, int height, FilterMode filter = FilterMode::Bilinear);
    // The 4 × 4 white texture made at run time, one per GL context.
    static const std::shared_ptr<Texture>& White();

    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Its size in pixels.
    int Width() const { return _width; }
    int Height() const { return _height; }
    // The GL name, after sending pending pixels; 0 when released or without a context.
    GLuint Id() const;
    FilterMode Filter() const { return _filter; }
    void SetFilter(FilterMode filter);

    // Replaces the pixels; a new size reallocates in the same GL texture, so framebuffers and
    // materials that hold it keep it. Rows are top-down as in every Image.
    void Upload(const Image& image);
    // The same from width × height RGBA8 pixels whose rows already run in the texture's order (bottom row
    // first, or top row first for RowOrder::AsStored): sent straight from them, without a copy.
    void UploadRows(int width, int height, std::span<const std::uint8_t> rows);
    // Sends one rectangle of `image` (rows top-down, the texture's own size) to the same place in a
    // texture made RowOrder::AsStored; any other texture, or one not yet on the GPU, takes the whole image.
    void UploadRegion(const Image& image, int x, int y, int width, int height);
    // Reallocates to a new size, contents undefined (render targets).
    void Resize(int width, int height);
    // Frees the GPU storage; the texture then samples as black until uploaded again.
    void Release();

    // The texture's name, for messages.
    std::string Name;

  private:
    Texture(FilterMode filter, WrapMode wrap, RowOrder order);
    // Sends rows in the texture's order (with none, storage of that size) to the GPU, or keeps them for
    // later.
    void Allocate(int width, int height, const std::uint8_t* rows) const;
    void ApplyFilter() const;

    mutable GlTexture _texture;
    mutable int _storedWidth = 0;  // the size of the GPU storage
    mutable int _storedHeight = 0;
    // Rows waiting for a context, in the texture's order (empty: storage only).
    mutable std::optional<std::vector<std::uint8_t>> _pending;
    int _width = 0;
    int _height = 0;
    FilterMode _filter;
    WrapMode _wrap;
    RowOrder _order;
};

}  // namespace Ombrel::Engine
