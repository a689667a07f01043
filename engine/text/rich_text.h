// Rich-text markup of labels: <size=N> and <size=N%>, <color=#RRGGBB> and <color=#RRGGBBAA>, <b>,
// each closed by its </tag> and freely nested (each kind of tag nests on its own). Anything else between
// angle brackets is plain text.
#pragma once

#include "engine/math/colour.h"
#include "engine/math/geometry.h"
#include "engine/text/font_library.h"

#include <string>
#include <string_view>
#include <vector>

namespace Ombrel::Engine {

// Runs as stretches of one codepoint buffer. Parsing into a kept one reuses its storage, so text
// parsed again each time it changes allocates nothing once the buffers have grown to fit.
struct RichTextRuns {
    // One run: its stretch of `Text` and its style.
    struct Run {
        std::size_t First = 0;
        std::size_t Count = 0;
        float Size = 0;
        FontStyle Style = FontStyle::Regular;
        Engine::Colour Colour;
    };
    std::u32string Text;  // every run's codepoints, back to back
    std::vector<Run> Runs;
    // The parse's working storage: the decoded input and the open tags.
    std::u32string Decoded;
    std::vector<float> Sizes;
    std::vector<Engine::Colour> Colours;
};

// Splits UTF-8 text into runs in `out`, reusing its buffers. Percentages are of `baseSize` (not of the
// enclosing size), so a 46 % list inside a 60 % block is 46 % of the label. A closing tag without its
// opening one is dropped; tags left open run to the end. Malformed UTF-8 bytes read as U+FFFD.
void ParseRichText(std::string_view text, float baseSize, FontStyle baseStyle, Engine::Colour baseColour,
                   bool richText, RichTextRuns& out);

// Decodes UTF-8 (malformed bytes as U+FFFD) into `out`, replacing what it held and reusing its storage.
void DecodeUtf8(std::string_view text, std::u32string& out);

}  // namespace Ombrel::Engine
