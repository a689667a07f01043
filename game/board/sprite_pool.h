#pragma once
// A pool of world-space sprite renderers on the board, for effects that come and go each frame.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/sprite_renderer.h"
#include "engine/runtime/shared.h"
#include "game/board/renderer_pool.h"

namespace Ombrel::Game {

class SpritePool : public RendererPool<Engine::SpriteRenderer> {
  public:
    SpritePool(Engine::GameObject& parent, std::string name, int sortingOrder);

    using RendererPool::Take;
    // A free renderer showing sprite (none draws nothing). Colour, placement and order stay as the
    // previous user left them: callers set what they need right after.
    Engine::SpriteRenderer& Take(Engine::Shared<Engine::Sprite> sprite);

  protected:
    Engine::SpriteRenderer& Make() override;
    // A renderer is free when it is switched off; its object's active flag is not consulted, so an
    // effect that only hides its object keeps the renderer.
    bool Free(const Engine::SpriteRenderer& item) const override { return !item.Enabled(); }
    void Wake(Engine::SpriteRenderer& item) override { item.SetEnabled(true); }

  private:
    const int _order;
};

// Ages every effect record (with a Renderer from a sprite pool, an Age and a Life) by dt, from the
// last to the first: a record whose age reaches its life has its renderer switched off, back to its
// pool, and is removed; every other one is handed to draw with its age as a share of its life.
// The spent records go in one pass at the end, which keeps the others in order and moves each at
// most once, however many ended this frame.
template <class Record, class Draw>
void AgeRecords(std::vector<Record>& records, float dt, Draw&& draw) {
    auto spent = [](const Record& record) { return record.Age >= record.Life; };
    bool anySpent = false;
    for (std::size_t i = records.size(); i-- > 0;) {
        Record& record = records[i];
        record.Age += dt;
        if (spent(record)) {
            record.Renderer->SetEnabled(false);
            anySpent = true;
            continue;
        }
        draw(record, record.Age / record.Life);
    }
    if (anySpent) std::erase_if(records, spent);
}

}  // namespace Ombrel::Game
