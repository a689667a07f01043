/*
 * Throws bursts of sprite fragments and animates them by age. Throw borrows renderers from a pool
 * and files one record per shard; Update recomputes each live shard's pose from its record through
 * AgeRecords, which switches spent renderers off and so frees them for a later Throw.
 */
#include "game/board/shards.h"

#include <algorithm>
#include <cmath>

#include "engine/math/animation_math.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"

namespace Ombrel::Game {

using Engine::Vector3;

void Shards::SetCellSize(float cell) {
    _cell = std::max(cell, 0.0001f);
}

void Shards::Throw(Vector3 origin, Engine::Colour colour, int count, float speed, float lifeScale,
                   float sizeScale) {
    if (Sprites.empty() || count <= 0) return;
    // The pool keeps the SortingOrder of this first throw; a later change does not reach it.
    if (!_pool) _pool = std::make_unique<SpritePool>(Owner().CreateChild("Shards"), "Shard", SortingOrder);
    Engine::Random& random = GetWorld().GetRandom();
    ++_thrown;
    for (int i = 0; i < count; ++i) {
        // Evenly spread around the origin, each with a little jitter.
        const float a =
            Engine::Tau * static_cast<float>(i) / static_cast<float>(count) + random.Range(-0.25f, 0.25f);
        Engine::SpriteRenderer& renderer = _pool->Take(Sprites[static_cast<std::size_t>(i) % Sprites.size()]);
        renderer.SetColour(colour);
        renderer.GetTransform().SetLocalPosition(origin);
        renderer.GetTransform().SetLocalRotation(0);
        // Zero scale keeps the shard unseen until the first Update sizes it.
        renderer.GetTransform().SetLocalScale({0, 0});
        const float launch = speed * random.Range(0.6f, 1.4f);
        const float spin = random.Range(-540.0f, 540.0f);
        const float life = random.Range(0.35f, 0.7f) * lifeScale;
        const float size = Size * sizeScale * random.Range(0.8f, 1.2f);
        _shards.push_back(
            {&renderer, origin, Vector3(std::cos(a), std::sin(a), 0) * launch, spin, 0, life, size});
    }
}

void Shards::Update() {
    const float dt = static_cast<float>(GetWorld().GetTime().DeltaTime());
    AgeRecords(_shards, dt, [&](Shard& shard, float h) {
        // Out at full speed, slowing to rest at the end of its life while it falls.
        Engine::Transform& transform = shard.Renderer->GetTransform();
        // Speed falls linearly to zero, so a shard covers half of velocity times life: at 4 cells
        // per second over 0.5 s it nears 1 cell, not 2.
        transform.SetLocalPosition(shard.From + shard.Velocity * (shard.Life * (h - h * h / 2) * _cell) -
                                   Vector3(0, h * h * Gravity * _cell, 0));
        transform.SetLocalRotation(shard.Spin * shard.Age);
        const float scale = (1 - h / 2) * shard.Size * _cell;
        transform.SetLocalScale({scale, scale});
        // Replaces the alpha given to Throw: 0.75 at half life, near 0 at the end.
        shard.Renderer->SetColour(shard.Renderer->Colour().WithAlpha(1 - h * h));
    });
}

}  // namespace Ombrel::Game
