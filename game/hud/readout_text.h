// A readout's words built in a buffer of its own, and shown on a label only when they differ from what
// it shows: a value put up every frame then costs neither an allocation nor a new layout.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "engine/runtime/ref.h"
#include "engine/ui/label.h"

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

// Puts `text` on the label (when there is one) unless it shows it already; the label's string keeps
// its storage.
void ShowText(const Engine::Ref<Engine::Label>& label, std::string_view text);

}  // namespace Ombrel::Game
