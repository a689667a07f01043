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

bool SameFont(const Item& a, const Item& b) {
    return a.Style == b.Style && a.PixelSize == b.PixelSize;
}

// Pen offsets (pixels) of each item from the line's start, and the width up to the last non-space.
struct Measured {
    std::vector<int> X;
    int Width = 0;
};

Measured Measure(const std::vector<Item>& line) {
    Measured m;
    int pen = 0;
    for (size_t k = 0; k < line.size(); ++k) {
        if (k > 0 && SameFont(line[k - 1], line[k]))
            pen += line[k].Font->Kerning(line[k - 1].Codepoint, line[k].Codepoint);
        m.X.push_back(pen);
        pen += line[k].Font->Advance(line[k].Codepoint);
        if (line[k].Codepoint != U' ') m.Width = pen;
    }
    return m;
}

}  // namespace

TextLayout LayOutText(std::string_view text, const TextSettings& settings, const Rect& box,
                      float pixelsPerUnit, FontLibrary& fonts) {
    TextLayout layout;
    const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 1.0f;
    layout.UnitsPerPixel = 1.0f / ppu;
    // Faces open from 1 to 2048 pixels; a size outside (from any markup) is held to that range.
    auto pixelSize = [&](float size) {
        return static_cast<int>(std::lround(std::clamp(size * ppu, 1.0f, 2048.0f)));
    };

    struct Line {
        std::vector<Item> Items;
        int EmptySize;  // the pixel size an empty line takes its height from
        FontStyle EmptyStyle;
    };
    std::vector<Line> lines;
    Line current{{}, pixelSize(settings.FontSize), settings.Style};
    const float limit = settings.Wrap ? box.width * ppu : 0;
    int penX = 0;  // the open line's pen, in pixels

    for (const TextRun& run :
         ParseRichText(text, settings.FontSize, settings.Style, settings.Colour, settings.RichText)) {
        const int px = pixelSize(run.Size);
        const SizedFont& font = fonts.At(run.Style, px);
        for (char32_t c : run.Text) {
            if (c == U'\r') continue;
            if (c == U'\n') {
                lines.push_back(std::move(current));
                current = Line{{}, px, run.Style};
                penX = 0;
                continue;
            }
            const Item item{c, run.Style, px, run.Colour, &font};
            int step = font.Advance(c);
            if (!current.Items.empty() && SameFont(current.Items.back(), item)) {
                step += font.Kerning(current.Items.back().Codepoint, c);
            }
            if (settings.Wrap && c != U' ' && !current.Items.empty() && penX + step > limit + 0.5f) {
                // Break after the last space that follows a word; a word longer than the line breaks where it
                // overflows.
                size_t space = current.Items.size();
                for (size_t k = current.Items.size(); k-- > 0;) {
                    if (current.Items[k].Codepoint == U' ') {
                        space = k;
                        break;
                    }
                }
                const bool wordBefore =
                    space < current.Items.size() &&
                    std::any_of(current.Items.begin(), current.Items.begin() + static_cast<long>(space),
                                [](const Item& i) { return i.Codepoint != U' '; });
                Line next{{}, px, run.Style};
                if (wordBefore) {
                    next.Items.assign(current.Items.begin() + static_cast<long>(space) + 1,
                                      current.Items.end());
                    current.Items.resize(space);
                }
                while (!current.Items.empty() && current.Items.back().Codepoint == U' ')
                    current.Items.pop_back();
                lines.push_back(std::move(current));
                current = std::move(next);
                const Measured tail = Measure(current.Items);
                penX =
                    current.Items.empty()
                        ? 0
                        : tail.X.back() + current.Items.back().Font->Advance(current.Items.back().Codepoint);
                step = font.Advance(c);
                if (!current.Items.empty() && SameFont(current.Items.back(), item)) {
                    step += font.Kerning(current.Items.back().Codepoint, c);
                }
            }
            current.Items.push_back(item);
            penX += step;
        }
    }
    lines.push_back(std::move(current));

    // Heights: each line as tall as its tallest face; then the block is placed and each line aligned.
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

    float blockTop = box.y + box.height;
    if (settings.Vertical == TextVerticalAlignment::Middle)
        blockTop = box.y + (box.height + layout.Height) / 2;
    if (settings.Vertical == TextVerticalAlignment::Bottom) blockTop = box.y + layout.Height;
    // Whole pixels from the box's corner, so glyphs land on the pixel grid when the box does.
    auto snap = [&](float v) { return std::round(v * ppu) / ppu; };
    for (TextLine& line : layout.Lines) {
        float left = box.x;
        if (settings.Alignment == TextAlignment::Center) left += (box.width - line.Width) / 2;
        if (settings.Alignment == TextAlignment::Right) left += box.width - line.Width;
        line.Left = box.x + snap(left - box.x);
        line.Baseline = box.y + snap(blockTop + line.Baseline - box.y);
        for (size_t k = line.FirstGlyph; k < line.FirstGlyph + line.GlyphCount; ++k) {
            layout.Glyphs[k].Pen = {line.Left + layout.Glyphs[k].Pen.x, line.Baseline};
        }
    }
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
            // Atlas rows count down from the top; texture coordinates count up from the bottom.
            quad.Uv = {static_cast<float>(ink.X), static_cast<float>(-(ink.Y + ink.Height)),
                       static_cast<float>(ink.Width), static_cast<float>(ink.Height)};
            quad.Colour = g.Colour;
            quads.push_back(quad);
        }
        if (atlas.Generation() == generation) break;
    }
    // Normalised only now: the atlas may have grown while the glyphs went in, keeping their pixel places.
    const float size = static_cast<float>(atlas.Size());
    for (GlyphQuad& quad : quads) {
        quad.Uv = {quad.Uv.x / size, 1.0f + quad.Uv.y / size, quad.Uv.width / size, quad.Uv.height / size};
    }
    return quads;
}

}  // namespace Ombrel::Engine
