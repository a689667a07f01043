#pragma once
// A whole file's bytes in one read, through SDL's reader, which also finds the files packed inside an
// Android app.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Ombrel::Engine {

// The file's bytes, or nullopt when it cannot be opened or read (SDL_GetError says why).
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path);

}  // namespace Ombrel::Engine
