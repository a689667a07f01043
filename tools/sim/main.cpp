// ombrel-sim: plays one run the way the game's bot plays it, or replays an echo, and prints
// what the run came to. Bad input prints one line on stderr and exits 2.
#include <algorithm>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/board_session.h"
#include "core/boss_script.h"
#include "core/command_log.h"
#include "core/errors.h"
#include "core/progression/echo.h"
#include "engine/storage/file_read.h"
#include "engine/storage/file_replace.h"
#include "tools/sim/bot_run.h"

namespace {

using namespace Ombrel::Core;
using namespace Ombrel::Sim;

// A refusal of the command line or of an input file.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

constexpr const char* Usage =
    "usage: ombrel-sim play --seed N [--stage S] [--max-ms T] [--frame-ms A-B] --echo FILE | ombrel-sim "
    "replay FILE";

template <typename T>
T Number(std::string_view text, std::string_view what) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (end != text.data() + text.size() || (ec != std::errc() && ec != std::errc::result_out_of_range))
        throw UsageError(std::string(what) + " is not a number: '" + std::string(text) + "'");
    if (ec == std::errc::result_out_of_range)
        throw UsageError(std::string(what) + " is out of range: '" + std::string(text) + "'");
    return value;
}

void Report(BoardSession& session, std::int32_t tick) {
    std::printf("fingerprint 0x%016llx\n", static_cast<unsigned long long>(Echo::Fingerprint(
                                               session.Board(), session.Totals, session.WeaveCount())));
    std::printf("stage %d\n", session.Stage());
    std::printf("score %d\n", session.Score(tick).Damage);
    std::printf("ticks %d\n", tick);
    std::printf("commands %zu\n", session.Log().Commands().size());
}

// Written beside the target (a link is written through) and renamed over it, so a failed write never
// leaves half a file; a path that is a folder or a device is refused.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
    try {
        Ombrel::Engine::FileReplace::Write(path, text);
    } catch (const Ombrel::Engine::StorageError& e) {
        throw UsageError(e.what());
    }
}

// A pipe or a device is refused rather than waited on or read without end, as is a file above the cap.
std::string ReadFile(const std::string& path) {
    try {
        std::optional<std::string> text = Ombrel::Engine::FileRead::Read(path);
        if (!text) throw UsageError("cannot read " + path + ": it is not there");
        return std::move(*text);
    } catch (const Ombrel::Engine::StorageError& e) {
        throw UsageError(e.what());
    }
}

struct PlayOptions {
    BotRunOptions Run;
    bool HasSeed = false;
    std::string Echo;
};

PlayOptions ParsePlay(const std::vector<std::string_view>& args) {
    PlayOptions options;
    std::vector<std::string_view> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view flag = args[i];
        if (std::find(given.begin(), given.end(), flag) != given.end())
            throw UsageError(std::string(flag) + " is given more than once");
        given.push_back(flag);
        if (i + 1 >= args.size()) throw UsageError(std::string(flag) + " needs a value");
        const std::string_view value = args[++i];
        if (flag == "--seed") {
            options.Run.Seed = Number<std::uint64_t>(value, "--seed");
            options.HasSeed = true;
        } else if (flag == "--stage") {
            options.Run.Stage = Number<std::int32_t>(value, "--stage");
            if (options.Run.Stage < 1 || options.Run.Stage > BossScript::Stages)
                throw UsageError("--stage must be 1 to 5");
        } else if (flag == "--max-ms") {
            options.Run.MaxMs = Number<std::int32_t>(value, "--max-ms");
            if (options.Run.MaxMs < 0) throw UsageError("--max-ms must not be negative");
        } else if (flag == "--frame-ms") {
            const std::size_t dash = value.find('-');
            if (dash == std::string_view::npos) throw UsageError("--frame-ms takes A-B");
            options.Run.FrameMin = Number<std::int32_t>(value.substr(0, dash), "--frame-ms");
            options.Run.FrameMax = Number<std::int32_t>(value.substr(dash + 1), "--frame-ms");
            if (options.Run.FrameMin < 1 || options.Run.FrameMax < options.Run.FrameMin ||
                options.Run.FrameMax > 1000)
                throw UsageError("--frame-ms needs 1 <= A <= B <= 1000");
        } else if (flag == "--echo") {
            options.Echo = std::string(value);
        } else {
            throw UsageError("unknown option " + std::string(flag));
        }
    }
    if (!options.HasSeed) throw UsageError("play needs --seed");
    if (options.Echo.empty()) throw UsageError("play needs --echo FILE");
    // Refused before the run is played, not after.
    try {
        Ombrel::Engine::FileReplace::RequireReplaceable(options.Echo);
    } catch (const Ombrel::Engine::StorageError& e) {
        throw UsageError(e.what());
    }
    return options;
}

int Play(const PlayOptions& options) {
    BotRun run = PlayBotRun(options.Run);
    WriteFile(options.Echo, run.Session.Log().Serialize());
    Report(run.Session, run.Tick);
    return 0;
}

int Replay(const std::string& path) {
    const CommandLog log = CommandLog::Parse(ReadFile(path));
    BoardSession session = Echo::Replay(log, std::nullopt);
    Report(session, log.EndTick());
    return 0;
}

int Run(const std::vector<std::string_view>& args) {
    if (args.empty()) throw UsageError(Usage);
    if (args[0] == "play") return Play(ParsePlay({args.begin() + 1, args.end()}));
    if (args[0] == "replay") {
        if (args.size() != 2) throw UsageError(Usage);
        return Replay(std::string(args[1]));
    }
    throw UsageError(Usage);
}

}  // namespace

int main(int argc, char** argv) {
    // Under a file-size limit a write past it must fail with EFBIG and be reported, not kill us.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    try {
        return Run(args);
    } catch (const UsageError& e) {
        std::cerr << "ombrel-sim: " << e.what() << "\n";
    } catch (const FormatError& e) {
        std::cerr << "ombrel-sim: not a readable echo: " << e.what() << "\n";
    } catch (const IndexError& e) {
        std::cerr << "ombrel-sim: not a readable echo: " << e.what() << "\n";
    }
    return 2;
}
