#pragma once
// Pools of short-lived UI pictures over the HUD: plain images (motes, sparks, strike parts) and
// mote trails. Items are switched off when done and come back from here; none is ever destroyed.

#include <memory>
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/runtime/shared.h"
#include "engine/ui/ui_image.h"
#include "game/board/renderer_pool.h"
#include "game/hud/mote_trail.h"

namespace Ombrel::Game {

// A pooled picture switches its object off when its user switches it off, so the UI's walk of the
// HUD passes over free items without looking into them; the pool switches the object on again.
template <class G>
class Pooled final : public G {
  protected:
    void OnDisable() override {
        G::OnDisable();
        if (!this->Enabled()) this->Owner().SetActive(false);
    }
};

// Makes a pooled picture live again.
template <class G>
void WakePooled(G& item) {
    item.Owner().SetActive(true);
    item.SetEnabled(true);
}

class ImagePool : public RendererPool<Engine::UiImage> {
  public:
    ImagePool(Engine::GameObject& parent, std::string name, Engine::Shared<Engine::Sprite> sprite)
        : RendererPool(parent, std::move(name)), _sprite(std::move(sprite)) {}

    // An image placed at `at` in `tint` made clear: it stays taken while its user waits to show it,
    // and never shows a frame where its last user left it.
    Engine::UiImage& TakeHidden(Engine::Vector2 at, Engine::Colour tint);

  protected:
    // Anchored at the parent's centre, so a position is measured from there; never catches a touch.
    Engine::UiImage& Make() override;
    bool Free(const Engine::UiImage& item) const override { return !item.Enabled(); }
    void Wake(Engine::UiImage& item) override { WakePooled(item); }

  private:
    const Engine::Shared<Engine::Sprite> _sprite;
};

// A short-lived picture's record appended to `live`, its image taken from `pool` (made on first
// need under `parent`) placed at `from` and clear in `tint`. The record keeps Image, From and Life.
template <class Record>
Record& SpawnPooled(std::vector<Record>& live, std::unique_ptr<ImagePool>& pool, Engine::GameObject& parent,
                    const char* name, const Engine::Shared<Engine::Sprite>& sprite, Engine::Vector2 from,
                    Engine::Colour tint, float life) {
    if (!pool) pool = std::make_unique<ImagePool>(parent, name, sprite);
    Record record;
    record.Image = &pool->TakeHidden(from, tint);
    record.From = from;
    record.Life = life;
    live.push_back(record);
    return live.back();
}

class TrailPool : public RendererPool<MoteTrail> {
  public:
    TrailPool(Engine::GameObject& parent, std::string name, Engine::Shared<Engine::Sprite> sprite)
        : RendererPool(parent, std::move(name)), _sprite(std::move(sprite)) {}

  protected:
    // Stretched over the parent, so trail points share the parent's space.
    MoteTrail& Make() override;
    bool Free(const MoteTrail& item) const override { return !item.Enabled(); }
    void Wake(MoteTrail& item) override { WakePooled(item); }

  private:
    const Engine::Shared<Engine::Sprite> _sprite;
};

}  // namespace Ombrel::Game
