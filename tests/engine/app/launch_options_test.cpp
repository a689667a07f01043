#include "engine/app/launch_options.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Ombrel::Engine {
namespace {

const std::vector<GameOption> Game = {{"seed", "N", "fixed seed"}, {"no-bosses", "", "no bosses"}};

LaunchOptions Parse(std::vector<std::string> args) { return ParseCommandLine(args, Game); }

TEST(LaunchOptions, EngineAndGameOptions) {
  const auto o = Parse({"--headless", "--frames", "12", "--frame-ms", "20", "--screenshot", "out.png", "--size",
                        "90x195", "--data", "/tmp/d", "--seed", "123", "--no-bosses", "--as-device"});
  EXPECT_TRUE(o.Headless);
  EXPECT_EQ(o.Frames, 12);
  EXPECT_EQ(o.FrameMs, 20.0);
  EXPECT_EQ(o.Screenshot, std::filesystem::path("out.png"));
  EXPECT_EQ(o.Width, 90);
  EXPECT_EQ(o.Height, 195);
  EXPECT_EQ(o.DataPath, std::filesystem::path("/tmp/d"));
  EXPECT_TRUE(o.AsDevice);
  EXPECT_THAT(o.Settings, ::testing::ElementsAre(::testing::Pair("no-bosses", "1"), ::testing::Pair("seed", "123")));
  EXPECT_DOUBLE_EQ(o.CaptureStepSeconds(), 0.02);
}

TEST(LaunchOptions, DefaultsArePortraitRealTimeOrSixtyFramesHeadless) {
  const auto window = Parse({});
  EXPECT_EQ(window.Width, 360);
  EXPECT_EQ(window.Height, 780);
  EXPECT_EQ(window.CaptureStepSeconds(), 0);
  EXPECT_DOUBLE_EQ(Parse({"--headless"}).CaptureStepSeconds(), 1.0 / 60);
}

TEST(LaunchOptions, BadArgumentsAreRefusedByName) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--frames"}, "--frames needs a value."},
      {{"--frames", "0"}, "--frames needs a whole number above 0, not \"0\"."},
      {{"--frames", "3x"}, "--frames needs a whole number above 0, not \"3x\"."},
      {{"--frame-ms", "-5"}, "--frame-ms needs milliseconds above 0 and up to 1000, not \"-5\"."},
      {{"--size", "100"}, "--size needs WIDTHxHEIGHT between 16 and 8192, not \"100\"."},
      {{"--size", "4x4"}, "--size needs WIDTHxHEIGHT between 16 and 8192, not \"4x4\"."},
      {{"--seed"}, "--seed needs a value."},
      {{"--nope"}, "Unknown option \"--nope\" (--help lists them)."},
  };
  for (const auto& [args, message] : cases) {
    try {
      Parse(args);
      ADD_FAILURE() << "accepted " << args[0];
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(e.what(), message);
    }
  }
}

TEST(LaunchOptions, UsageListsTheGamesOptions) {
  const std::string usage = Usage("ombrel", Game);
  EXPECT_THAT(usage, ::testing::HasSubstr("--seed N"));
  EXPECT_THAT(usage, ::testing::HasSubstr("--no-bosses"));
  EXPECT_THAT(usage, ::testing::HasSubstr("--screenshot FILE"));
}

}  // namespace
}  // namespace Ombrel::Engine
