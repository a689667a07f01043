// The nine cells of a sliced drawing: a sprite stretched over an area while its borders keep their size.
#pragma once

#include <array>

#include "engine/math/geometry.h"
#include "engine/render/sprite.h"

namespace Ombrel::Engine {

// One cell: where it is drawn and the part of the texture stretched over it.
struct SliceCell {
    Rect Position;
    Rect Uv;
};

// The cells that have an area, row by row from the bottom, each row from the left.
struct NineSlice {
    std::array<SliceCell, 9> Cells{};
    int Count = 0;
};

// Cuts `area` along the sprite's borders, each border `unitsPerPixel` area units per texture pixel.
// Borders wider together than the area shrink in proportion, so a small drawing shows its corners
// whole instead of turned inside out.
NineSlice Slice(const Sprite& sprite, const Rect& area, float unitsPerPixel);

}  // namespace Ombrel::Engine
