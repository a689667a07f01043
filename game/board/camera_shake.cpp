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
    // A position someone else set (a refit) is the new base; taking last frame's offset off it
    // would leave the camera off its place for good.
    if (!(transform.LocalPosition() == _written)) _base = transform.LocalPosition();
    if (_strength <= 0.001f) {
        _strength = 0;
        transform.SetLocalPosition(_base);
        _written = _base;
        return;
    }
    const Engine::Time& time = GetWorld().GetTime();
    const float t = static_cast<float>(time.UnscaledTimeSinceStart()) * Frequency + _seed;
    const float reach = Amplitude * _strength;
    const Engine::Vector3 offset((Engine::PerlinNoise(t, 0.37f) - 0.5f) * 2 * reach,
                                 (Engine::PerlinNoise(0.71f, t) - 0.5f) * 2 * reach, 0);
    _written = _base + offset;
    transform.SetLocalPosition(_written);
    _strength =
        std::max(0.0f, _strength - static_cast<float>(time.UnscaledDeltaTime()) / std::max(Decay, 0.05f));
}

}  // namespace Ombrel::Game
