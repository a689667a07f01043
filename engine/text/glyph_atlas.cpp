#include "engine/text/glyph_atlas.h"

#include <algorithm>
#include <cstring>

namespace Ombrel::Engine {

namespace {
// Empty pixels between glyphs, so linear filtering never bleeds a neighbour in.
constexpr int Padding = 1;
// The opaque white block in the top-left corner, wide enough that its centre samples pure white.
constexpr int WhiteSize = 3;
}  // namespace

namespace {
// Transparent white, so a glyph's fringe blends toward its own colour and never toward black.
Image Blank(int size) {
    return Image::Filled(size, size, Rgba8{255, 255, 255, 0});
}
}  // namespace

GlyphAtlas::GlyphAtlas(FontLibrary& fonts, int startSize, int maxSize)
    : _fonts(fonts), _maxSize(std::max(startSize, maxSize)), _pixels(Blank(startSize)) {
    PlaceWhite();
}

void GlyphAtlas::PlaceWhite() {
    for (int y = 0; y < WhiteSize; ++y)
        for (int x = 0; x < WhiteSize; ++x) _pixels.Set(x, y, {255, 255, 255, 255});
    _shelfX = _shelfHeight = WhiteSize + Padding;
    _shelfY = 0;
}

bool GlyphAtlas::HoldsOnlyWhite() const {
    return _shelfY == 0 && _shelfX == WhiteSize + Padding;
}

Vector2 GlyphAtlas::WhiteUv() const {
    const float centre = WhiteSize / 2.0f;
    return {centre / static_cast<float>(Size()), centre / static_cast<float>(Size())};
}

bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
    if (w + Padding > Size() || h + Padding > Size()) return false;
    if (_shelfX + w + Padding > Size()) {  // the open shelf is full: start a new one under it
        _shelfY += _shelfHeight;
        _shelfX = 0;
        _shelfHeight = 0;
    }
    if (_shelfY + h + Padding > Size()) return false;
    x = _shelfX;
    y = _shelfY;
    _shelfX += w + Padding;
    _shelfHeight = std::max(_shelfHeight, h + Padding);
    return true;
}

void GlyphAtlas::Grow() {
    // Doubling keeps every glyph at its pixel place: only the normalised coordinates change.
    const int size = Size();
    Image grown = Blank(size * 2);
    for (int row = 0; row < size; ++row) {
        std::memcpy(&grown.Pixels[static_cast<size_t>(row) * size * 2 * 4],
                    &_pixels.Pixels[static_cast<size_t>(row) * size * 4], static_cast<size_t>(size) * 4);
    }
    // The open shelf continues across the new width; rows below it are fresh.
    _pixels = std::move(grown);
    BeginEpoch();
}

void GlyphAtlas::Empty() {
    _glyphs.clear();
    _pixels = Blank(Size());
    PlaceWhite();
    ++_generation;
    BeginEpoch();
}

void GlyphAtlas::BeginEpoch() {
    ++_epoch;
    _changes.clear();
}

const AtlasGlyph& GlyphAtlas::Get(FontStyle style, int pixelSize, char32_t codepoint) {
    const Key key{style, pixelSize, codepoint};
    if (const auto found = _glyphs.find(key); found != _glyphs.end()) return found->second;
    const GlyphBitmap bitmap = _fonts.At(style, pixelSize).Render(codepoint);
    AtlasGlyph glyph{0, 0, bitmap.Width, bitmap.Height, bitmap.Left, bitmap.Top};
    if (bitmap.Width > 0) {
        int x = 0, y = 0;
        while (!Place(bitmap.Width, bitmap.Height, x, y)) {
            if (Size() < _maxSize) {
                Grow();
            } else if (HoldsOnlyWhite()) {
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
                std::memcpy(&_pixels.Pixels[(static_cast<size_t>(y + row) * Size() + x) * 4],
                            &bitmap.Rgba[static_cast<size_t>(row) * bitmap.Width * 4],
                            static_cast<size_t>(bitmap.Width) * 4);
            }
            const AtlasRegion drawn{x, y, bitmap.Width, bitmap.Height};
            AtlasRegion* last = _changes.empty() ? nullptr : &_changes.back();
            if (last && last->Y == y && last->X + last->Width + Padding == x) {
                last->Width += Padding + drawn.Width;
                last->Height = std::max(last->Height, drawn.Height);
            } else {
                _changes.push_back(drawn);
            }
        }
    }
    return _glyphs.emplace(key, glyph).first->second;
}

}  // namespace Ombrel::Engine
