/*
 * Feeds the world's frame time, scaled or unscaled, to the player's Update.
 */
#include "engine/video/video_player_component.h"

#include "engine/runtime/world.h"

namespace Ombrel::Engine {

void VideoPlayerComponent::Update() {
    const Time& time = GetWorld().GetTime();
    _player.Update(UnscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime());
}

}  // namespace Ombrel::Engine
