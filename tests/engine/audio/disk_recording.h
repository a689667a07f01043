#pragma once
// What the disk audio driver (SDL_AUDIODRIVER=disk) wrote: the device's mix, as a file, in real time.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "tests/support/eventually.h"

namespace Ombrel::Engine {

// Waits until the disk driver, which mixes in real time, has written `seconds` more of the mix.
inline void Record(const std::filesystem::path& recording, double seconds) {
    const auto size = [&] {
        std::error_code missing;
        const auto bytes = std::filesystem::file_size(recording, missing);
        return missing ? 0 : bytes;
    };
    const auto want = size() + static_cast<std::uintmax_t>(seconds * 48000) * 4;
    ASSERT_TRUE(Ombrel::Testing::Eventually([&] { return size() >= want; })) << seconds << " s more";
}

// Left-channel samples of a disk-driver recording.
inline std::vector<std::int16_t> Recording(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::vector<std::int16_t> left;
    for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
        const auto l = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) | (bytes[i + 1] << 8));
        const auto r =
            static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i + 2]) | (bytes[i + 3] << 8));
        EXPECT_EQ(l, r);
        left.push_back(l);
    }
    return left;
}

}  // namespace Ombrel::Engine
