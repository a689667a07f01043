/*
 * Hooks the object's button so that a click loads whatever Scene names at that moment.
 */
#include "game/flow/scene_button.h"

#include "engine/runtime/world.h"
#include "engine/ui/button.h"

namespace Ombrel::Game {

void SceneButton::Awake() {
    if (auto* button = GetComponent<Engine::Button>()) {
        button->OnClick.Add([this] { GetWorld().LoadScene(Scene); });
    }
}

}  // namespace Ombrel::Game
