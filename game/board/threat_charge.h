#pragma once
// Sparks streaming into each ring clock, landing just behind its leading edge and coming faster as
// the clock runs out, and sparks drawn inward into each torn cell. Holds nothing of the rules: the
// threat marks feed one stream per cell each frame and forget it when the cell's mark goes away.

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/colour.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/component.h"
#include "engine/runtime/shared.h"
#include "game/board/sprite_pool.h"
#include "game/board/stone_catalog.h"

namespace Ombrel::Game {

class ThreatCharge : public Engine::Component {
  public:
    Engine::Shared<Engine::Sprite> Sprite;  // no sparks at all without it
    float RateAtStart = 2;                  // sparks per second into a clock that has just started
    float RateAtEnd = 9;                    // ... into a full clock
    float Flight = 0.45f;                   // seconds
    float FromRadius = 0.16f;               // cells from the stone centre
    float Size = 0.11f;                     // per unit of cell size
    float Bow = 0.08f;                      // cells
    int SortingOrder = 24;
    int MaxLive = 48;
    float PullRate = 7;        // sparks per second into a void
    float PullFlight = 0.7f;   // seconds
    float PullRadius = 0.62f;  // cells

    // Positions are local to this component's object.
    struct Spark {
        Engine::SpriteRenderer* Renderer;
        Engine::Vector3 From, To, Side;
        float Age, Life, Size;
        bool Pulled;
    };

    // One ring clock's stream for this frame; progress runs 0..1 clockwise from the ring's top.
    void Charge(int key, Engine::Vector3 stone, float ringRadius, float cell, float progress,
                Engine::Colour colour);
    // One torn cell's inward stream for this frame.
    void Pull(int key, Engine::Vector3 centre, float cell, Engine::Colour colour);
    void Forget(int key) { _owed.erase(key); }

    int Live() const { return static_cast<int>(_sparks.size()); }
    int Born() const { return _born; }
    const std::vector<Spark>& Sparks() const { return _sparks; }

  protected:
    void Update() override;

  private:
    // Adds rate × this frame's delta to the key's owed fraction and returns how many whole sparks
    // may be made now; units owed while the board is full of sparks are dropped, not queued.
    int Owe(int key, float rate);
    void Emit(const Spark& spark, Engine::Colour colour);
    float Delta() const;

    std::vector<Spark> _sparks;
    std::unordered_map<int, float> _owed;
    std::unique_ptr<SpritePool> _pool;
    float _cell = 1;
    int _born = 0;
};

}  // namespace Ombrel::Game
