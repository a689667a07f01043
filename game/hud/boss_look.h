#pragma once

#include <memory>

#include "engine/render/sprite.h"
#include "game/hud/backdrop_decoder.h"

namespace Ombrel::Game {

// What the backdrop shows of one boss: the scene's still, the loop over it and the clips cut into the
// loop; any clip may be missing.
struct BossScenery {
    std::shared_ptr<const Engine::Sprite> Still;
    ClipRef Loop;
    ClipRef Idle;
    ClipRef IdleAlt;
    ClipRef Attack;
    ClipRef Recovery;
};

// One boss stage's backdrop: its scenery and the clips played when the boss appears and falls. The
// director holds one per stage, at index stage − 1.
struct BossLook : BossScenery {
    ClipRef Appears;
    ClipRef Defeated;
};

}  // namespace Ombrel::Game
