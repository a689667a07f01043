#pragma once
// A pool of world-space sprite renderers on the board, for effects that come and go each frame.

#include <memory>
#include <string>

#include "engine/render/sprite_renderer.h"
#include "game/board/renderer_pool.h"

namespace Ombrel::Game {

class SpritePool : public RendererPool<Engine::SpriteRenderer> {
  public:
    SpritePool(Engine::GameObject& parent, std::string name, int sortingOrder);

    using RendererPool::Take;
    // A free renderer showing sprite (none draws nothing). Colour, placement and order stay as the
    // previous user left them: callers set what they need right after.
    Engine::SpriteRenderer& Take(std::shared_ptr<const Engine::Sprite> sprite);

  protected:
    Engine::SpriteRenderer& Make() override;
    // A renderer is free when it is switched off; its object's active flag is not consulted, so an
    // effect that only hides its object keeps the renderer.
    bool Free(const Engine::SpriteRenderer& item) const override { return !item.Enabled(); }
    void Wake(Engine::SpriteRenderer& item) override { item.SetEnabled(true); }

  private:
    const int _order;
};

}  // namespace Ombrel::Game
