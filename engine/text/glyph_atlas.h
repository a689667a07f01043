// Glyph pixels packed into one RGBA texture, shared by every label and world-space text.
// CPU side only: the renderer sends the whole of Pixels() when Epoch() has moved on, else only the
// regions drawn since it last looked (Changes()).
#pragma once

#include "engine/gl/image.h"
#include "engine/math/geometry.h"
#include "engine/text/font_library.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Ombrel::Engine {

// Where one glyph's ink lies in the atlas, in pixels (row 0 at the top), and where it sits on the pen.
struct AtlasGlyph {
    int X = 0;
    int Y = 0;
    int Width = 0;  // 0 for a glyph without ink (a space)
    int Height = 0;
    int Left = 0;  // ink's left edge right of the pen
    int Top = 0;   // ink's top edge above the baseline
};

// A rectangle of atlas pixels (row 0 at the top).
struct AtlasRegion {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    friend bool operator==(const AtlasRegion&, const AtlasRegion&) = default;
};

// One texture holding every glyph drawn so far, packed on shelves.
class GlyphAtlas {
  public:
    // Starts at `startSize` pixels square and doubles, keeping what it holds, up to `maxSize`.
    explicit GlyphAtlas(FontLibrary& fonts, int startSize = 512, int maxSize = 4096);

    // The glyph's place, drawn into the atlas on first use. When even the largest atlas is full it is
    // emptied and Generation() moves on: every place handed out before is then void.
    const AtlasGlyph& Get(FontStyle style, int pixelSize, char32_t codepoint);

    // Where the atlas texture (top row at v = 0) samples opaque white: untextured drawings can share its
    // draws. The block stays at its pixel place for good; this moves only as the atlas grows.
    Vector2 WhiteUv() const;
    // The atlas edge in pixels.
    int Size() const { return _pixels.Width; }
    // Size() x Size() pixels, row 0 at the top: white, with the glyphs' coverage in alpha.
    const Image& Pixels() const { return _pixels; }
    // Moves on whenever the atlas is emptied.
    std::uint64_t Generation() const { return _generation; }
    // Moves on whenever texture coordinates handed out before are void: the atlas grew (the same pixels
    // at other coordinates) or was emptied. Text laid out in an older epoch must be laid out again.
    std::uint64_t Epoch() const { return _epoch; }
    // The regions drawn since the epoch began, in order; neighbours on a shelf drawn one after the other
    // share one region.
    const std::vector<AtlasRegion>& Changes() const { return _changes; }
    FontLibrary& Fonts() { return _fonts; }

  private:
    struct Key {
        FontStyle Style;
        int PixelSize;
        char32_t Codepoint;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return (static_cast<size_t>(k.Codepoint) * 1315423911u) ^
                   (static_cast<size_t>(k.PixelSize) << 1) ^ static_cast<size_t>(k.Style);
        }
    };
    // Finds room for a w x h box on the shelves; false when the atlas is full.
    bool Place(int w, int h, int& x, int& y);
    void Grow();
    void Empty();
    void BeginEpoch();
    void PlaceWhite();
    bool HoldsOnlyWhite() const;

    FontLibrary& _fonts;
    int _maxSize;
    Image _pixels;
    std::unordered_map<Key, AtlasGlyph, KeyHash> _glyphs;
    int _shelfY = 0;       // top of the open shelf
    int _shelfHeight = 0;  // height of the open shelf
    int _shelfX = 0;       // next free column on the open shelf
    std::uint64_t _generation = 1;
    std::uint64_t _epoch = 1;
    std::vector<AtlasRegion> _changes;
};

}  // namespace Ombrel::Engine
