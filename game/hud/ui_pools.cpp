/*
 * Builds the pools' items and hands out images already placed and clear. Items are made as Pooled
 * types, so switching one off also switches off its object.
 */
#include "game/hud/ui_pools.h"

#include "engine/ui/rect_transform.h"

namespace Ombrel::Game {

Engine::UiImage& ImagePool::Make() {
    Engine::GameObject& object = Parent.CreateChild(Name);
    Engine::RectTransformOf(object).SetAnchors({.5f, .5f}, {.5f, .5f});
    auto& image = object.AddComponent<Pooled<Engine::UiImage>>();
    image.Sprite = _sprite;
    image.RaycastTarget = false;
    return image;
}

Engine::UiImage& ImagePool::TakeHidden(Engine::Vector2 at, Engine::Colour tint) {
    Engine::UiImage& image = Take();
    image.GetRectTransform().SetAnchoredPosition(at);
    // Hidden by alpha alone: an image switched off would count as free and could be taken again.
    image.Colour = tint.WithAlpha(0);
    return image;
}

MoteTrail& TrailPool::Make() {
    Engine::GameObject& object = Parent.CreateChild(Name);
    Engine::RectTransformOf(object).Stretch();
    auto& trail = object.AddComponent<Pooled<MoteTrail>>();
    trail.Sprite = _sprite;
    trail.RaycastTarget = false;
    return trail;
}

}  // namespace Ombrel::Game
