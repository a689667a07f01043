#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/bake/canvas.h"

namespace Ombrel::Bake {

// One HUD sprite: its file under sprites/, its size, the nine-slice border its loader gives it (in
// pixels on every side; 0 for a picture drawn whole) and its painter. Shapes and brightness carry
// each meaning, so nothing is told apart by hue alone.
struct HudSprite {
    std::string File;
    int Width = 0, Height = 0;
    int Border = 0;
    std::function<Canvas()> Paint;
};

// The board HUD's pictures: bar frames and fills, the base panel, the vessel plates (one silhouette
// per pool, in three states) and fill, the attack orb's faces, sparks and flash, the boss cast's runes
// (normal and lit) and the drain rune, the strike's glow, orb, streak and flash, button pieces, the
// large framed button's pieces and the skill paths' emblems.
const std::vector<HudSprite>& HudSprites();

}  // namespace Ombrel::Bake
