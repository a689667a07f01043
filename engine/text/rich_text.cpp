/*
 * Turns UTF-8 with simple markup into plain code points and a list of runs that share one size,
 * face and colour. ParseRichText decodes the whole text first, then walks it once: a known tag
 * changes the current state, and other characters are appended under that state. Malformed input
 * is not an error, since bad bytes become U+FFFD and unknown tags stay as text. The working
 * buffers live in the caller's result and are cleared on each call, so passing the same one again
 * reuses their storage.
 */
#include "engine/text/rich_text.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace Ombrel::Engine {

// The lead byte tells how many bytes follow, and each of those adds six bits: 0xC3 0xA9 starts as
// 3 and becomes 3 * 64 + 0x29 = 0xE9. No sequence yields more code points than it has bytes, so
// the reserve covers the worst case.
void DecodeUtf8(std::string_view text, std::u32string& out) {
    out.clear();
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07;
        } else {
            // A continuation byte with no lead, or a byte from 0xF8 up, cannot start a sequence. A
            // cut-off 0xE2 0x82 at the end thus gives two replacements, one for each byte.
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; ok && k <= extra; ++k) {
            if (i + k >= text.size()) {
                ok = false;
                break;
            }
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (next & 0x3F);
        }
        // The least value that needs each length, indexed by the number of extra bytes. It refuses
        // overlong forms: 0xC0 0x80 decodes to 0, which is below 0x80.
        static constexpr char32_t Smallest[] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < Smallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(U'\uFFFD');
            ++i;  // resynchronise on the next byte
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
}

namespace {

std::optional<float> ParseNumber(std::u32string_view s) {
    std::string ascii;
    for (char32_t c : s) {
        // Refused before the cast, which would otherwise cut a wide character down to some other
        // byte.
        if (c > 127) return std::nullopt;
        ascii.push_back(static_cast<char>(c));
    }
    float value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // The whole string must be a finite number of zero or more, so "12px", "-3" and an empty value
    // all fail.
    if (error != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(value) || value < 0) {
        return std::nullopt;
    }
    return value;
}

std::optional<Engine::Colour> ParseHexColour(std::u32string_view s) {
    if (s.empty() || s[0] != U'#' || (s.size() != 7 && s.size() != 9)) return std::nullopt;
    // Alpha starts at 1, so the six-digit form is opaque. In "#FF8000" the second pair, "80",
    // gives 8 * 16 + 0 = 128, a channel of about 0.5.
    float channels[4] = {1, 1, 1, 1};
    for (size_t k = 0; k * 2 + 1 < s.size(); ++k) {
        int value = 0;
        for (size_t j = 1 + k * 2; j < 3 + k * 2; ++j) {
            const char32_t c = s[j];
            int digit = -1;
            if (c >= U'0' && c <= U'9') digit = static_cast<int>(c - U'0');
            if (c >= U'a' && c <= U'f') digit = static_cast<int>(c - U'a') + 10;
            if (c >= U'A' && c <= U'F') digit = static_cast<int>(c - U'A') + 10;
            if (digit < 0) return std::nullopt;
            value = value * 16 + digit;
        }
        channels[k] = static_cast<float>(value) / 255.0f;
    }
    return Engine::Colour{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace

void ParseRichText(std::string_view utf8, float baseSize, FontStyle baseStyle, Engine::Colour baseColour,
                   bool richText, RichTextRuns& out) {
    DecodeUtf8(utf8, out.Decoded);
    const std::u32string& text = out.Decoded;
    out.Text.clear();
    out.Runs.clear();
    // Each kind of tag nests on its own: closing a size restores the size alone.
    std::vector<float>& sizes = out.Sizes;
    std::vector<Engine::Colour>& colours = out.Colours;
    // Room for the nesting text really uses, so that a text with deeper tags than the last still fits.
    constexpr std::size_t UsualDepth = 8;
    sizes.reserve(UsualDepth);
    colours.reserve(UsualDepth);
    sizes.assign(1, baseSize);
    colours.assign(1, baseColour);
    // A count rather than a flag, so closing an inner bold leaves the outer one in force. At 0 the
    // base style applies, which may itself be bold.
    int bold = 0;
    auto append = [&](char32_t c) {
        const FontStyle face = bold > 0 ? FontStyle::Bold : baseStyle;
        // A run is opened when a character is appended, not when a tag is met, so tags with
        // nothing between them make no empty run. The runs cover the text in order without gaps.
        if (out.Runs.empty() || out.Runs.back().Size != sizes.back() || out.Runs.back().Style != face ||
            !(out.Runs.back().Colour == colours.back())) {
            out.Runs.push_back({out.Text.size(), 0, sizes.back(), face, colours.back()});
        }
        out.Text.push_back(c);
        ++out.Runs.back().Count;
    };

    size_t i = 0;
    while (i < text.size()) {
        if (!richText || text[i] != U'<') {
            append(text[i++]);
            continue;
        }
        const size_t end = text.find(U'>', i + 1);
        if (end == std::u32string::npos) {
            append(text[i++]);
            continue;
        }
        const std::u32string_view tag(text.data() + i + 1, end - i - 1);
        bool known = true;
        if (tag == U"b") {
            ++bold;
        } else if (tag == U"/b") {
            bold = bold > 0 ? bold - 1 : 0;
        } else if (tag == U"/size") {
            // The bottom entry is the base size and stays, so a stray closing tag changes nothing
            // yet is still removed from the text.
            if (sizes.size() > 1) sizes.pop_back();
        } else if (tag == U"/color") {
            if (colours.size() > 1) colours.pop_back();
        } else if (tag.starts_with(U"size=")) {
            std::u32string_view value = tag.substr(5);
            const bool percent = !value.empty() && value.back() == U'%';
            if (percent) value.remove_suffix(1);
            const auto number = ParseNumber(value);
            if (number) {
                // A percentage counts from the base size, not the enclosing one: with a base of
                // 20, 50% gives 10 even inside a size of 40.
                sizes.push_back(percent ? baseSize * *number / 100.0f : *number);
            } else {
                known = false;
            }
        } else if (tag.starts_with(U"color=")) {
            const auto colour = ParseHexColour(tag.substr(6));
            if (colour) {
                colours.push_back(*colour);
            } else {
                known = false;
            }
        } else {
            known = false;
        }
        if (known) {
            i = end + 1;
        } else {
            // One character is taken, not the whole supposed tag, so a real tag further on is
            // still found: in "<3 <b>x" the first bracket pairs with the end of the bold tag and
            // fails, then the bold tag is read by itself.
            append(text[i++]);  // not markup: the bracket is text, and so is what follows
        }
    }
}

}  // namespace Ombrel::Engine
