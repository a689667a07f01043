// Draws a sprite in the world, whole (simple) or nine-sliced at a set size.
#pragma once

#include "engine/render/sprite.h"
#include "engine/render/world_renderer.h"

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
  const std::shared_ptr<const Engine::Sprite>& Sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<const Engine::Sprite> sprite) { sprite_ = std::move(sprite); }
  Engine::Color Color() const { return color_; }
  void SetColor(Engine::Color color) { color_ = color; }
  SpriteDrawMode DrawMode() const { return drawMode_; }
  void SetDrawMode(SpriteDrawMode mode) { drawMode_ = mode; }
  // The size drawn in sliced mode, in local units (the sprite's own size until set).
  Vector2 Size() const;
  void SetSize(Vector2 size) { size_ = size; }

  // The local area drawn (zero without a sprite).
  Engine::Bounds LocalBounds() const;
  // The world area drawn, as centre and extents.
  Engine::Bounds Bounds() const;

  // The renderer's part in the world's drawing.
  bool HasContent() const override { return sprite_ != nullptr; }
  Rect WorldBounds(const Affine2& world) const override;
  DrawState State() const override;
  void Emit(Batcher& batcher, const Affine2& world) const override;

 private:
  std::shared_ptr<const Engine::Sprite> sprite_;
  Engine::Color color_ = Engine::Color::White();
  SpriteDrawMode drawMode_ = SpriteDrawMode::Simple;
  std::optional<Vector2> size_;
};

// The world-space box around the local box under a map.
Rect TransformedBounds(const Affine2& world, const Rect& local);

}  // namespace Ombrel::Engine
