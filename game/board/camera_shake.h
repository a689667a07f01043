#pragma once
// Jitters the camera it sits on after impacts. Runs on unscaled time so a shake still dies out
// while play is paused or slowed. The jitter is an offset on top of wherever the camera was put:
// whoever places the camera (the board camera's fit) owns the base position, and a move made
// during a shake becomes the new base.

#include "engine/math/geometry.h"
#include "engine/runtime/component.h"

namespace Ombrel::Game {

class CameraShake : public Engine::Component {
  public:
    float Amplitude = 0.22f;  // world units at full strength
    float Decay = 0.38f;      // seconds for a full-strength shake to die (at least 0.05)
    float Frequency = 34;     // noise speed

    // Raises the shake to strength (clamped to [0, 1]) unless it is already stronger, and picks a
    // fresh stretch of noise.
    void Kick(float strength);
    float Strength() const { return _strength; }

  protected:
    void LateUpdate() override;

  private:
    float _strength = 0;
    Engine::Vector3 _base;     // where the camera stands without the jitter
    Engine::Vector3 _written;  // what this component last set, to tell when someone else moved it
    float _seed = 0;
};

}  // namespace Ombrel::Game
