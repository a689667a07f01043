// Echo files are read back from disk: whatever they hold, the reader either returns a log or
// throws FormatError or IndexError, and a log it returns writes back to text that reads back the
// same. A log that reads is also replayed, twice: a replay must end (libFuzzer's -timeout reports
// one that hangs) and give the same session each time.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/command_log.h"
#include "core/errors.h"
#include "core/progression/echo.h"

namespace {

// Replay work grows with the commands; a few dozen reach every path a long log would, while
// keeping each input fast enough for many runs a second.
constexpr std::size_t MaxReplayedCommands = 48;

std::optional<Ombrel::Core::CommandLog> Read(std::string_view text) {
    try {
        return Ombrel::Core::CommandLog::Parse(text);
    } catch (const Ombrel::Core::FormatError&) {
    } catch (const Ombrel::Core::IndexError&) {
    }
    return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Ombrel::Core::Echo;
    const std::optional<Ombrel::Core::CommandLog> log =
        Read(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!log) return 0;
    const std::string written = log->Serialize();
    const std::optional<Ombrel::Core::CommandLog> again = Read(written);
    if (!again || again->Serialize() != written) __builtin_trap();

    if (log->Commands().size() > MaxReplayedCommands) return 0;
    const std::uint64_t first = Echo::Fingerprint(Echo::Replay(*log));
    if (Echo::Fingerprint(Echo::Replay(*again)) != first) __builtin_trap();
    return 0;
}
