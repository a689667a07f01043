#pragma once
// The small pieces both scene builders lay their canvases out with.

#include <memory>
#include <string>

#include "engine/math/colour.h"
#include "engine/render/sprite.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/shared.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_image.h"
#include "game/flow/audio_bed.h"
#include "game/screens/screen_builders.h"

namespace Ombrel::Engine {
class World;
}

namespace Ombrel::Game {

class SceneAssets;

namespace SceneParts {

// The canvases are laid out for a phone of 1080 × 2340 units: a narrower screen keeps the width and
// grows taller, a wider one (a tablet, a portrait column) keeps the height and grows wider, so every
// piece laid out for the phone fits whole.
inline constexpr Engine::Vector2 Reference{1080, 2340};
inline constexpr Engine::CanvasScaler Scaling{Reference, 0, Engine::ScreenMatchMode::Expand};
inline constexpr Engine::Colour Ink{0.93f, 0.89f, 0.80f, 1};
inline constexpr float PlateBorder = 24;
// The nine-slice border of the baked button and its pressed picture.
inline constexpr float ButtonBorder = 32;

inline Engine::RectLayout At(Engine::Vector2 anchor, Engine::Vector2 pivot, Engine::Vector2 position,
                             Engine::Vector2 size) {
    return {anchor, anchor, pivot, position, size};
}
inline Engine::RectLayout Centred(Engine::Vector2 size) {
    return At({.5f, .5f}, {.5f, .5f}, {0, 0}, size);
}
inline Engine::RectLayout Covering() {
    return {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}};
}

Engine::GameObject& Rect(Engine::GameObject& parent, const std::string& name,
                         const Engine::RectLayout& layout);
// A picture that only decorates: it never takes a touch meant for something under it.
Engine::UiImage& Decor(Engine::GameObject& object, Engine::Shared<Engine::Sprite> sprite,
                       Engine::Colour colour, bool sliced = false);
// A one-line label in the scene's ink.
Engine::Label& Words(Engine::GameObject& parent, const std::string& name, const Engine::RectLayout& layout,
                     float size, Engine::TextAlignment alignment = Engine::TextAlignment::Centre,
                     bool bold = false);
// The screens' baked look: plate, button and its pressed picture, the framed button's pieces, the
// paths' emblems and the glow.
ScreenBuilders::ScreenArt ScreenArtOf(SceneAssets& assets);
// The scene's music bed asking for its piece; the first bed made lives for the whole process.
AudioBed& BuildMusic(Engine::World& world, SceneAssets& assets, AudioBed::Piece piece);

}  // namespace SceneParts
}  // namespace Ombrel::Game
