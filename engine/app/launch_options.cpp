#include "engine/app/launch_options.h"

#include <charconv>
#include <climits>
#include <set>
#include <stdexcept>

#include "engine/storage/file_replace.h"

namespace Ombrel::Engine {
namespace {

constexpr double MinFrameMs = 0.1;

// A number read from an option, or what is wrong with the text.
template <class T>
struct NumberRead {
    std::optional<T> Value;
    std::string Problem;
};

// The whole text as a T inside min..max. A number beyond T's own range is out of range, like one
// beyond the bounds, and not "no number".
template <class T>
NumberRead<T> ReadNumber(std::string_view text, T min, T max) {
    const std::string quoted = "\"" + std::string(text) + "\"";
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (end != text.data() + text.size() ||
        (error != std::errc() && error != std::errc::result_out_of_range)) {
        return {std::nullopt, quoted + " is not a number"};
    }
    if (error == std::errc::result_out_of_range || !(value >= min) || !(value <= max)) {
        return {std::nullopt, quoted + " is out of range"};
    }
    return {value, {}};
}

// The value of an option that takes a number; throws naming the option and what it needs.
template <class T>
T NumberOption(const std::string& option, std::string_view text, T min, T max, const std::string& needs) {
    const NumberRead<T> read = ReadNumber(text, min, max);
    if (!read.Value) throw std::invalid_argument(option + " needs " + needs + ": " + read.Problem + ".");
    return *read.Value;
}

template <class T>
ValueCheck NumberCheck(T min, T max, std::string needs) {
    return [min, max, needs = std::move(needs)](std::string_view value) -> std::optional<std::string> {
        const NumberRead<T> read = ReadNumber(value, min, max);
        if (read.Value) return std::nullopt;
        return "needs " + needs + ": " + read.Problem;
    };
}

}  // namespace

ValueCheck WholeNumberIn(std::int64_t min, std::int64_t max) {
    return NumberCheck(min, max, "a whole number from " + std::to_string(min) + " to " + std::to_string(max));
}

ValueCheck UnsignedWholeNumber() {
    return NumberCheck<std::uint64_t>(0, UINT64_MAX, "an unsigned 64-bit whole number");
}

std::optional<std::int64_t> ReadWholeNumber(std::string_view text, std::int64_t min, std::int64_t max) {
    return ReadNumber(text, min, max).Value;
}

std::optional<std::uint64_t> ReadUnsignedWholeNumber(std::string_view text) {
    return ReadNumber<std::uint64_t>(text, 0, UINT64_MAX).Value;
}

double LaunchOptions::CaptureStepSeconds() const {
    if (FrameMs) return *FrameMs / 1000.0;
    return Headless ? HeadlessFrameMs / 1000.0 : 0.0;
}

LaunchOptions ParseCommandLine(std::span<const std::string> args, std::span<const GameOption> gameOptions) {
    LaunchOptions options;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument(arg + " needs a value.");
            // "--data --bot" is a forgotten value, not a folder named "--bot" with the bot left off.
            if (args[i + 1].starts_with("--"))
                throw std::invalid_argument(arg + " needs a value: \"" + args[i + 1] + "\" is an option.");
            return args[++i];
        };
        auto path = [&]() -> std::filesystem::path {
            const std::string& given = value();
            if (given.empty()) throw std::invalid_argument(arg + " needs a path: it is empty.");
            return given;
        };
        const bool isHelp = arg == "--help" || arg == "-h";
        if (!isHelp && arg.starts_with("--") && !seen.insert(arg).second) {
            throw std::invalid_argument(arg + " is given more than once.");
        }
        if (arg == "--headless") {
            options.Headless = true;
        } else if (arg == "--frames") {
            options.Frames = NumberOption<long long>(arg, value(), 1, LLONG_MAX, "a whole number above 0");
        } else if (arg == "--frame-ms") {
            // A step so small that a frame's seconds round to nothing would stop game time.
            options.FrameMs =
                NumberOption<double>(arg, value(), MinFrameMs, 1000.0, "milliseconds from 0.1 to 1000");
        } else if (arg == "--screenshot") {
            options.Screenshot = path();
            // Refused now rather than after the whole run: a device or folder there is never replaced,
            // and a folder that is not there cannot take the file.
            try {
                FileReplace::RequireReplaceable(*options.Screenshot);
                const std::filesystem::path folder = FileReplace::Resolve(*options.Screenshot).parent_path();
                std::error_code error;
                if (!folder.empty() && !std::filesystem::is_directory(folder, error))
                    throw StorageError("the folder " + folder.string() + " is not there");
            } catch (const StorageError& error) {
                throw std::invalid_argument(std::string("--screenshot: ") + error.what() + ".");
            }
        } else if (arg == "--data") {
            // An empty folder name would put the saves, and the sweep of their temporaries, in the
            // folder the game happens to be started from.
            options.DataPath = path();
        } else if (arg == "--size") {
            const std::string& size = value();
            const auto x = size.find('x');
            const std::string needs = "WIDTHxHEIGHT between 16 and 8192";
            if (x == std::string::npos)
                throw std::invalid_argument("--size needs " + needs + ": \"" + size + "\" is not a size.");
            options.Width = NumberOption(arg, std::string_view(size).substr(0, x), 16, 8192, needs);
            options.Height = NumberOption(arg, std::string_view(size).substr(x + 1), 16, 8192, needs);
        } else if (arg == "--as-device") {
            options.AsDevice = true;
        } else if (isHelp) {
            options.Help = true;
        } else {
            const GameOption* match = nullptr;
            for (const auto& option : gameOptions) {
                if (arg == "--" + option.Name) match = &option;
            }
            if (!match) throw std::invalid_argument("Unknown option \"" + arg + "\" (--help lists them).");
            if (match->ValueName.empty()) {
                options.Settings[match->Name] = "1";
                continue;
            }
            const std::string& given = value();
            if (match->Check) {
                if (const std::optional<std::string> problem = match->Check(given)) {
                    throw std::invalid_argument(arg + " " + *problem + ".");
                }
            }
            options.Settings[match->Name] = given;
        }
    }
    return options;
}

std::string Usage(std::string_view program, std::span<const GameOption> gameOptions) {
    std::string text = "Usage: " + std::string(program) + " [options]\n";
    auto line = [&text](const std::string& left, const std::string& help) {
        text += "  " + left + std::string(left.size() < 22 ? 22 - left.size() : 1, ' ') + help + "\n";
    };
    line("--headless", "run with no window on screen, at a fixed frame step");
    line("--frames N", "stop after N frames");
    line("--frame-ms M", "make every frame last M milliseconds of game time");
    line("--screenshot FILE", "write the last frame to FILE as PNG");
    line("--size WxH", "window size (default 360x780)");
    line("--data DIR", "keep preferences and files in DIR");
    line("--as-device", "behave as on a phone rather than a developer's machine");
    for (const auto& option : gameOptions) {
        line("--" + option.Name + (option.ValueName.empty() ? "" : " " + option.ValueName), option.Help);
    }
    line("--help", "print this and exit");
    return text;
}

}  // namespace Ombrel::Engine
