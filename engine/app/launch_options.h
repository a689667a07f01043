#pragma once
// The command line of the game executable: the engine's own options and those the game declares.
//
//   --headless          no window on screen (SDL's offscreen driver, Mesa's software GL), audio off,
//                       and a fixed frame step (1000/60 ms unless --frame-ms says otherwise)
//   --frames N          stop after N frames
//   --frame-ms M        every frame lasts exactly M milliseconds of game time (0.1 to 1000)
//   --screenshot FILE   write the last frame drawn to FILE as PNG
//   --size WxH          window size in screen points (a phone's 9:19.5, 360x780, by default)
//   --data DIR          keep preferences and files in DIR instead of the app's own folder
//   --as-device         behave as on a phone, not as on a developer's machine (build queries)
//   --help              print the usage and exit
// Game options are declared by the game (GameOption) and land in the world's settings by name,
// "1" for a flag. An option given twice is refused: last-wins would hide a typo in a long line; so is
// a value that is itself an option ("--data --bot"), and an empty path.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Ombrel::Engine {

// What is wrong with an option's value, worded to follow the option's name ("needs a whole number
// from 1 to 5: \"9\" is out of range"), or nothing when the value is good.
using ValueCheck = std::function<std::optional<std::string>(std::string_view value)>;

// A whole number from min to max, telling a value that is no number from one out of range.
ValueCheck WholeNumberIn(std::int64_t min, std::int64_t max);
// Any unsigned 64-bit whole number.
ValueCheck UnsignedWholeNumber();
// The values those checks pass, read the way they read them (nothing for any other text), so a
// setting is taken exactly as it was checked.
std::optional<std::int64_t> ReadWholeNumber(std::string_view text, std::int64_t min, std::int64_t max);
std::optional<std::uint64_t> ReadUnsignedWholeNumber(std::string_view text);

// A command-line option the game adds to the engine's own.
struct GameOption {
    std::string Name;       // without the leading "--"
    std::string ValueName;  // empty for a flag, else what the value is, as the usage shows it
    std::string Help;
    ValueCheck Check = {};  // when set, a value it finds fault with is refused like a bad engine option
};

// What the command line asked for.
struct LaunchOptions {
    // The window's size, and the fixed frame step of a headless run, unless given.
    static constexpr int DefaultWidth = 360;
    static constexpr int DefaultHeight = 780;
    static constexpr double HeadlessFrameMs = 1000.0 / 60.0;

    // No window on screen, the frames to run and their step, a screenshot of the last frame, the data folder,
    // the window size, a phone-like run, the usage text, and the game's own settings.
    bool Headless = false;
    std::optional<long long> Frames;
    std::optional<double> FrameMs;
    std::optional<std::filesystem::path> Screenshot;
    std::optional<std::filesystem::path> DataPath;
    int Width = DefaultWidth;
    int Height = DefaultHeight;
    bool AsDevice = false;
    bool Help = false;
    std::map<std::string, std::string> Settings;

    // The fixed step in seconds, or 0 for real time.
    double CaptureStepSeconds() const;
};

// The arguments after the program name. Throws std::invalid_argument with a line that names the
// offending argument and says what is wrong with it (Application::Main exits with 2 on it).
LaunchOptions ParseCommandLine(std::span<const std::string> args, std::span<const GameOption> gameOptions);
std::string Usage(std::string_view program, std::span<const GameOption> gameOptions);

}  // namespace Ombrel::Engine
