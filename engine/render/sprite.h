// A sprite: a region of a texture with a pivot, a scale (pixels per unit) and nine-slice borders.
#pragma once

#include "engine/math/geometry.h"
#include "engine/render/texture.h"
#include "engine/runtime/shared.h"

#include <memory>
#include <string>

namespace Ombrel::Engine {

// Widths of the borders a sliced sprite keeps unstretched, in texture pixels.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    friend constexpr bool operator==(const SpriteBorder&, const SpriteBorder&) = default;
};

// The area a drawing covers in its own space: centre and half-size.
struct Bounds {
    Vector2 centre;
    Vector2 extents;
    constexpr Vector2 Size() const { return extents * 2; }
    constexpr Rect ToRect() const { return Rect::MinMax(centre - extents, centre + extents); }
};

// A region of a texture drawn as a quad: its pivot, scale in pixels per unit and slicing borders.
class Sprite {
  public:
    // rect is in texture pixels from the lower-left corner; pivot is normalised within rect
    // ((0.5, 0.5) = centre). Throws std::invalid_argument for no texture, a rect outside the
    // texture or of no size, a pixels-per-unit of 0 or less, or borders that overlap.
    static Shared<Sprite> Create(std::shared_ptr<Engine::Texture> texture, Engine::Rect rect, Vector2 pivot,
                                 float pixelsPerUnit = 100, SpriteBorder border = {}, std::string name = "");
    // The whole texture, pivot at the centre.
    static Shared<Sprite> Whole(std::shared_ptr<Engine::Texture> texture, float pixelsPerUnit = 100,
                                SpriteBorder border = {}, std::string name = "");

    // What the sprite is made of.
    const std::shared_ptr<Engine::Texture>& Texture() const { return _texture; }
    const Engine::Rect& Rect() const { return _rect; }
    Vector2 Pivot() const { return _pivot; }
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    const SpriteBorder& Border() const { return _border; }
    bool HasBorder() const { return _border != SpriteBorder{}; }
    const std::string& Name() const { return _name; }

    // Size in world units (rect / pixels per unit).
    Vector2 Size() const { return _rect.Size() / _pixelsPerUnit; }
    // The area the sprite covers around its pivot, in world units.
    Bounds LocalBounds() const;
    // The outer texture coordinates: (u0, v0) lower-left, (u1, v1) upper-right, as a Rect.
    Engine::Rect Uv() const;

  private:
    Sprite() = default;
    std::shared_ptr<Engine::Texture> _texture;
    Engine::Rect _rect;
    Vector2 _pivot;
    float _pixelsPerUnit = 100;
    SpriteBorder _border;
    std::string _name;
};

}  // namespace Ombrel::Engine
