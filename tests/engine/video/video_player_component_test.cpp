/*
 * Steps one world with two players of the same clip and checks which picture each shows, first at
 * normal speed and then with the time scale at 0.
 */
#include "engine/video/video_player_component.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/world.h"
#include "tests/engine/video/settle.h"

namespace Ombrel::Engine {
namespace {

using Testing::ShowFrame;

TEST(VideoPlayerComponent, PlaysOnTheWorldsScaledOrUnscaledClock) {
    const std::string loop = std::string(OMBREL_ASSET_DIR) + "/clips/boss_warden_loop.webm";
    World world;
    auto& backdrop = world.CreateObject("Backdrop").AddComponent<VideoPlayerComponent>();
    auto& intro = world.CreateObject("Intro").AddComponent<VideoPlayerComponent>();
    intro.UnscaledTime = true;
    for (auto* video : {&backdrop, &intro}) {
        video->Player().SetClip(loop);
        video->Player().Play();
        ASSERT_TRUE(ShowFrame(video->Player(), 0));
    }
    // A step of 1/15 s has to bring the next picture, 1 after 0, on both clocks.
    world.Step(1.0 / 15);
    EXPECT_TRUE(ShowFrame(backdrop.Player(), 1));
    EXPECT_TRUE(ShowFrame(intro.Player(), 1));

    // Time standing still holds the backdrop but not the intro.
    world.GetTime().SetTimeScale(0);
    world.Step(1.0 / 15);
    EXPECT_TRUE(ShowFrame(intro.Player(), 2));
    // Read directly, because the backdrop has to be still on picture 1.
    EXPECT_EQ(backdrop.Player().Frame(), 1);
}

}  // namespace
}  // namespace Ombrel::Engine
