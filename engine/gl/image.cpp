#include "engine/gl/image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

namespace Ombrel::Engine {

namespace {

Image FromStb(stbi_uc* pixels, int width, int height, const std::string& what) {
  if (pixels == nullptr) {
    const char* reason = stbi_failure_reason();
    throw std::runtime_error("cannot decode PNG " + what + ": " + (reason != nullptr ? reason : "unknown"));
  }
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
  int width = 0, height = 0, channels = 0;
  stbi_uc* pixels = stbi_load(path.string().c_str(), &width, &height, &channels, 4);
  return FromStb(pixels, width, height, path.string());
}

void SavePng(const Image& image, const std::filesystem::path& path) {
  if (image.Empty() || image.Pixels.size() != static_cast<std::size_t>(image.Width) * image.Height * 4) {
    throw std::runtime_error("cannot write PNG " + path.string() + ": no pixels");
  }
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  if (stbi_write_png(temporary.string().c_str(), image.Width, image.Height, 4, image.Pixels.data(),
                     image.Width * 4) == 0) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    throw std::runtime_error("cannot write PNG " + path.string());
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::filesystem::remove(temporary, error);
    throw std::runtime_error("cannot write PNG " + path.string() + ": " + error.message());
  }
}

}  // namespace Ombrel::Engine
