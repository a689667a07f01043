/*
 * Steps a stage number from 1 to 5 through the preferences and shows it on a label. Wanted answers
 * 1 where Allowed fails, so a stored choice has no effect there, and Awake hides the object.
 */
#include "game/flow/stage_debug.h"

#include <algorithm>
#include <string>

#include "engine/runtime/world.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"

namespace Ombrel::Game {

bool StageDebug::Allowed() {
    const Engine::World* world = Engine::World::Current();
    return world && (world->Build().IsDevelopmentHost() || world->Build().IsDevelopmentBuild());
}

int StageDebug::Wanted() {
    if (!Allowed()) return 1;
    // Allowed has just found a current world, so the pointer needs no test.
    return std::clamp(Engine::World::Current()->Prefs().GetInt(PrefKey, 1), 1, 5);
}

void StageDebug::Set(int stage) {
    if (Engine::World* world = Engine::World::Current())
        world->Prefs().SetInt(PrefKey, std::clamp(stage, 1, 5));
}

void StageDebug::Next() {
    const int wanted = Wanted();
    // Wraps round: 4 gives 5, and 5 gives 1.
    Set(wanted == 5 ? 1 : wanted + 1);
    Show();
}

void StageDebug::Show() {
    if (Label) Label->Text = "STAGE " + std::to_string(Wanted());
}

void StageDebug::Awake() {
    if (!Allowed()) {
        Owner().SetActive(false);
        return;
    }
    if (auto* button = GetComponent<Engine::Button>()) button->OnClick.Add([this] { Next(); });
    Show();
}

}  // namespace Ombrel::Game
