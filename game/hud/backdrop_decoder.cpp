#include "game/hud/backdrop_decoder.h"

namespace Ombrel::Game {

bool SameClip(const ClipRef& a, const ClipRef& b) {
    return a == b || (a && b && a->Path == b->Path);
}

void PlayerDecoder::SetClip(const ClipRef& clip) {
    _clip = clip;
    _player.SetClip(clip ? clip->Path : std::string());
}

}  // namespace Ombrel::Game
