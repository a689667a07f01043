// RGBA8 pixels in memory, row 0 at the top, and their PNG form.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace Ombrel::Engine {

// A pixel of four 8-bit channels.
struct Rgba8 {
    std::uint8_t R = 0, G = 0, B = 0, A = 0;
    friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

// Pixels in memory, row 0 at the top, four bytes each.
struct Image {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels;  // Width * Height * 4 bytes, rows top to bottom

    // An image of one colour; throws std::invalid_argument for a negative size.
    static Image Filled(int width, int height, Rgba8 colour);

    // One pixel; both throw std::out_of_range outside the image.
    Rgba8 At(int x, int y) const;
    void Set(int x, int y, Rgba8 colour);
    // Whether the image has no pixels.
    bool Empty() const { return Width == 0 || Height == 0; }
};

// Reads a PNG through SDL's file reader, so also from an app's packed assets (any channel count becomes
// RGBA8). Throws std::runtime_error with the reason.
Image LoadPng(const std::filesystem::path& path);

// Writes the image as PNG through a temporary file renamed over the target, so a failed
// write never leaves half a file; a link is written through, and a path that is a folder or a
// device is refused. Throws std::runtime_error (a StorageError for the file) on failure.
void SavePng(const Image& image, const std::filesystem::path& path);

}  // namespace Ombrel::Engine
