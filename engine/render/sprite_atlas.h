// Small pictures packed onto one texture page, so sprites that are drawn in turn share a texture and
// batch into one draw call.
#pragma once

#include "engine/gl/image.h"
#include "engine/math/geometry.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Ombrel::Engine {

// A picture to pack, by name.
struct AtlasEntry {
    std::string Name;
    Image Picture;
};

// Where a packed picture lies on its page: a sprite's rect, in pixels from the page's lower-left corner
// (the page's rows turned over as every texture keeps them).
struct AtlasPlace {
    std::string Name;
    Engine::Rect Area;
};

// A page of packed pictures. Each keeps its own pixels and is ringed by its edge pixels repeated
// `Padding` texels out, so bilinear sampling at its border reads what a clamped texture of its own
// would, never a neighbour.
class SpriteAtlas {
  public:
    // Texels of edge repeated around every picture.
    static constexpr int Padding = 2;
    // The widest page made, within what every GL ES 3 device samples.
    static constexpr int MaxWidth = 2048;

    // Packs the pictures onto shelves, tallest first and then by name, so the same pictures make the same
    // page on every run. Throws std::invalid_argument for an empty picture, one too wide for the page, or
    // two of one name.
    static SpriteAtlas Pack(std::vector<AtlasEntry> entries, int maxWidth = MaxWidth);

    // The page's pixels, rows top-down as in every Image.
    const Image& Page() const { return _page; }
    // Every picture's place, in packing order.
    std::span<const AtlasPlace> Places() const { return _places; }
    // The place of the picture of that name, if it was packed.
    std::optional<Engine::Rect> Find(std::string_view name) const;

  private:
    Image _page;
    std::vector<AtlasPlace> _places;
};

}  // namespace Ombrel::Engine
