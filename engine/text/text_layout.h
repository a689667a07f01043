// Lays rich text out in a box: lines from breaks and word wrapping, sized by the tallest run on
// each line, aligned horizontally per line and vertically as a block. Units are the label's; glyphs
// are measured at the pixel size they will be drawn at, so what is measured is what is shown.
#pragma once

#include "engine/math/colour.h"
#include "engine/math/geometry.h"
#include "engine/text/font_library.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/rich_text.h"

#include <string_view>
#include <vector>

namespace Ombrel::Engine {

// How lines sit in their box across and down.
enum class TextAlignment { Left, Centre, Right };
enum class TextVerticalAlignment { Top, Middle, Bottom };

// How a label draws its text.
struct TextSettings {
    float FontSize = 36;  // in the label's units
    FontStyle Style = FontStyle::Regular;
    Engine::Colour Colour = Engine::Colour::White();
    TextAlignment Alignment = TextAlignment::Left;
    TextVerticalAlignment Vertical = TextVerticalAlignment::Top;
    bool Wrap = true;      // break lines at spaces (or inside a word longer than the box) to fit the width
    bool RichText = true;  // read the size, colour and bold tags
    float LineSpacing = 1.0f;  // share of each line's natural height
};

// One glyph on its line: the pen's place on the baseline, in the box's space (y up).
struct PlacedGlyph {
    char32_t Codepoint = 0;
    FontStyle Style = FontStyle::Regular;
    int PixelSize = 0;
    Vector2 Pen;
    Engine::Colour Colour;
};

// One laid-out line: its glyphs, width and baseline.
struct TextLine {
    float Left = 0;   // the pen's start
    float Width = 0;  // up to the end of the last glyph that is not a space
    float Baseline = 0;
    float Ascent = 0;   // above the baseline
    float Descent = 0;  // below the baseline, as a positive distance
    size_t FirstGlyph = 0;
    size_t GlyphCount = 0;
};

// A text laid out in a box: every glyph and every line.
struct TextLayout {
    std::vector<PlacedGlyph> Glyphs;
    std::vector<TextLine> Lines;
    float Width = 0;   // the widest line
    float Height = 0;  // all lines
    float UnitsPerPixel = 1;
};

// A glyph's ink as a textured quad: where it lies in the box's space, and where in the atlas texture,
// whose top row is v = 0 (RowOrder::AsStored), so the quad's Uv runs downward (a negative height).
struct GlyphQuad {
    Rect Position;
    Rect Uv;
    Engine::Colour Colour;
};

// The working storage of laying text out, kept by whoever lays the same text out again and again, so
// that a new text no longer than the ones before allocates nothing.
struct TextScratch {
    // A glyph as its line is filled, with the face it is measured in.
    struct Item {
        char32_t Codepoint = 0;
        FontStyle Style = FontStyle::Regular;
        int PixelSize = 0;
        Engine::Colour Colour;
        const SizedFont* Font = nullptr;
    };
    // A line as a stretch of `Items`, and the face an empty line takes its height from.
    struct Line {
        std::size_t First = 0;
        std::size_t Count = 0;
        int EmptySize = 0;
        FontStyle EmptyStyle = FontStyle::Regular;
    };
    RichTextRuns Runs;
    std::vector<Item> Items;
    std::vector<Line> Lines;
    std::vector<int> PenX;  // one line's pen offsets, in pixels
    std::vector<GlyphQuad> Quads;
};

// Lays `text` out in `box` (its space, y up) for drawing at `pixelsPerUnit` screen pixels per unit.
TextLayout LayOutText(std::string_view text, const TextSettings& settings, const Rect& box,
                      float pixelsPerUnit, FontLibrary& fonts);
// The same into `layout`, reusing its storage and `scratch`'s.
void LayOutText(std::string_view text, const TextSettings& settings, const Rect& box, float pixelsPerUnit,
                FontLibrary& fonts, TextScratch& scratch, TextLayout& layout);

// The quads of every inked glyph, drawn into the atlas as needed; a layout whose glyphs no longer fit
// the atlas is rebuilt against the emptied one, so the quads always agree with the atlas's pixels.
std::vector<GlyphQuad> BuildGlyphQuads(const TextLayout& layout, GlyphAtlas& atlas);
// The same into `quads`, replacing what it held and reusing its storage.
void BuildGlyphQuads(const TextLayout& layout, GlyphAtlas& atlas, std::vector<GlyphQuad>& quads);

}  // namespace Ombrel::Engine
