#pragma once
// Waiting in tests for a video's worker: update without moving the clock until a condition holds.

#include <cstdint>

#include "tests/support/eventually.h"

namespace Ombrel::Engine::Testing {

template <class Player, class Done>
bool Settle(Player& player, Done&& done) {
    return Ombrel::Testing::Eventually([&] {
        if (done()) return true;
        player.Update(0);
        return false;
    });
}

template <class Player>
bool ShowFrame(Player& player, std::int64_t frame) {
    return Settle(player, [&] { return player.Frame() == frame; });
}

}  // namespace Ombrel::Engine::Testing
