/*
 * Makes sprites from a texture region and converts between texture pixels, world units and texture
 * coordinates. Whole works out a rect for the full texture and hands over to Create, which checks
 * its arguments before it builds anything. The other methods compute from the stored values on
 * each call.
 */
#include "engine/render/sprite.h"

#include <stdexcept>

namespace Ombrel::Engine {

Shared<Sprite> Sprite::Create(std::shared_ptr<Engine::Texture> texture, Engine::Rect rect, Vector2 pivot,
                              float pixelsPerUnit, SpriteBorder border, std::string name) {
    if (!texture) throw std::invalid_argument("sprite without a texture");
    if (rect.width <= 0 || rect.height <= 0 || rect.x < 0 || rect.y < 0 ||
        rect.x + rect.width > texture->Width() || rect.y + rect.height > texture->Height()) {
        throw std::invalid_argument("sprite rect outside its texture");
    }
    // The negated test refuses NaN as well as zero and negative numbers.
    if (!(pixelsPerUnit > 0)) throw std::invalid_argument("sprite pixels per unit must be positive");
    if (border.left < 0 || border.right < 0 || border.bottom < 0 || border.top < 0 ||
        border.left + border.right > rect.width || border.bottom + border.top > rect.height) {
        throw std::invalid_argument("sprite borders must fit inside its rect");
    }
    std::shared_ptr<Sprite> sprite(new Sprite());
    sprite->_texture = std::move(texture);
    sprite->_rect = rect;
    sprite->_pivot = pivot;
    sprite->_pixelsPerUnit = pixelsPerUnit;
    sprite->_border = border;
    sprite->_name = std::move(name);
    return sprite;
}

Shared<Sprite> Sprite::Whole(std::shared_ptr<Engine::Texture> texture, float pixelsPerUnit,
                             SpriteBorder border, std::string name) {
    // Checked here too, because the texture's size is read before Create is reached.
    if (!texture) throw std::invalid_argument("sprite without a texture");
    const Engine::Rect rect{0, 0, static_cast<float>(texture->Width()),
                            static_cast<float>(texture->Height())};
    return Create(std::move(texture), rect, {0.5f, 0.5f}, pixelsPerUnit, border, std::move(name));
}

Bounds Sprite::LocalBounds() const {
    const Vector2 size = Size();
    // The centre is the offset from the pivot to the middle of the rect. A 2 × 1 sprite with its
    // pivot at (0, 0) has centre (1, 0.5) and half-size (1, 0.5); a pivot of (0.5, 0.5) puts the
    // centre at zero.
    return {Vector2::Scale(Vector2{0.5f, 0.5f} - _pivot, size), size / 2};
}

Engine::Rect Sprite::Uv() const {
    const float w = static_cast<float>(_texture->Width());
    const float h = static_cast<float>(_texture->Height());
    // A rect starting at x = 32 and 64 wide in a 128-pixel texture gives 0.25 and a width of 0.5.
    return {_rect.x / w, _rect.y / h, _rect.width / w, _rect.height / h};
}

}  // namespace Ombrel::Engine
