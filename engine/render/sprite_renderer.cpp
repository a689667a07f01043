#include "engine/render/sprite_renderer.h"

#include <algorithm>

namespace Ombrel::Engine {

namespace {

// Splits one axis of a sliced drawing at its borders. Borders wider together than the drawing
// shrink in proportion, so a small tile shows its corners whole instead of turned inside out.
struct Axis {
  float position[4];
  float coordinate[4];
};

Axis SliceAxis(float start, float length, float lowBorder, float highBorder, float u0, float u1, float uLow,
               float uHigh) {
  const float borders = lowBorder + highBorder;
  const float shrink = borders > length && borders > 0 ? length / borders : 1.0f;
  return {{start, start + lowBorder * shrink, start + length - highBorder * shrink, start + length},
          {u0, u0 + uLow, u1 - uHigh, u1}};
}

}  // namespace

Rect TransformedBounds(const Affine2& world, const Rect& local) {
  const Vector2 corners[4] = {world.Apply(local.Min()), world.Apply({local.x + local.width, local.y}),
                              world.Apply(local.Max()), world.Apply({local.x, local.y + local.height})};
  Vector2 low = corners[0], high = corners[0];
  for (const Vector2& c : corners) {
    low = {std::min(low.x, c.x), std::min(low.y, c.y)};
    high = {std::max(high.x, c.x), std::max(high.y, c.y)};
  }
  return Rect::MinMax(low, high);
}

Vector2 SpriteRenderer::Size() const {
  if (size_) return *size_;
  return sprite_ ? sprite_->Size() : Vector2{};
}

Engine::Bounds SpriteRenderer::LocalBounds() const {
  if (!sprite_) return {};
  if (drawMode_ == SpriteDrawMode::Simple) return sprite_->LocalBounds();
  const Vector2 size = Size();
  return {Vector2::Scale(Vector2{0.5f, 0.5f} - sprite_->Pivot(), size), size / 2};
}

Rect SpriteRenderer::WorldBounds(const Affine2& world) const { return TransformedBounds(world, LocalBounds().ToRect()); }

Engine::Bounds SpriteRenderer::Bounds() const {
  const Rect world = WorldBounds(WorldMatrix());
  return {world.Center(), world.Size() / 2};
}

DrawState SpriteRenderer::State() const {
  const MaterialPropertyBlock& block = PropertyBlock();
  return {SharedMaterial().get(), sprite_ ? sprite_->Texture().get() : nullptr, block.Empty() ? nullptr : &block};
}

void SpriteRenderer::Emit(Batcher& batcher, const Affine2& world) const {
  const Engine::Sprite& sprite = *sprite_;
  const Rect local = LocalBounds().ToRect();
  const Rect uv = sprite.Uv();
  const std::uint32_t colour = color_.Packed();
  auto corner = [&](Vertex& v, float x, float y, float u, float t) {
    v.Position = world.Apply({x, y});
    v.TexCoord = {u, t};
    v.Color = colour;
  };
  if (drawMode_ == SpriteDrawMode::Simple || !sprite.HasBorder()) {
    Vertex* v = batcher.AddQuads(State(), 1);
    corner(v[0], local.x, local.y, uv.x, uv.y);
    corner(v[1], local.x + local.width, local.y, uv.x + uv.width, uv.y);
    corner(v[2], local.x + local.width, local.y + local.height, uv.x + uv.width, uv.y + uv.height);
    corner(v[3], local.x, local.y + local.height, uv.x, uv.y + uv.height);
    return;
  }
  const SpriteBorder& border = sprite.Border();
  const float ppu = sprite.PixelsPerUnit();
  const float textureWidth = static_cast<float>(sprite.Texture()->Width());
  const float textureHeight = static_cast<float>(sprite.Texture()->Height());
  const Axis xs = SliceAxis(local.x, local.width, border.left / ppu, border.right / ppu, uv.x, uv.x + uv.width,
                            border.left / textureWidth, border.right / textureWidth);
  const Axis ys = SliceAxis(local.y, local.height, border.bottom / ppu, border.top / ppu, uv.y, uv.y + uv.height,
                            border.bottom / textureHeight, border.top / textureHeight);
  int cells = 0;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      if (xs.position[column + 1] > xs.position[column] && ys.position[row + 1] > ys.position[row]) ++cells;
    }
  }
  Vertex* v = batcher.AddQuads(State(), static_cast<std::size_t>(cells));
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const float x0 = xs.position[column], x1 = xs.position[column + 1];
      const float y0 = ys.position[row], y1 = ys.position[row + 1];
      if (!(x1 > x0 && y1 > y0)) continue;
      const float u0 = xs.coordinate[column], u1 = xs.coordinate[column + 1];
      const float t0 = ys.coordinate[row], t1 = ys.coordinate[row + 1];
      corner(v[0], x0, y0, u0, t0);
      corner(v[1], x1, y0, u1, t0);
      corner(v[2], x1, y1, u1, t1);
      corner(v[3], x0, y1, u0, t1);
      v += 4;
    }
  }
}

}  // namespace Ombrel::Engine
