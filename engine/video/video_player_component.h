#pragma once

#include "engine/runtime/component.h"
#include "engine/video/video_player.h"

namespace Ombrel::Engine {

// A video player carried by a game object, advanced by the world's clock every frame while the component
// is on: scaled time by default, unscaled when UnscaledTime is set (an intro that plays through a pause).
class VideoPlayerComponent : public Component {
  public:
    // The player the component drives each frame.
    VideoPlayer& Player() { return _player; }
    // Whether the clip plays on unscaled time, deaf to the time scale.
    bool UnscaledTime = false;

  protected:
    void Update() override;

  private:
    VideoPlayer _player;
};

}  // namespace Ombrel::Engine
