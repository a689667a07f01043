#include "game/board/sprite_pool.h"

namespace Ombrel::Game {

SpritePool::SpritePool(Engine::GameObject& parent, std::string name, int sortingOrder)
    : RendererPool(parent, std::move(name)), _order(sortingOrder) {}

Engine::SpriteRenderer& SpritePool::Take(Engine::Shared<Engine::Sprite> sprite) {
    Engine::SpriteRenderer& renderer = Take();
    renderer.SetSprite(std::move(sprite));
    return renderer;
}

Engine::SpriteRenderer& SpritePool::Make() {
    // A new child sits at the parent's origin with no rotation and unit scale.
    Engine::GameObject& object = Parent.CreateChild(Name);
    auto& renderer = object.AddComponent<Engine::SpriteRenderer>();
    renderer.SetSortingOrder(_order);
    return renderer;
}

}  // namespace Ombrel::Game
