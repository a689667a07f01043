#pragma once
// Small spinning fragments that fly out from a point, slow to rest, fall and fade: thrown by
// dissolving stones, released threat marks and detonations. Lives on the board object and places
// everything in the board's local space.

#include <memory>
#include <vector>

#include "engine/math/colour.h"
#include "engine/math/geometry.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/component.h"
#include "engine/runtime/shared.h"
#include "game/board/sprite_pool.h"
#include "game/board/stone_catalog.h"

namespace Ombrel::Game {

class Shards : public Engine::Component {
  public:
    std::vector<Engine::Shared<Engine::Sprite>> Sprites;  // nothing is thrown while empty
    float Size = 0.22f;                                   // shard scale per unit of cell size
    float Gravity = 1.6f;                                 // cells fallen over a shard's life
    int SortingOrder = 27;

    struct Shard {
        Engine::SpriteRenderer* Renderer;
        Engine::Vector3 From;
        Engine::Vector3 Velocity;  // cells per second
        float Spin;                // degrees per second
        float Age;
        float Life;
        float Size;  // scale per unit of cell size
    };

    // Throws count shards from origin (board-local), evenly spread with jitter, at speed cells per
    // second; their life and size are scaled by the two factors.
    void Throw(Engine::Vector3 origin, Engine::Colour colour, int count, float speed, float lifeScale,
               float sizeScale);
    // The board view's cell size in world units; the board view sets it whenever it builds.
    void SetCellSize(float cell);

    int Live() const { return static_cast<int>(_shards.size()); }
    // Throws that threw at least one shard.
    int Thrown() const { return _thrown; }
    const std::vector<Shard>& InFlight() const { return _shards; }

  protected:
    void Update() override;

  private:
    std::vector<Shard> _shards;
    std::unique_ptr<SpritePool> _pool;
    float _cell = 1;
    int _thrown = 0;
};

}  // namespace Ombrel::Game
