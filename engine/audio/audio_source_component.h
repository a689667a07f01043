#pragma once

#include <optional>

#include "engine/audio/audio_source.h"
#include "engine/runtime/component.h"

namespace Ombrel::Engine {

// An audio source carried by a game object. Every source in a world shares the world's AudioDevice,
// opened (or found missing, and then silent) by the first one. Switching the component off stops its
// sound.
class AudioSourceComponent : public Component {
  public:
    // The source the component plays, paused with the application.
    AudioSource& Source();

  protected:
    void Awake() override { Source(); }
    void OnDisable() override;

  private:
    // Made on first use: the world is known only once the component is on its object.
    std::optional<AudioSource> _source;
};

}  // namespace Ombrel::Engine
