#include "engine/text/text_layout.h"

#include "engine/text/rich_text.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <span>

namespace Ombrel::Engine {

namespace {

using Item = TextScratch::Item;
using Line = TextScratch::Line;

bool IsSpace(const Item& item) {
    return item.Codepoint == U' ';
}

// How far the pen moves for `next` after `before` (kerned when both are in the same face).
int Step(const Item* before, const Item& next) {
    int step = next.Font->Advance(next.Codepoint);
    if (before && before->Style == next.Style && before->PixelSize == next.PixelSize)
        step += next.Font->Kerning(before->Codepoint, next.Codepoint);
    return step;
}

// Where the pen ends (pixels) after `items`, and the width up to the last non-space; with `x`, each
// item's pen offset from the line's start as well.
struct Measured {
    int Pen = 0;
    int Width = 0;
};

Measured Measure(std::span<const Item> items, std::vector<int>* x) {
    Measured m;
    if (x) x->clear();
    for (size_t k = 0; k < items.size(); ++k) {
        const int step = Step(k > 0 ? &items[k - 1] : nullptr, items[k]);
        // The kerning pulls this glyph toward the last; its advance moves the pen on after it.
        if (x) x->push_back(m.Pen + step - items[k].Font->Advance(items[k].Codepoint));
        m.Pen += step;
        if (!IsSpace(items[k])) m.Width = m.Pen;
    }
    return m;
}

// Ends the open line (the items from `first` on) before the item that overflows it: after the last
// space that follows a word, else (a word longer than the line) right there. Returns where the next
// line starts, holding the word carried over.
size_t BreakLine(std::vector<Item>& items, size_t first) {
    const auto begin = items.begin() + static_cast<std::ptrdiff_t>(first);
    const auto rend = std::make_reverse_iterator(begin);
    const auto space = std::find_if(items.rbegin(), rend, IsSpace);
    const auto at = space == rend ? items.end() : (space + 1).base();
    const bool wordBefore = std::any_of(begin, at, [](const Item& i) { return !IsSpace(i); });
    if (at != items.end() && wordBefore) {
        // The space goes, with the spaces before it; the word after it moves on.
        auto keep = at;
        while (keep != begin && IsSpace(*(keep - 1))) --keep;
        const size_t next = static_cast<size_t>(keep - items.begin());
        items.erase(keep, at + 1);
        return next;
    }
    while (items.size() > first && IsSpace(items.back())) items.pop_back();
    return items.size();
}

// The runs of `text` as lines (into `scratch`): at its breaks, and where a line would outgrow `limit`
// pixels when wrapping.
void BreakIntoLines(std::string_view text, const TextSettings& settings, float limit, float ppu,
                    FontLibrary& fonts, TextScratch& scratch) {
    // Faces open from 1 to 2048 pixels; a size outside (from any markup) is held to that range.
    auto pixelSize = [&](float size) {
        return static_cast<int>(std::lround(std::clamp(size * ppu, 1.0f, 2048.0f)));
    };
    std::vector<Item>& items = scratch.Items;
    items.clear();
    scratch.Lines.clear();
    Line current{0, 0, pixelSize(settings.FontSize), settings.Style};
    auto close = [&](size_t end) {
        current.Count = end - current.First;
        scratch.Lines.push_back(current);
    };
    int pen = 0;  // the open line's pen, in pixels
    ParseRichText(text, settings.FontSize, settings.Style, settings.Colour, settings.RichText, scratch.Runs);
    for (const RichTextRuns::Run& run : scratch.Runs.Runs) {
        const int px = pixelSize(run.Size);
        const SizedFont& font = fonts.At(run.Style, px);
        for (char32_t c : std::u32string_view(scratch.Runs.Text).substr(run.First, run.Count)) {
            if (c == U'\r') continue;
            if (c == U'\n') {
                close(items.size());
                current = Line{items.size(), 0, px, run.Style};
                pen = 0;
                continue;
            }
            const Item item{c, run.Style, px, run.Colour, &font};
            const Item* before = items.size() > current.First ? &items.back() : nullptr;
            int step = Step(before, item);
            if (settings.Wrap && c != U' ' && before && pen + step > limit + 0.5f) {
                const size_t next = BreakLine(items, current.First);
                close(next);
                current = Line{next, 0, px, run.Style};
                const std::span<const Item> carried(items.data() + next, items.size() - next);
                pen = Measure(carried, nullptr).Pen;
                step = Step(carried.empty() ? nullptr : &carried.back(), item);
            }
            pen += step;
            items.push_back(item);
        }
    }
    close(items.size());
}

// Stacks the lines down from 0, each as tall as its tallest face, with the glyphs' pens relative to
// the line's start.
void StackLines(TextScratch& scratch, const TextSettings& settings, float ppu, FontLibrary& fonts,
                TextLayout& layout) {
    float top = 0;
    for (const Line& line : scratch.Lines) {
        const std::span<const Item> items(scratch.Items.data() + line.First, line.Count);
        int ascent = 0, descent = 0;
        if (items.empty()) {
            const SizedFont& font = fonts.At(line.EmptyStyle, line.EmptySize);
            ascent = font.Ascent();
            descent = -font.Descent();
        }
        for (const Item& item : items) {
            ascent = std::max(ascent, item.Font->Ascent());
            descent = std::max(descent, -item.Font->Descent());
        }
        const Measured m = Measure(items, &scratch.PenX);
        TextLine out;
        out.Ascent = static_cast<float>(ascent) / ppu;
        out.Descent = static_cast<float>(descent) / ppu;
        out.Width = static_cast<float>(m.Width) / ppu;
        out.Baseline = top - out.Ascent * settings.LineSpacing;
        out.FirstGlyph = layout.Glyphs.size();
        out.GlyphCount = items.size();
        top -= (out.Ascent + out.Descent) * settings.LineSpacing;
        for (size_t k = 0; k < items.size(); ++k) {
            const Item& item = items[k];
            layout.Glyphs.push_back({item.Codepoint,
                                     item.Style,
                                     item.PixelSize,
                                     {static_cast<float>(scratch.PenX[k]) / ppu, 0},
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
    TextScratch scratch;
    TextLayout layout;
    LayOutText(text, settings, box, pixelsPerUnit, fonts, scratch, layout);
    return layout;
}

void LayOutText(std::string_view text, const TextSettings& settings, const Rect& box, float pixelsPerUnit,
                FontLibrary& fonts, TextScratch& scratch, TextLayout& layout) {
    layout.Glyphs.clear();
    layout.Lines.clear();
    layout.Width = 0;
    layout.Height = 0;
    const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 1.0f;
    layout.UnitsPerPixel = 1.0f / ppu;
    const float limit = settings.Wrap ? box.width * ppu : 0;
    BreakIntoLines(text, settings, limit, ppu, fonts, scratch);
    StackLines(scratch, settings, ppu, fonts, layout);
    AlignLines(settings, box, ppu, layout);
}

std::vector<GlyphQuad> BuildGlyphQuads(const TextLayout& layout, GlyphAtlas& atlas) {
    std::vector<GlyphQuad> quads;
    BuildGlyphQuads(layout, atlas, quads);
    return quads;
}

void BuildGlyphQuads(const TextLayout& layout, GlyphAtlas& atlas, std::vector<GlyphQuad>& quads) {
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
}

}  // namespace Ombrel::Engine
