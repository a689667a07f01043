#pragma once

#include <string>

#include "engine/runtime/component.h"

namespace Ombrel::Game {

// A button that loads a scene when clicked.
class SceneButton : public Engine::Component {
  public:
    // The scene the button loads.
    std::string Scene = "Title";

  protected:
    // Without a button on its object it stays inert.
    void Awake() override;
};

}  // namespace Ombrel::Game
