// Draws a sprite in the world, whole (simple) or nine-sliced at a set size.
#pragma once

#include "engine/render/sprite.h"
#include "engine/render/world_renderer.h"
#include "engine/runtime/shared.h"

namespace Ombrel::Engine {

// How a sprite fills its renderer: at its own size, or sliced to a size.
enum class SpriteDrawMode {
    Simple,  // the sprite at its own size
    Sliced,  // stretched to Size() keeping its borders unstretched
};

// Draws a sprite in the world at its object's transform.
class SpriteRenderer : public WorldRenderer {
  public:
    // The sprite drawn, its tint and how it fills the renderer.
    const Engine::Shared<Engine::Sprite>& Sprite() const { return _sprite; }
    void SetSprite(Engine::Shared<Engine::Sprite> sprite) { _sprite = std::move(sprite); }
    Engine::Colour Colour() const { return _colour; }
    void SetColour(Engine::Colour colour) { _colour = colour; }
    SpriteDrawMode DrawMode() const { return _drawMode; }
    void SetDrawMode(SpriteDrawMode mode) { _drawMode = mode; }
    // The size drawn in sliced mode, in local units (the sprite's own size until set).
    Vector2 Size() const;
    void SetSize(Vector2 size) { _size = size; }

    // The local area drawn (zero without a sprite).
    Engine::Bounds LocalBounds() const;
    // The world area drawn, as centre and extents.
    Engine::Bounds Bounds() const;

    // The renderer's part in the world's drawing.
    bool HasContent() const override { return _sprite != nullptr; }
    Rect WorldBounds(const Affine2& world) const override;
    DrawState State() const override;
    void Emit(Batcher& batcher, const Affine2& world, const DrawState& state) const override;

  private:
    Engine::Shared<Engine::Sprite> _sprite;
    Engine::Colour _colour = Engine::Colour::White();
    SpriteDrawMode _drawMode = SpriteDrawMode::Simple;
    std::optional<Vector2> _size;
};

}  // namespace Ombrel::Engine
