/*
 * Appends text and whole numbers to a fixed buffer; a number goes through the text overload, so it
 * too can be cut short.
 */
#include "game/hud/readout_text.h"

#include <algorithm>
#include <charconv>

namespace Ombrel::Game {

ReadoutText& ReadoutText::operator<<(std::string_view words) {
    const std::size_t n = std::min(words.size(), _chars.size() - _size);
    std::copy_n(words.data(), n, _chars.data() + _size);
    _size += n;
    return *this;
}

ReadoutText& ReadoutText::operator<<(int value) {
    // Twelve places hold the longest 32-bit value, the 11 characters of -2147483648.
    std::array<char, 12> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    return *this << std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data()));
}

}  // namespace Ombrel::Game
