#pragma once

#include <string>
#include <string_view>

#include "engine/math/colour.h"
#include "engine/runtime/ref.h"
#include "engine/ui/label.h"

namespace Ombrel::Game::ScreenText {

// The separator the screens put between the parts of one line.
inline constexpr std::string_view Dot = "   \xC2\xB7   ";

// A colour given in 8-bit channels, opaque.
constexpr Engine::Colour Rgb(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1};
}

// Writes the text into the label, when the scene set one, unless it shows it already: the label's string
// keeps its storage, so a value put up every frame costs no allocation.
inline void Set(const Engine::Ref<Engine::Label>& label, std::string_view text) {
    if (label && label->Text != text) label->Text.assign(text);
}
inline void Set(const Engine::Ref<Engine::Label>& label, std::string_view text, Engine::Colour colour) {
    if (!label) return;
    Set(label, text);
    label->Colour = colour;
}
inline void Paint(const Engine::Ref<Engine::Label>& label, Engine::Colour colour) {
    if (label) label->Colour = colour;
}

// Upper case by the invariant rules for the ASCII letters; other characters (UTF-8 included) stay.
std::string Upper(std::string_view text);

// "1 RUN", "2 RUNS": the count and the word, plural unless the count is exactly one.
std::string Counted(long long count, std::string_view word);

}  // namespace Ombrel::Game::ScreenText
