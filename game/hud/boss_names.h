#pragma once
// The five stage bosses' names as the baked assets spell them ("still_<name>.png",
// "boss_<name>_<kind>.webm"), in stage order: read by the baker that makes the files and by the scenes
// that load them.

#include <array>
#include <string_view>

namespace Ombrel::Game {

inline constexpr std::array<std::string_view, 5> BossNames{"reader", "drainer", "corrupted", "warden",
                                                           "true_form"};

}  // namespace Ombrel::Game
