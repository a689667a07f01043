/*
 * Keeps the start choice in static fields: a run sets the stage and clears the lesson, while a
 * tutorial sets the lesson and leaves the stage alone. The mark for lessons seen goes through the
 * current world's preferences instead.
 */
#include "game/flow/run_start.h"

#include <algorithm>

#include "core/progression/lessons.h"
#include "engine/runtime/world.h"

namespace Ombrel::Game {

void RunStart::At(int stage, bool entrance) {
    Stage = std::clamp(stage, 1, 5);
    Lesson = -1;
    Chain = false;
    Entrance = entrance;
}

void RunStart::BeginTutorial(int lesson, bool chain) {
    const int last = static_cast<int>(Core::Lessons::All().size()) - 1;
    // With no lessons last is -1 and is raised to 0, since clamp needs ordered bounds. With 5
    // lessons, index 9 becomes 4.
    Lesson = std::clamp(lesson, 0, std::max(last, 0));
    Chain = chain;
}

void RunStart::EndTutorial() {
    Lesson = -1;
    Chain = false;
}

bool RunStart::TakeEntrance() {
    const bool entrance = Entrance;
    Entrance = false;
    return entrance;
}

bool RunStart::TutorialSeen() {
    Engine::World* world = Engine::World::Current();
    return world && world->Prefs().GetInt(SeenKey, 0) != 0;
}

void RunStart::SetTutorialSeen(bool seen) {
    Engine::World* world = Engine::World::Current();
    if (!world) return;
    world->Prefs().SetInt(SeenKey, seen ? 1 : 0);
    world->Prefs().Flush();
}

void RunStart::ResetForPlay() {
    Stage = 1;
    Lesson = -1;
    Chain = false;
    Entrance = false;
}

void RunStart::Install(Engine::World& world) {
    world.AddStartHook(&RunStart::ResetForPlay);
}

}  // namespace Ombrel::Game
