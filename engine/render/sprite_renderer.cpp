/*
 * Turns a sprite, its tint and its transform into quads for the batcher. LocalBounds fixes the
 * drawn area in local units; WorldBounds, which serves culling and overlap tests, and Emit both
 * start from it, so the area tested matches the area drawn. Emit reads the sprite without a check,
 * so HasContent must be true before it is called.
 */
#include "engine/render/sprite_renderer.h"

#include <algorithm>

#include "engine/render/nine_slice.h"

namespace Ombrel::Engine {

Vector2 SpriteRenderer::Size() const {
    if (_size) return *_size;
    return _sprite ? _sprite->Size() : Vector2{};
}

Engine::Bounds SpriteRenderer::LocalBounds() const {
    if (!_sprite) return {};
    if (_drawMode == SpriteDrawMode::Simple) return _sprite->LocalBounds();
    const Vector2 size = Size();
    // Puts the pivot at the local origin: pivot (0, 0) and size (4, 2) give centre (2, 1) and
    // extents (2, 1), an area from (0, 0) to (4, 2).
    return {Vector2::Scale(Vector2{0.5f, 0.5f} - _sprite->Pivot(), size), size / 2};
}

Rect SpriteRenderer::WorldBounds(const Affine2& world) const {
    return TransformedBounds(world, LocalBounds().ToRect());
}

Engine::Bounds SpriteRenderer::Bounds() const {
    const Rect world = WorldBounds(WorldMatrix());
    return {world.Centre(), world.Size() / 2};
}

DrawState SpriteRenderer::State() const {
    const MaterialPropertyBlock& block = PropertyBlock();
    return {SharedMaterial().get(), _sprite ? _sprite->Texture().get() : nullptr,
            block.Empty() ? nullptr : &block};
}

void SpriteRenderer::Emit(Batcher& batcher, const Affine2& world, const DrawState& state) const {
    const Engine::Sprite& sprite = *_sprite;
    const Rect local = LocalBounds().ToRect();
    const Rect uv = sprite.Uv();
    const std::uint32_t colour = _colour.Packed();
    auto corner = [&](Vertex& v, float x, float y, float u, float t) {
        v.Position = world.Apply({x, y});
        v.TexCoord = {u, t};
        v.Colour = colour;
    };
    // A borderless sprite in sliced mode is one quad too, stretched to Size() because `local` is
    // already that large.
    if (_drawMode == SpriteDrawMode::Simple || !sprite.HasBorder()) {
        Vertex* v = batcher.AddQuads(state, 1);
        corner(v[0], local.x, local.y, uv.x, uv.y);
        corner(v[1], local.x + local.width, local.y, uv.x + uv.width, uv.y);
        corner(v[2], local.x + local.width, local.y + local.height, uv.x + uv.width, uv.y + uv.height);
        corner(v[3], local.x, local.y + local.height, uv.x, uv.y + uv.height);
        return;
    }
    const NineSlice slice = Slice(sprite, local, 1 / sprite.PixelsPerUnit());
    Vertex* v = batcher.AddQuads(state, static_cast<std::size_t>(slice.Count));
    // Each cell takes four vertices, in the same corner order as the single quad: lower left,
    // lower right, upper right, upper left.
    for (int i = 0; i < slice.Count; ++i, v += 4) {
        const auto& [area, part] = slice.Cells[static_cast<std::size_t>(i)];
        corner(v[0], area.x, area.y, part.x, part.y);
        corner(v[1], area.x + area.width, area.y, part.x + part.width, part.y);
        corner(v[2], area.x + area.width, area.y + area.height, part.x + part.width, part.y + part.height);
        corner(v[3], area.x, area.y + area.height, part.x, part.y + part.height);
    }
}

}  // namespace Ombrel::Engine
