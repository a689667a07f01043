/*
 * Eases the object's scale towards a target that the pointer events set and Update follows frame
 * by frame.
 */
#include "game/screens/button_press.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/runtime/world.h"

namespace Ombrel::Game {

namespace {
// Equal but for rounding: within a relative 1e-6, and never closer than a few of the smallest floats.
bool Approximately(float a, float b) {
    // The floor matters when both values are zero: the relative part is then zero too, and the
    // strict comparison below would fail.
    const float tolerance =
        std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8 * std::numeric_limits<float>::denorm_min());
    return std::fabs(a - b) < tolerance;
}
}  // namespace

void ButtonPress::OnPointerDown(const Engine::PointerEventData&) {
    _target = Pressed;
}
void ButtonPress::OnPointerUp(const Engine::PointerEventData&) {
    _target = 1;
}
void ButtonPress::OnPointerExit(const Engine::PointerEventData&) {
    _target = 1;
}

void ButtonPress::Update() {
    Engine::Transform& transform = GetTransform();
    const float scale = transform.LocalScale().x;
    if (Approximately(scale, _target)) return;
    const float dt = static_cast<float>(GetWorld().GetTime().UnscaledDeltaTime());
    const float step = 0.1f * dt / std::max(Seconds, 0.01f);
    // Clamped to the target, so a long frame cannot overshoot. With the defaults, 1 to 0.96 takes
    // 0.04 / 0.1 * 0.06 = 0.024 s.
    const float next = scale < _target ? std::min(scale + step, _target) : std::max(scale - step, _target);
    transform.SetLocalScale({next, next});
}

}  // namespace Ombrel::Game
