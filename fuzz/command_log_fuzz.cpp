// Echo files are read back from disk: whatever they hold, the reader either returns a log or
// throws FormatError, and a log it returns writes back to text that reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/command_log.h"
#include "core/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string written;
    try {
        written = Ombrel::Core::CommandLog::Parse(text).Serialize();
    } catch (const Ombrel::Core::FormatError&) {
        return 0;
    }
    if (Ombrel::Core::CommandLog::Parse(written).Serialize() != written) __builtin_trap();
    return 0;
}
