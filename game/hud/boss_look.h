#pragma once

#include <memory>

#include "engine/render/sprite.h"
#include "game/hud/backdrop_decoder.h"

namespace Ombrel::Game {

// One boss stage's backdrop: the scene's still and the boss's clips. The director holds one per stage, at
// index stage − 1; any clip may be missing.
struct BossLook {
    std::shared_ptr<const Engine::Sprite> Still;
    ClipRef Loop;
    ClipRef Idle;
    ClipRef IdleAlt;
    ClipRef Attack;
    ClipRef Recovery;
    ClipRef Appears;
    ClipRef Defeated;
};

}  // namespace Ombrel::Game
