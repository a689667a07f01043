#include "engine/text/glyph_atlas.h"

#include <algorithm>
#include <cstring>

namespace Ombrel::Engine {

namespace {
// Empty pixels between glyphs, so linear filtering never bleeds a neighbour in.
constexpr int kPadding = 1;
}  // namespace

namespace {
// Transparent white, so a glyph's fringe blends toward its own colour and never toward black.
Image Blank(int size) { return Image::Filled(size, size, Rgba8{255, 255, 255, 0}); }
}  // namespace

GlyphAtlas::GlyphAtlas(FontLibrary& fonts, int startSize, int maxSize)
    : fonts_(fonts), maxSize_(std::max(startSize, maxSize)), pixels_(Blank(startSize)) {}

bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
  if (w + kPadding > Size() || h + kPadding > Size()) return false;
  if (shelfX_ + w + kPadding > Size()) {  // the open shelf is full: start a new one under it
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h + kPadding > Size()) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + kPadding;
  shelfHeight_ = std::max(shelfHeight_, h + kPadding);
  return true;
}

void GlyphAtlas::Grow() {
  // Doubling keeps every glyph at its pixel place: only the normalised coordinates change.
  const int size = Size();
  Image grown = Blank(size * 2);
  for (int row = 0; row < size; ++row) {
    std::memcpy(&grown.Pixels[static_cast<size_t>(row) * size * 2 * 4],
                &pixels_.Pixels[static_cast<size_t>(row) * size * 4], static_cast<size_t>(size) * 4);
  }
  // The open shelf continues across the new width; rows below it are fresh.
  pixels_ = std::move(grown);
  ++version_;
}

void GlyphAtlas::Empty() {
  glyphs_.clear();
  pixels_ = Blank(Size());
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
      if (Size() < maxSize_) {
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
        std::memcpy(&pixels_.Pixels[(static_cast<size_t>(y + row) * Size() + x) * 4],
                    &bitmap.Rgba[static_cast<size_t>(row) * bitmap.Width * 4], static_cast<size_t>(bitmap.Width) * 4);
      }
      ++version_;
    }
  }
  return glyphs_.emplace(key, glyph).first->second;
}

}  // namespace Ombrel::Engine
