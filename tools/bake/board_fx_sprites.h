#pragma once
// The board's effect sprites: ring clocks, the level chip, rot, frost and void marks, shards, the
// detonation flash and beam, and the weave's thread streak, mote and aura. White (or grey) so that
// renderers tint them, told apart by shape and brightness as well as by the tint they are given.

#include <functional>
#include <string>
#include <vector>

#include "tools/bake/canvas.h"

namespace Ombrel::Bake {

struct BoardFxSprite {
    std::string File;  // under sprites/
    int Width, Height;
    std::function<Canvas()> Paint;
};

// Every board effect sprite, in a fixed order.
std::vector<BoardFxSprite> BoardFxSprites();

}  // namespace Ombrel::Bake
