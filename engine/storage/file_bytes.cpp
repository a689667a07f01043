#include "engine/storage/file_bytes.h"

#include <SDL.h>

#include <memory>

namespace Ombrel::Engine {

namespace {
// Larger than any asset; a folder opened as a file reports a size far beyond it.
constexpr Sint64 MostBytes = Sint64{1} << 30;
}  // namespace

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path) {
    const std::unique_ptr<SDL_RWops, decltype(&SDL_RWclose)> rw(SDL_RWFromFile(path.c_str(), "rb"),
                                                                &SDL_RWclose);
    if (!rw) return std::nullopt;
    // The size is checked before reading: SDL's own whole-file reader crashes on a folder.
    const Sint64 size = SDL_RWsize(rw.get());
    if (size < 0 || size > MostBytes) {
        SDL_SetError("%s is not a file that can be read", path.c_str());
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!bytes.empty() && SDL_RWread(rw.get(), bytes.data(), 1, bytes.size()) != bytes.size())
        return std::nullopt;
    return bytes;
}

}  // namespace Ombrel::Engine
