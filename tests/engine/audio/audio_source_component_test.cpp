/*
 * Checks that the first AudioSourceComponent in a World brings up an AudioDevice service, which
 * clips are then loaded against, and that disabling a component silences its source.
 */
#include "engine/audio/audio_source_component.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/runtime/world.h"

namespace Ombrel::Engine {
namespace {

TEST(AudioSourceComponent, SourcesOfOneWorldShareItsDeviceAndStopWhenSwitchedOff) {
    // Set before any component exists, because adding the first one opens the device and SDL reads
    // the driver name then.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    World world;
    auto& bed = world.CreateObject("Bed").AddComponent<AudioSourceComponent>();
    GameObject& later = world.CreateObject("Cues");
    later.SetActive(false);
    auto& cues = later.AddComponent<AudioSourceComponent>();
    ASSERT_NE(world.FindService<AudioDevice>(), nullptr);  // opened by the first source
    ASSERT_FALSE(world.Service<AudioDevice>().IsSilent());

    const auto clip =
        AudioClip::Load(world.Service<AudioDevice>(), std::string(OMBREL_ASSET_DIR) + "/music/ambient.ogg");
    ASSERT_NE(clip, nullptr);
    bed.Source().SetClip(clip);
    bed.Source().SetLoop(true);
    bed.Source().Play();
    cues.Source().PlayOneShot(*clip);  // a source on an inactive object is still usable
    world.Step(1.0 / 60);
    EXPECT_TRUE(bed.Source().IsPlaying());

    bed.SetEnabled(false);
    EXPECT_FALSE(bed.Source().IsPlaying());
    bed.SetEnabled(true);
    // Play is called again after enabling, so the test leaves open whether enabling alone would
    // resume the sound.
    bed.Source().Play();
    EXPECT_TRUE(bed.Source().IsPlaying());
}

}  // namespace
}  // namespace Ombrel::Engine
