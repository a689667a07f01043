#pragma once

#include <memory>

#include "engine/render/sprite.h"
#include "engine/runtime/shared.h"
#include "game/hud/backdrop_decoder.h"

namespace Ombrel::Game {

// What the backdrop shows of one boss: the scene's still, the loop over it and the clips cut into the
// loop; any clip may be missing.
struct BossScenery {
    Engine::Shared<Engine::Sprite> Still;
    Engine::Shared<Engine::VideoClip> Loop;
    Engine::Shared<Engine::VideoClip> Idle;
    Engine::Shared<Engine::VideoClip> IdleAlt;
    Engine::Shared<Engine::VideoClip> Attack;
    Engine::Shared<Engine::VideoClip> Recovery;
};

// One boss stage's backdrop: its scenery and the clips played when the boss appears and falls. The
// director holds one per stage, at index stage − 1.
struct BossLook : BossScenery {
    Engine::Shared<Engine::VideoClip> Appears;
    Engine::Shared<Engine::VideoClip> Defeated;
};

}  // namespace Ombrel::Game
