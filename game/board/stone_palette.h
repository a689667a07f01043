#pragma once
// The stone types' names and accent colours, the one table that both the baker (which paints the
// sprites in these colours and names their files after the types) and the game (whose catalogue tints
// effects, motes and callouts with them) read, so the two never disagree.

#include <array>
#include <string_view>

namespace Ombrel::Game {

struct StoneTone {
    std::string_view Name;  // in asset file names: "stone_<name>_<tier>"
    float R = 1, G = 1, B = 1;
};

// In the rules' type order: Attack, Defense, Vitality, Arcane, Rune.
inline constexpr std::array<StoneTone, 5> StonePalette{{
    {"attack", 0.91f, 0.27f, 0.22f},
    {"defense", 0.26f, 0.55f, 0.96f},
    {"vitality", 0.32f, 0.80f, 0.40f},
    {"arcane", 0.70f, 0.42f, 0.96f},
    {"rune", 0.96f, 0.76f, 0.26f},
}};

}  // namespace Ombrel::Game
