#pragma once

#include "engine/runtime/component.h"
#include "engine/runtime/event.h"
#include "engine/runtime/ref.h"
#include "engine/runtime/subscription.h"

namespace Ombrel::Engine {
class UiImage;
}

namespace Ombrel::Game {

class AudioBed;

// The button that switches the music on and off; its icon dims while the music is off.
class MusicToggle : public Engine::Component {
  public:
    Engine::Ref<Engine::UiImage> Icon;
    // The icon's alpha while the music is off.
    float Off = 0.3f;

    void Show();

  protected:
    // Without a live bed there is nothing to switch, and the toggle hides itself.
    void Start() override;

  private:
    Engine::Ref<AudioBed> _bed;
    Engine::Subscription _shown;
};

}  // namespace Ombrel::Game
