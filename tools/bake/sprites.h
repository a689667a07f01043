#pragma once

#include <array>
#include <string_view>

#include "tools/bake/canvas.h"

namespace Ombrel::Bake {

// Side of every stone sprite, in pixels.
inline constexpr int StoneSize = 128;
inline constexpr int StoneTiers = 5;

// One stone type's look: its name in file names, its accent and its silhouette.
struct StoneLook {
    std::string_view Name;
    Colour Accent;
};

// In the rules' type order: Attack, Defense, Vitality, Arcane, Rune.
extern const std::array<StoneLook, 5> StoneLooks;

// Signed distance (pixels, negative inside) to the silhouette of a stone type on a StoneSize sprite, centred
// on the origin; `scale` shrinks it (the tier marks, the intro's small stones).
float StoneDistance(int type, Vec2 p, float scale = 1);

// The stone's face: its shape filled and shaded in its accent, marked by tier (0 plain, 1..4 specials).
Canvas StoneNormal(int type, int tier);
// The glow laid over the face: the same shape, soft and light.
Canvas StoneHighlight(int type, int tier);

// Effect sprites, white so that renderers tint them.
Canvas SoftDot();  // 64², a round fall-off
Canvas Ring();     // 128², a thin anti-aliased ring
Canvas Glow();     // 128², a wide soft halo
Canvas Plate();    // 96², a rounded panel with a light rim, drawn nine-sliced with 24-pixel borders
inline constexpr int PlateBorder = 24;

}  // namespace Ombrel::Bake
