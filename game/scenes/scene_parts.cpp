/*
 * Makes the objects and components a canvas is laid out from, and gathers the sprites and music
 * they show. Words builds on Rect, which makes the laid-out child, while Decor dresses an object
 * that already exists, so a picture takes a Rect first and a Decor on it. Pictures and music come
 * from SceneAssets, which gives none for an asset it cannot load, and that null is stored as it
 * is.
 */
#include "game/scenes/scene_parts.h"

#include "engine/runtime/world.h"
#include "engine/ui/rect_transform.h"
#include "game/board/stone_palette.h"
#include "game/scenes/scene_assets.h"

namespace Ombrel::Game::SceneParts {

Engine::GameObject& Rect(Engine::GameObject& parent, const std::string& name,
                         const Engine::RectLayout& layout) {
    Engine::GameObject& object = parent.CreateChild(name);
    Engine::RectTransformOf(object).SetLayout(layout);
    return object;
}

Engine::UiImage& Decor(Engine::GameObject& object, Engine::Shared<Engine::Sprite> sprite,
                       Engine::Colour colour, bool sliced) {
    auto& image = object.AddComponent<Engine::UiImage>();
    image.Sprite = std::move(sprite);
    // Sliced stretches the middle and keeps the sprite's borders in shape, so it needs a sprite
    // made with a border, such as the plate.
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

ScreenBuilders::ScreenArt ScreenArtOf(SceneAssets& assets) {
    ScreenBuilders::ScreenArt art;
    art.Plate = assets.Sprite("plate", 100, {PlateBorder, PlateBorder, PlateBorder, PlateBorder});
    art.Button = assets.Sprite("button", 100, {ButtonBorder, ButtonBorder, ButtonBorder, ButtonBorder});
    art.ButtonPressed =
        assets.Sprite("button_pressed", 100, {ButtonBorder, ButtonBorder, ButtonBorder, ButtonBorder});
    // The braces fill Frame by position, so the order here has to follow its members.
    art.Frame = {assets.Sprite("frame_cap_left"), assets.Sprite("frame_strip"), assets.Sprite("frame_mid"),
                 assets.Sprite("frame_cap_right")};
    // Emblem i is named after palette entry i, so the two stay in step when the palette is
    // reordered; the palette needs at least as many entries as there are emblems.
    for (std::size_t i = 0; i < art.Emblems.size(); ++i)
        art.Emblems[i] = assets.Sprite("emblem_" + std::string(StonePalette[i].Name));
    art.Glow = assets.Sprite("glow");
    return art;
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
