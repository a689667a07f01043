#include "engine/app/launch_options.h"

#include <charconv>
#include <stdexcept>

namespace Ombrel::Engine {
namespace {

template <class T>
std::optional<T> Number(std::string_view text) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

double LaunchOptions::CaptureStepSeconds() const {
  if (FrameMs) return *FrameMs / 1000.0;
  return Headless ? HeadlessFrameMs / 1000.0 : 0.0;
}

LaunchOptions ParseCommandLine(std::span<const std::string> args, std::span<const GameOption> gameOptions) {
  LaunchOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw std::invalid_argument(arg + " needs a value.");
      return args[++i];
    };
    if (arg == "--headless") {
      options.Headless = true;
    } else if (arg == "--frames") {
      const auto n = Number<long long>(value());
      if (!n || *n < 1) throw std::invalid_argument("--frames needs a whole number above 0, not \"" + args[i] + "\".");
      options.Frames = *n;
    } else if (arg == "--frame-ms") {
      const auto ms = Number<double>(value());
      if (!ms || !(*ms > 0) || *ms > 1000) {
        throw std::invalid_argument("--frame-ms needs milliseconds above 0 and up to 1000, not \"" + args[i] + "\".");
      }
      options.FrameMs = *ms;
    } else if (arg == "--screenshot") {
      options.Screenshot = value();
    } else if (arg == "--data") {
      options.DataPath = value();
    } else if (arg == "--size") {
      const std::string& size = value();
      const auto x = size.find('x');
      const auto w = x == std::string::npos ? std::nullopt : Number<int>(std::string_view(size).substr(0, x));
      const auto h = x == std::string::npos ? std::nullopt : Number<int>(std::string_view(size).substr(x + 1));
      if (!w || !h || *w < 16 || *h < 16 || *w > 8192 || *h > 8192) {
        throw std::invalid_argument("--size needs WIDTHxHEIGHT between 16 and 8192, not \"" + size + "\".");
      }
      options.Width = *w;
      options.Height = *h;
    } else if (arg == "--as-device") {
      options.AsDevice = true;
    } else if (arg == "--help" || arg == "-h") {
      options.Help = true;
    } else {
      const GameOption* match = nullptr;
      for (const auto& option : gameOptions) {
        if (arg == "--" + option.Name) match = &option;
      }
      if (!match) throw std::invalid_argument("Unknown option \"" + arg + "\" (--help lists them).");
      options.Settings[match->Name] = match->ValueName.empty() ? std::string("1") : value();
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
