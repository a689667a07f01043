/*
 * Fills, reads and edits RGBA8 images and converts them to and from PNG. Loading passes the file's
 * bytes to stb and copies the result into an Image; saving encodes into memory and hands the
 * finished bytes to the file writer. Both directions use tightly packed rows of four bytes per
 * pixel.
 */
#include "engine/gl/image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

#include <SDL.h>

#include "engine/storage/file_bytes.h"
#include "engine/storage/file_replace.h"

namespace Ombrel::Engine {

namespace {

// Takes ownership of stb's buffer; a null one becomes an exception carrying stb's reason.
Image FromStb(stbi_uc* pixels, int width, int height, const std::string& what) {
    if (pixels == nullptr) {
        const char* reason = stbi_failure_reason();
        throw std::runtime_error("cannot decode PNG " + what + ": " +
                                 (reason != nullptr ? reason : "unknown"));
    }
    // Owned before the copy, so the buffer is freed even if allocating Pixels throws.
    std::unique_ptr<stbi_uc, void (*)(void*)> owned(pixels, stbi_image_free);
    Image image;
    image.Width = width;
    image.Height = height;
    image.Pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    return image;
}

}  // namespace

Image Image::Filled(int width, int height, Rgba8 colour) {
    if (width < 0 || height < 0) throw std::invalid_argument("image size must not be negative");
    Image image;
    image.Width = width;
    image.Height = height;
    // Widened before multiplying, so the byte count is not computed in int. A zero width or height
    // gives an empty vector.
    image.Pixels.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < image.Pixels.size(); i += 4) {
        image.Pixels[i] = colour.R;
        image.Pixels[i + 1] = colour.G;
        image.Pixels[i + 2] = colour.B;
        image.Pixels[i + 3] = colour.A;
    }
    return image;
}

Rgba8 Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width || y >= Height) throw std::out_of_range("pixel outside the image");
    // In an image 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const std::uint8_t* p = &Pixels[(static_cast<std::size_t>(y) * Width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::Set(int x, int y, Rgba8 colour) {
    if (x < 0 || y < 0 || x >= Width || y >= Height) throw std::out_of_range("pixel outside the image");
    std::uint8_t* p = &Pixels[(static_cast<std::size_t>(y) * Width + x) * 4];
    p[0] = colour.R;
    p[1] = colour.G;
    p[2] = colour.B;
    p[3] = colour.A;
}

Image LoadPng(const std::filesystem::path& path) {
    const std::string name = path.string();
    const std::optional<std::vector<std::uint8_t>> bytes = ReadFileBytes(name);
    if (!bytes) throw std::runtime_error("cannot read PNG " + name + ": " + SDL_GetError());
    if (bytes->empty()) throw std::runtime_error("cannot decode PNG " + name + ": the file is empty");
    int width = 0, height = 0, channels = 0;
    // The final 4 makes stb expand to RGBA; `channels` still receives the file's own count and is
    // not used.
    stbi_uc* pixels =
        stbi_load_from_memory(bytes->data(), static_cast<int>(bytes->size()), &width, &height, &channels, 4);
    return FromStb(pixels, width, height, name);
}

void SavePng(const Image& image, const std::filesystem::path& path) {
    // Width, Height and Pixels are public and can disagree; the encoder trusts the dimensions, so
    // a short buffer would be read past its end.
    if (image.Empty() || image.Pixels.size() != static_cast<std::size_t>(image.Width) * image.Height * 4) {
        throw std::runtime_error("cannot write PNG " + path.string() + ": no pixels");
    }
    // Encoded in memory first, so the file is written only whole, through the one atomic writer.
    std::string bytes;
    // stb may deliver the output in several pieces, so each is appended.
    const auto append = [](void* into, void* data, int size) {
        static_cast<std::string*>(into)->append(static_cast<const char*>(data),
                                                static_cast<std::size_t>(size));
    };
    if (stbi_write_png_to_func(append, &bytes, image.Width, image.Height, 4, image.Pixels.data(),
                               image.Width * 4) == 0) {
        throw std::runtime_error("cannot write PNG " + path.string() + ": the encoder failed");
    }
    FileReplace::Write(path, bytes);
}

}  // namespace Ombrel::Engine
