// Echo files are read back from disk: whatever they hold, the reader either returns a log or
// throws FormatError or IndexError, and a log it returns writes back to text that reads back the
// same. A log that reads is also replayed, twice: a replay must end (libFuzzer's -timeout reports
// one that hangs) and give the same session each time.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/command_log.h"
#include "core/errors.h"
#include "core/progression/echo.h"

namespace {

using Ombrel::Core::CommandKind;
using Ombrel::Core::CommandLog;

// Replay work grows with the commands, and with a boss also with board time (a step every few
// seconds, up to 24 days of them before "never"); without a boss the clock's work does not depend on
// the ticks. So a log is replayed when it has a few dozen commands and either no boss or ticks
// within ten minutes: that reaches every path a long log would, "never" among them, while keeping
// each input fast enough for many runs a second.
constexpr std::size_t MaxReplayedCommands = 48;
constexpr std::int32_t MaxBossTick = 600'000;

bool WorthReplaying(const CommandLog& log) {
    if (log.Commands().size() > MaxReplayedCommands) return false;
    bool boss = log.WithBoss;
    std::int32_t latest = log.EndTick();
    for (const Ombrel::Core::Command& command : log.Commands()) {
        boss = boss || command.Kind == CommandKind::NextStage;
        latest =
            std::max({latest, command.Tick, command.Kind == CommandKind::Thaw ? command.From.X : latest});
    }
    return !boss || latest <= MaxBossTick;
}

std::optional<CommandLog> Read(std::string_view text) {
    try {
        return CommandLog::Parse(text);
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

    if (!WorthReplaying(*log)) return 0;
    const std::uint64_t first = Echo::Fingerprint(Echo::Replay(*log));
    if (Echo::Fingerprint(Echo::Replay(*again)) != first) __builtin_trap();
    return 0;
}
