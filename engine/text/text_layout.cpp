#include "engine/text/text_layout.h"

#include "engine/text/rich_text.h"

#include <algorithm>
#include <cmath>

namespace Ombrel::Engine {

namespace {

struct Item {
    char32_t Codepoint;
    FontStyle Style;
    int PixelSize;
    Engine::Colour Colour;
    const SizedFont* Font;
};

// A line as it is filled: its items, and the face an empty line takes its height from.
struct Line {
    std::vector<Item> Items;
    int EmptySize = 0;
    FontStyle EmptyStyle = FontStyle::Regular;
};

// How far the pen moves for `next` after `before` (kerned when both are in the same face).
int Step(const Item* before, const Item& next) {
    int step = next.Font->Advance(next.Codepoint);
    if (before && before->Style == next.Style && before->PixelSize == next.PixelSize)
        step += next.Font->Kerning(before->Codepoint, next.Codepoint);
    return step;
}

// Pen offsets (pixels) of each item from the line's start, where the pen ends, and the width up to the
// last non-space.
struct Measured {
    std::vector<int> X;
    int Pen = 0;
    int Width = 0;
};

Measured Measure(const std::vector<Item>& items) {
    Measured m;
    for (size_t k = 0; k < items.size(); ++k) {
        const int step = Step(k > 0 ? &items[k - 1] : nullptr, items[k]);
        // The kerning pulls this glyph toward the last; its advance moves the pen on after it.
        m.X.push_back(m.Pen + step - items[k].Font->Advance(items[k].Codepoint));
        m.Pen += step;
        if (items[k].Codepoint != U' ') m.Width = m.Pen;
    }
    return m;
}

// Ends `current` before the item that overflows it: after the last space that follows a word, else (a
// word longer than the line) right there. Returns the next line, holding the word carried over.
Line BreakLine(Line& current, int px, FontStyle style) {
    const auto space = std::find_if(current.Items.rbegin(), current.Items.rend(),
                                    [](const Item& i) { return i.Codepoint == U' '; });
    const auto at = space == current.Items.rend() ? current.Items.end() : (space + 1).base();
    const bool wordBefore =
        std::any_of(current.Items.begin(), at, [](const Item& i) { return i.Codepoint != U' '; });
    Line next{{}, px, style};
    if (at != current.Items.end() && wordBefore) {
        next.Items.assign(at + 1, current.Items.end());
        current.Items.erase(at, current.Items.end());
    }
    while (!current.Items.empty() && current.Items.back().Codepoint == U' ') current.Items.pop_back();
    return next;
}

// The runs of `text` as lines: at its breaks, and where a line would outgrow `limit` pixels when wrapping.
std::vector<Line> BreakIntoLines(std::string_view text, const TextSettings& settings, float limit, float ppu,
                                 FontLibrary& fonts) {
    // Faces open from 1 to 2048 pixels; a size outside (from any markup) is held to that range.
    auto pixelSize = [&](float size) {
        return static_cast<int>(std::lround(std::clamp(size * ppu, 1.0f, 2048.0f)));
    };
    std::vector<Line> lines;
    Line current{{}, pixelSize(settings.FontSize), settings.Style};
    int pen = 0;  // the open line's pen, in pixels
    for (const TextRun& run :
         ParseRichText(text, settings.FontSize, settings.Style, settings.Colour, settings.RichText)) {
        const int px = pixelSize(run.Size);
        const SizedFont& font = fonts.At(run.Style, px);
        for (char32_t c : run.Text) {
            if (c == U'\r') continue;
            if (c == U'\n') {
                lines.push_back(std::move(current));
                current = Line{{}, px, run.Style};
                pen = 0;
                continue;
            }
            const Item item{c, run.Style, px, run.Colour, &font};
            const Item* before = current.Items.empty() ? nullptr : &current.Items.back();
            int step = Step(before, item);
            if (settings.Wrap && c != U' ' && before && pen + step > limit + 0.5f) {
                Line next = BreakLine(current, px, run.Style);
                lines.push_back(std::move(current));
                current = std::move(next);
                pen = Measure(current.Items).Pen;
                step = Step(current.Items.empty() ? nullptr : &current.Items.back(), item);
            }
            pen += step;
            current.Items.push_back(item);
        }
    }
    lines.push_back(std::move(current));
    return lines;
}

// Stacks the lines down from 0, each as tall as its tallest face, with the glyphs' pens relative to
// the line's start.
void StackLines(const std::vector<Line>& lines, const TextSettings& settings, float ppu, FontLibrary& fonts,
                TextLayout& layout) {
    float top = 0;
    for (const Line& line : lines) {
        int ascent = 0, descent = 0;
        if (line.Items.empty()) {
            const SizedFont& font = fonts.At(line.EmptyStyle, line.EmptySize);
            ascent = font.Ascent();
            descent = -font.Descent();
        }
        for (const Item& item : line.Items) {
            ascent = std::max(ascent, item.Font->Ascent());
            descent = std::max(descent, -item.Font->Descent());
        }
        const Measured m = Measure(line.Items);
        TextLine out;
        out.Ascent = static_cast<float>(ascent) / ppu;
        out.Descent = static_cast<float>(descent) / ppu;
        out.Width = static_cast<float>(m.Width) / ppu;
        out.Baseline = top - out.Ascent * settings.LineSpacing;
        out.FirstGlyph = layout.Glyphs.size();
        out.GlyphCount = line.Items.size();
        top -= (out.Ascent + out.Descent) * settings.LineSpacing;
        for (size_t k = 0; k < line.Items.size(); ++k) {
            const Item& item = line.Items[k];
            layout.Glyphs.push_back({item.Codepoint,
                                     item.Style,
                                     item.PixelSize,
                                     {static_cast<float>(m.X[k]) / ppu, 0},
                                     item.Colour});
        }
        layout.Width = std::max(layout.Width, out.Width);
        layout.Lines.push_back(out);
    }
    layout.Height = -top;
}

// Places the stacked block in the box and each line across it, on whole pixels from the box's corner.
void AlignLines(const TextSettings& settings, const Rect& box, float ppu, TextLayout& layout) {
    float blockTop = box.y + box.height;
    if (settings.Vertical == TextVerticalAlignment::Middle)
        blockTop = box.y + (box.height + layout.Height) / 2;
    if (settings.Vertical == TextVerticalAlignment::Bottom) blockTop = box.y + layout.Height;
    // Whole pixels from the box's corner, so glyphs land on the pixel grid when the box does.
    auto snap = [&](float v) { return std::round(v * ppu) / ppu; };
    for (TextLine& line : layout.Lines) {
        float left = box.x;
        if (settings.Alignment == TextAlignment::Centre) left += (box.width - line.Width) / 2;
        if (settings.Alignment == TextAlignment::Right) left += box.width - line.Width;
        line.Left = box.x + snap(left - box.x);
        line.Baseline = box.y + snap(blockTop + line.Baseline - box.y);
        for (size_t k = line.FirstGlyph; k < line.FirstGlyph + line.GlyphCount; ++k) {
            layout.Glyphs[k].Pen = {line.Left + layout.Glyphs[k].Pen.x, line.Baseline};
        }
    }
}

}  // namespace

TextLayout LayOutText(std::string_view text, const TextSettings& settings, const Rect& box,
                      float pixelsPerUnit, FontLibrary& fonts) {
    TextLayout layout;
    const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 1.0f;
    layout.UnitsPerPixel = 1.0f / ppu;
    const float limit = settings.Wrap ? box.width * ppu : 0;
    StackLines(BreakIntoLines(text, settings, limit, ppu, fonts), settings, ppu, fonts, layout);
    AlignLines(settings, box, ppu, layout);
    return layout;
}

std::vector<GlyphQuad> BuildGlyphQuads(const TextLayout& layout, GlyphAtlas& atlas) {
    std::vector<GlyphQuad> quads;
    for (int attempt = 0; attempt < 2; ++attempt) {
        quads.clear();
        const auto generation = atlas.Generation();
        const float upp = layout.UnitsPerPixel;
        for (const PlacedGlyph& g : layout.Glyphs) {
            const AtlasGlyph ink = atlas.Get(g.Style, g.PixelSize, g.Codepoint);
            if (ink.Width == 0) continue;
            GlyphQuad quad;
            quad.Position = {g.Pen.x + static_cast<float>(ink.Left) * upp,
                             g.Pen.y + static_cast<float>(ink.Top - ink.Height) * upp,
                             static_cast<float>(ink.Width) * upp, static_cast<float>(ink.Height) * upp};
            // The atlas texture keeps its top row at v = 0: the quad's lower edge samples the ink's last row.
            quad.Uv = {static_cast<float>(ink.X), static_cast<float>(ink.Y + ink.Height),
                       static_cast<float>(ink.Width), -static_cast<float>(ink.Height)};
            quad.Colour = g.Colour;
            quads.push_back(quad);
        }
        if (atlas.Generation() == generation) break;
    }
    // Normalised only now: the atlas may have grown while the glyphs went in, keeping their pixel places.
    const float size = static_cast<float>(atlas.Size());
    for (GlyphQuad& quad : quads) {
        quad.Uv = {quad.Uv.x / size, quad.Uv.y / size, quad.Uv.width / size, quad.Uv.height / size};
    }
    return quads;
}

}  // namespace Ombrel::Engine
