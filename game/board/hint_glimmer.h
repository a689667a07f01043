#pragma once
// The idle hint on one cell: small motes drawn in toward the stone and a pulsing aura under it,
// fading in when shown and out when cleared. Lives on the board object beside the board view.

#include <memory>
#include <vector>

#include "core/coord.h"
#include "engine/math/colour.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/component.h"
#include "engine/runtime/shared.h"
#include "game/board/sprite_pool.h"
#include "game/board/stone_catalog.h"

namespace Ombrel::Game {

class BoardView;

class HintGlimmer : public Engine::Component {
  public:
    Engine::Shared<Engine::Sprite> MoteSprite;  // no motes without it
    Engine::Shared<Engine::Sprite> AuraSprite;  // no aura without it
    float FadeIn = 0.4f;                        // seconds
    float FadeOut = 0.5f;
    float Rate = 24;       // motes per second at full presence
    float Radius = 1.35f;  // cells
    float Travel = 0.62f;  // seconds
    float Size = 0.21f;    // cells
    float AuraSize = 1.45f;
    float AuraAlpha = 0.34f;
    float AuraPulse = 0.12f;

    // Kept after Clear so the hint fades out where it was.
    Core::Coord Cell;
    bool IsShowing = false;
    int TimesShown = 0;
    float Presence() const { return _presence; }

    void Show(Core::Coord cell);
    void Clear() { IsShowing = false; }

    int MotesInFlight() const { return static_cast<int>(_motes.size()); }
    const Engine::SpriteRenderer* Aura() const { return _aura; }

  protected:
    void Awake() override;
    void Update() override;

  private:
    struct Mote {
        Engine::SpriteRenderer* Renderer;
        Engine::Vector3 From, To;
        float Age, Life;
    };
    Engine::Vector3 CentreOf(Core::Coord cell) const;
    void Spawn();
    void Advance(float dt);
    void ShowAura();

    BoardView* _board = nullptr;
    Engine::GameObject* _moteRoot = nullptr;
    Engine::SpriteRenderer* _aura = nullptr;
    std::unique_ptr<SpritePool> _pool;
    std::vector<Mote> _motes;
    Engine::Colour _colour = Engine::Colour::White();
    float _presence = 0;
    float _emission = 0;
};

}  // namespace Ombrel::Game
