#pragma once
// Waiting in tests for a video's worker: update without moving the clock until a condition holds.

#include <chrono>
#include <cstdint>
#include <thread>

namespace Ombrel::Engine::Testing {

template <class Player, class Done>
bool Settle(Player& player, Done&& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        player.Update(0);
    }
    return true;
}

template <class Player>
bool ShowFrame(Player& player, std::int64_t frame) {
    return Settle(player, [&] { return player.Frame() == frame; });
}

}  // namespace Ombrel::Engine::Testing
