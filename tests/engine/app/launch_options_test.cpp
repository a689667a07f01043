/*
 * Checks how ParseCommandLine turns arguments into LaunchOptions, with a small table of game
 * options beside the engine's own. Engine options land in typed fields, while game options pass
 * their check, if they have one, and are kept as text in Settings. Bad input throws
 * std::invalid_argument, and the tests compare the whole message, so a change of wording in the
 * parser or in a check has to be made here too. Usage is fed the same table.
 */
#include "engine/app/launch_options.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Ombrel::Engine {
namespace {

// The last field is the check run on the value. The option "name" has none, so it takes any text
// that is not itself read as an option.
const std::vector<GameOption> Game = {{"seed", "N", "fixed seed", UnsignedWholeNumber()},
                                      {"no-bosses", "", "no bosses"},
                                      {"stage", "N", "stage", WholeNumberIn(1, 5)},
                                      {"name", "TEXT", "unchecked"}};

// The arguments start at the first option; there is no program name in front.
LaunchOptions Parse(std::vector<std::string> args) {
    return ParseCommandLine(args, Game);
}

TEST(LaunchOptions, EngineAndGameOptions) {
    const auto o =
        Parse({"--headless", "--frames", "12", "--frame-ms", "20", "--screenshot", "out.png", "--size",
               "90x195", "--data", "/tmp/d", "--seed", "123", "--no-bosses", "--as-device"});
    EXPECT_TRUE(o.Headless);
    EXPECT_EQ(o.Frames, 12);
    EXPECT_EQ(o.FrameMs, 20.0);
    EXPECT_EQ(o.Screenshot, std::filesystem::path("out.png"));
    EXPECT_EQ(o.Width, 90);
    EXPECT_EQ(o.Height, 195);
    EXPECT_EQ(o.DataPath, std::filesystem::path("/tmp/d"));
    EXPECT_TRUE(o.AsDevice);
    // The order is by key, not as given: "no-bosses" comes before "seed" although it was passed
    // later. A flag is stored as "1", and "stage" and "name", which were not passed, have no
    // entry.
    EXPECT_THAT(o.Settings,
                ::testing::ElementsAre(::testing::Pair("no-bosses", "1"), ::testing::Pair("seed", "123")));
    // 20 ms / 1000 = 0.02 s.
    EXPECT_DOUBLE_EQ(o.CaptureStepSeconds(), 0.02);
}

TEST(LaunchOptions, DefaultsArePortraitRealTimeOrSixtyFramesHeadless) {
    const auto window = Parse({});
    EXPECT_EQ(window.Width, 360);
    EXPECT_EQ(window.Height, 780);
    // A step of 0 stands for real time; only the headless run gets a fixed step without
    // --frame-ms.
    EXPECT_EQ(window.CaptureStepSeconds(), 0);
    EXPECT_DOUBLE_EQ(Parse({"--headless"}).CaptureStepSeconds(), 1.0 / 60);
}

TEST(LaunchOptions, BadArgumentsAreRefusedByName) {
    // Each case pairs arguments with the full message. Numbers too large for their type, such as
    // 18446744073709551616 (2^64, one past the largest unsigned 64-bit value), must be reported as
    // out of range and not as unreadable. "nan" does read as a number, yet compares false with
    // both limits, so a range check has to be written to refuse it. For --size the message quotes
    // just the side at fault, as with "99999999999". A repeat is refused even for a flag, and even
    // with other options in between.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--frames"}, "--frames needs a value."},
        {{"--frames", "0"}, "--frames needs a whole number above 0: \"0\" is out of range."},
        {{"--frames", "3x"}, "--frames needs a whole number above 0: \"3x\" is not a number."},
        {{"--frames", "99999999999999999999"},
         "--frames needs a whole number above 0: \"99999999999999999999\" is out of range."},
        {{"--frame-ms", "-5"}, "--frame-ms needs milliseconds from 0.1 to 1000: \"-5\" is out of range."},
        {{"--frame-ms", "0"}, "--frame-ms needs milliseconds from 0.1 to 1000: \"0\" is out of range."},
        {{"--frame-ms", "5e-324"},
         "--frame-ms needs milliseconds from 0.1 to 1000: \"5e-324\" is out of range."},
        {{"--frame-ms", "0.09"}, "--frame-ms needs milliseconds from 0.1 to 1000: \"0.09\" is out of range."},
        {{"--frame-ms", "nan"}, "--frame-ms needs milliseconds from 0.1 to 1000: \"nan\" is out of range."},
        {{"--frame-ms", "fast"}, "--frame-ms needs milliseconds from 0.1 to 1000: \"fast\" is not a number."},
        {{"--size", "100"}, "--size needs WIDTHxHEIGHT between 16 and 8192: \"100\" is not a size."},
        {{"--size", "4x4"}, "--size needs WIDTHxHEIGHT between 16 and 8192: \"4\" is out of range."},
        {{"--size", "100x99999999999"},
         "--size needs WIDTHxHEIGHT between 16 and 8192: \"99999999999\" is out of range."},
        {{"--seed"}, "--seed needs a value."},
        {{"--seed", "x"}, "--seed needs an unsigned 64-bit whole number: \"x\" is not a number."},
        {{"--seed", "18446744073709551616"},
         "--seed needs an unsigned 64-bit whole number: \"18446744073709551616\" is out of range."},
        {{"--stage", "0"}, "--stage needs a whole number from 1 to 5: \"0\" is out of range."},
        {{"--stage", "9"}, "--stage needs a whole number from 1 to 5: \"9\" is out of range."},
        {{"--stage", "two"}, "--stage needs a whole number from 1 to 5: \"two\" is not a number."},
        {{"--frames", "2", "--frames", "3"}, "--frames is given more than once."},
        {{"--headless", "--headless"}, "--headless is given more than once."},
        {{"--stage", "2", "--stage", "3"}, "--stage is given more than once."},
        {{"--no-bosses", "--seed", "1", "--no-bosses"}, "--no-bosses is given more than once."},
        {{"--nope"}, "Unknown option \"--nope\" (--help lists them)."},
        {{"--data", "--bot"}, "--data needs a value: \"--bot\" is an option."},
        {{"--frames", "--headless"}, "--frames needs a value: \"--headless\" is an option."},
        {{"--seed", "--stage", "2"}, "--seed needs a value: \"--stage\" is an option."},
        {{"--data", ""}, "--data needs a path: it is empty."},
        {{"--screenshot", ""}, "--screenshot needs a path: it is empty."},
    };
    for (const auto& [args, message] : cases) {
        try {
            Parse(args);
            // Reached only if Parse returned, which for these arguments is the failure.
            ADD_FAILURE() << "accepted " << args[0];
        } catch (const std::invalid_argument& e) {
            // One side is a std::string, so this compares the text and not the pointers.
            EXPECT_EQ(e.what(), message);
        }
    }
}

TEST(LaunchOptions, AScreenshotPathThatCannotTakeAFileIsRefused) {
    // The temporary folder differs between machines, so the expected messages are built from it.
    const std::string folder = std::filesystem::temp_directory_path().string();
    const std::vector<std::pair<std::string, std::string>> cases = {
        {folder, "--screenshot: Could not write " + folder + ": it is not a regular file."},
        {folder + "/ombrel-no-such-folder/shot.png",
         "--screenshot: the folder " + folder + "/ombrel-no-such-folder is not there."},
    };
    for (const auto& [path, message] : cases) {
        try {
            Parse({"--screenshot", path});
            ADD_FAILURE() << "accepted " << path;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(e.what(), message);
        }
    }
    // The file need not exist yet; it is enough that its folder does.
    EXPECT_NO_THROW(Parse({"--screenshot", folder + "/ombrel-no-such-shot.png"}));
    // A bare file name has no folder part, and that must not be taken for a folder that is
    // missing.
    EXPECT_NO_THROW(Parse({"--screenshot", "shot.png"})) << "the working folder";
    // 0.1 is the lower limit itself, so the range includes its ends. "-5" reaches the option's own
    // check: --frame-ms refuses it above, while "name" has no check and keeps it.
    EXPECT_NO_THROW(Parse({"--frame-ms", "0.1", "--name", "-5"}))
        << "a value that begins with one dash is no option";
}

TEST(LaunchOptions, CheckedGameValuesInRangeAreKept) {
    // Both checked values sit on their upper limits: 2^64 - 1 for the seed and 5 for the stage.
    const auto o = Parse({"--seed", "18446744073709551615", "--stage", "5", "--name", "anything"});
    EXPECT_EQ(o.Settings.at("seed"), "18446744073709551615");
    EXPECT_EQ(o.Settings.at("stage"), "5");
    EXPECT_EQ(o.Settings.at("name"), "anything");
}

TEST(LaunchOptions, UsageListsTheGamesOptions) {
    const std::string usage = Usage("ombrel", Game);
    // Only fragments are matched, so the layout and descriptions can change freely. "--seed N"
    // joins the option's name with its placeholder from the table.
    EXPECT_THAT(usage, ::testing::HasSubstr("--seed N"));
    EXPECT_THAT(usage, ::testing::HasSubstr("--no-bosses"));
    EXPECT_THAT(usage, ::testing::HasSubstr("--screenshot FILE"));
}

}  // namespace
}  // namespace Ombrel::Engine
