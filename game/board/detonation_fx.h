#pragma once
// The look of one detonation as timed sprite pulses on the board: a line burst's beam across its
// row or column, an explosion's or a collapse's flashes, a fusion's flash; each throws shards and
// kicks the camera. Lives on the board object beside the board view and its Shards.

#include <memory>
#include <vector>

#include "core/special_effects.h"
#include "engine/math/colour.h"
#include "engine/math/geometry.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/component.h"
#include "engine/runtime/ref.h"
#include "engine/runtime/shared.h"
#include "game/board/camera_shake.h"
#include "game/board/sprite_pool.h"
#include "game/board/stone_catalog.h"

namespace Ombrel::Game {

class BoardView;

class DetonationFx : public Engine::Component {
  public:
    Engine::Shared<Engine::Sprite> Flash;  // the round flash; flashes are skipped without it
    Engine::Shared<Engine::Sprite>
        Beam;                        // the line burst's beam, stretched along the line; skipped without it
    float Seconds = 0.6f;            // base life of a pulse
    Engine::Ref<CameraShake> Shake;  // kicked on every detonation when set
    int SortingOrder = 29;

    struct Pulse {
        Engine::SpriteRenderer* Renderer;
        Engine::Vector3 At;    // board-local
        Engine::Vector2 Size;  // world units
        float Angle;           // degrees
        float Delay;           // seconds still to wait
        float Age;
        float Life;  // seconds, at least 0.05
    };

    // Plays one detonation on the board in the given colour.
    void Play(const Core::Detonation& detonation, const BoardView& board, Engine::Colour colour);

    int Played() const { return _played; }
    const std::vector<Pulse>& Live() const { return _live; }

  protected:
    void Update() override;

  private:
    void AddPulse(const Engine::Shared<Engine::Sprite>& sprite, Engine::Vector3 at, Engine::Vector2 size,
                  float angle, Engine::Colour colour, float delay, float life);
    float RandomAngle();

    std::vector<Pulse> _live;
    std::unique_ptr<SpritePool> _pool;
    int _played = 0;
};

}  // namespace Ombrel::Game
