#include "game/scenes/scene_parts.h"

#include "engine/runtime/world.h"
#include "engine/ui/rect_transform.h"
#include "game/scenes/scene_assets.h"

namespace Ombrel::Game::SceneParts {

Engine::GameObject& Rect(Engine::GameObject& parent, const std::string& name,
                         const Engine::RectLayout& layout) {
    Engine::GameObject& object = parent.CreateChild(name);
    Engine::RectTransformOf(object).SetLayout(layout);
    return object;
}

Engine::UiImage& Decor(Engine::GameObject& object, Sprite_t sprite, Engine::Colour colour, bool sliced) {
    auto& image = object.AddComponent<Engine::UiImage>();
    image.Sprite = std::move(sprite);
    image.Type = sliced ? Engine::ImageType::Sliced : Engine::ImageType::Simple;
    image.Colour = colour;
    image.RaycastTarget = false;
    return image;
}

Engine::Label& Words(Engine::GameObject& parent, const std::string& name, const Engine::RectLayout& layout,
                     float size, Engine::TextAlignment alignment, bool bold) {
    auto& label = Rect(parent, name, layout).AddComponent<Engine::Label>();
    label.FontSize = size;
    label.Alignment = alignment;
    label.Vertical = Engine::TextVerticalAlignment::Middle;
    label.Style = bold ? Engine::FontStyle::Bold : Engine::FontStyle::Regular;
    label.Wrap = false;
    label.Colour = Ink;
    return label;
}

AudioBed& BuildMusic(Engine::World& world, SceneAssets& assets, AudioBed::Piece piece) {
    auto& bed = world.CreateObject("Music").AddComponent<AudioBed>();
    bed.Wanted = piece;
    bed.TitleMusic = assets.Music("title");
    bed.BoardMusic = assets.Music("board");
    bed.Ambient = assets.Music("ambient");
    return bed;
}

}  // namespace Ombrel::Game::SceneParts
