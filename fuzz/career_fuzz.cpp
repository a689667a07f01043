// The career reader takes whatever is in "career.txt": it must never throw or crash, and what it
// writes back must read back to the same text, or a damaged file would keep changing on each save.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/progression/career.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Ombrel::Core::Career career = Ombrel::Core::Career::Parse(text);
    const std::string written = career.Serialize();
    if (Ombrel::Core::Career::Parse(written).Serialize() != written) __builtin_trap();
    return 0;
}
