#include "engine/text/glyph_atlas.h"

#include <algorithm>
#include <cstring>

namespace Ombrel::Engine {

namespace {
// Empty pixels between glyphs, so linear filtering never bleeds a neighbour in.
constexpr int kPadding = 1;
}  // namespace

GlyphAtlas::GlyphAtlas(FontLibrary& fonts, int startSize, int maxSize)
    : fonts_(fonts), size_(startSize), maxSize_(std::max(startSize, maxSize)),
      pixels_(static_cast<size_t>(startSize) * startSize * 4, 0) {
  // Transparent white, so a glyph's fringe blends toward its own colour and never toward black.
  for (size_t i = 0; i < pixels_.size(); i += 4) std::memset(&pixels_[i], 255, 3);
}

bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
  if (w + kPadding > size_ || h + kPadding > size_) return false;
  if (shelfX_ + w + kPadding > size_) {  // the open shelf is full: start a new one under it
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h + kPadding > size_) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + kPadding;
  shelfHeight_ = std::max(shelfHeight_, h + kPadding);
  return true;
}

void GlyphAtlas::Grow() {
  // Doubling keeps every glyph at its pixel place: only the normalised coordinates change.
  const int newSize = size_ * 2;
  std::vector<std::uint8_t> grown(static_cast<size_t>(newSize) * newSize * 4, 0);
  for (size_t i = 0; i < grown.size(); i += 4) std::memset(&grown[i], 255, 3);
  for (int row = 0; row < size_; ++row) {
    std::memcpy(&grown[static_cast<size_t>(row) * newSize * 4], &pixels_[static_cast<size_t>(row) * size_ * 4],
                static_cast<size_t>(size_) * 4);
  }
  // The open shelf continues across the new width; rows below it are fresh.
  pixels_ = std::move(grown);
  size_ = newSize;
  ++version_;
}

void GlyphAtlas::Empty() {
  glyphs_.clear();
  for (size_t i = 0; i < pixels_.size(); i += 4) pixels_[i + 3] = 0;
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  ++generation_;
  ++version_;
}

const AtlasGlyph& GlyphAtlas::Get(FontStyle style, int pixelSize, char32_t codepoint) {
  const Key key{style, pixelSize, codepoint};
  if (const auto found = glyphs_.find(key); found != glyphs_.end()) return found->second;
  const GlyphBitmap bitmap = fonts_.At(style, pixelSize).Render(codepoint);
  AtlasGlyph glyph{0, 0, bitmap.Width, bitmap.Height, bitmap.Left, bitmap.Top};
  if (bitmap.Width > 0) {
    int x = 0, y = 0;
    while (!Place(bitmap.Width, bitmap.Height, x, y)) {
      if (size_ < maxSize_) {
        Grow();
      } else if (shelfY_ == 0 && shelfX_ == 0) {
        glyph.Width = glyph.Height = 0;  // larger than the whole atlas: drawn as nothing
        break;
      } else {
        Empty();
      }
    }
    if (glyph.Width > 0) {
      glyph.X = x;
      glyph.Y = y;
      for (int row = 0; row < bitmap.Height; ++row) {
        std::memcpy(&pixels_[(static_cast<size_t>(y + row) * size_ + x) * 4],
                    &bitmap.Rgba[static_cast<size_t>(row) * bitmap.Width * 4], static_cast<size_t>(bitmap.Width) * 4);
      }
      ++version_;
    }
  }
  return glyphs_.emplace(key, glyph).first->second;
}

}  // namespace Ombrel::Engine
