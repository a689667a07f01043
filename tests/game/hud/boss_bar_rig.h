#pragma once
// A boss bar put together as the board scene puts it together, without art: its five labels and its
// two fills (800 and 400 units wide) under one rectangle. Build it inside the world's build scope.

#include <string>

#include "engine/runtime/game_object.h"
#include "engine/runtime/world.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/hud/boss_bar.h"

namespace Ombrel::Game::Testing {

inline BossBar& BuildBossBar(Engine::World& world) {
    Engine::GameObject& root = world.CreateObject("Bar");
    root.AddComponent<Engine::RectTransform>();
    auto label = [&root](const std::string& name) {
        Engine::GameObject& object = root.CreateChild(name);
        object.AddComponent<Engine::RectTransform>();
        return &object.AddComponent<Engine::Label>();
    };
    auto fill = [&root](float width) {
        auto& rect = root.CreateChild("Fill").AddComponent<Engine::RectTransform>();
        rect.SetSizeDelta({width, 30});
        return &rect;
    };
    BossBar& bar = root.AddComponent<BossBar>();
    bar.BossName = label("Name");
    bar.BossValue = label("Boss");
    bar.PlayerValue = label("Player");
    bar.Tell = label("Tell");
    bar.Blocks = label("Blocks");
    bar.BossFill = fill(800);
    bar.PlayerFill = fill(400);
    return bar;
}

}  // namespace Ombrel::Game::Testing
