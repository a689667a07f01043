#pragma once
// Waiting in tests for a video's worker: update without moving the clock until a condition holds; and
// a decoded picture's pixels top row first, as images and read-back frames hold them.

#include <cstdint>
#include <vector>

#include "engine/video/video_decoder.h"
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

// The picture's rows (kept bottom first, as textures take them) top first.
inline std::vector<std::uint8_t> TopRowFirst(const VideoFrame& picture) {
    const std::size_t stride = static_cast<std::size_t>(picture.Width) * 4;
    std::vector<std::uint8_t> rows;
    rows.reserve(picture.Pixels.size());
    for (std::size_t y = static_cast<std::size_t>(picture.Height); y-- > 0;)
        rows.insert(rows.end(), picture.Pixels.begin() + static_cast<std::ptrdiff_t>(y * stride),
                    picture.Pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * stride));
    return rows;
}

}  // namespace Ombrel::Engine::Testing
