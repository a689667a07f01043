#include "game/board/camera_shake.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/random.h"
#include "engine/runtime/transform.h"
#include "engine/runtime/world.h"

namespace Ombrel::Game {

void CameraShake::Kick(float strength) {
    // A NaN strength would poison every later offset; it counts as no kick.
    const float kick = std::isnan(strength) ? 0.0f : std::clamp(strength, 0.0f, 1.0f);
    _strength = std::max(_strength, kick);
    _seed = GetWorld().GetRandom().Range(0.0f, 100.0f);
}

void CameraShake::LateUpdate() {
    Engine::Transform& transform = GetTransform();
    transform.SetLocalPosition(transform.LocalPosition() - _applied);
    _applied = {};
    if (_strength <= 0.001f) {
        _strength = 0;
        return;
    }
    const Engine::Time& time = GetWorld().GetTime();
    const float t = static_cast<float>(time.UnscaledTimeSinceStart()) * Frequency + _seed;
    const float reach = Amplitude * _strength;
    _applied = Engine::Vector3((Engine::PerlinNoise(t, 0.37f) - 0.5f) * 2 * reach,
                               (Engine::PerlinNoise(0.71f, t) - 0.5f) * 2 * reach, 0);
    transform.SetLocalPosition(transform.LocalPosition() + _applied);
    _strength = std::max(0.0f, _strength - static_cast<float>(time.UnscaledDeltaTime()) / std::max(Decay, 0.05f));
}

}  // namespace Ombrel::Game
