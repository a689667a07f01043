// A readout's words built in a buffer of its own, so a value put up every frame costs no allocation
// (ScreenText::Set then shows it only when it differs from what the label shows).
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace Ombrel::Game {

// Words and whole numbers appended into a fixed buffer; what does not fit is left off.
class ReadoutText {
  public:
    ReadoutText& operator<<(std::string_view words);
    ReadoutText& operator<<(int value);
    std::string_view View() const { return {_chars.data(), _size}; }

  private:
    std::array<char, 96> _chars{};
    std::size_t _size = 0;
};

}  // namespace Ombrel::Game
