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

// A stretch of text drawn in one style.
struct TextRun {
    std::u32string Text;
    float Size = 0;  // in the label's units
    FontStyle Style = FontStyle::Regular;
    Engine::Colour Colour;
};

// Splits UTF-8 text into runs. Percentages are of `baseSize` (not of the enclosing size), so a
// 46 % list inside a 60 % block is 46 % of the label. A closing tag without its opening one is
// dropped; tags left open run to the end. Malformed UTF-8 bytes read as U+FFFD.
std::vector<TextRun> ParseRichText(std::string_view text, float baseSize, FontStyle baseStyle,
                                   Engine::Colour baseColour, bool richText = true);

// Decodes UTF-8 (malformed bytes as U+FFFD).
std::u32string DecodeUtf8(std::string_view text);

}  // namespace Ombrel::Engine
