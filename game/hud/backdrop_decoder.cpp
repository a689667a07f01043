/*
 * Passes only a clip's path to the engine's video player and keeps the shared record for Clip() to
 * return.
 */
#include "game/hud/backdrop_decoder.h"

namespace Ombrel::Game {

bool SameClip(const Engine::Shared<Engine::VideoClip>& a, const Engine::Shared<Engine::VideoClip>& b) {
    return a == b || (a && b && a->Path == b->Path);
}

void PlayerDecoder::SetClip(const Engine::Shared<Engine::VideoClip>& clip) {
    _clip = clip;
    _player.SetClip(clip ? clip->Path : std::string());
}

}  // namespace Ombrel::Game
