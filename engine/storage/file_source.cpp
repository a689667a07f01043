#include "engine/storage/file_source.h"

#include <SDL.h>

namespace Ombrel::Engine {

namespace {
// Larger than any asset; a folder opened as a file reports a size far beyond it.
constexpr Sint64 MostBytes = Sint64{1} << 30;
}  // namespace

void FileSource::Closer::operator()(SDL_RWops* rw) const {
    SDL_RWclose(rw);
}

std::optional<FileSource> FileSource::Open(const std::string& path) {
    std::unique_ptr<SDL_RWops, Closer> rw(SDL_RWFromFile(path.c_str(), "rb"));
    if (!rw) return std::nullopt;
    // The size is checked before any read: a folder opens as a file on Linux, and reading it fails or
    // (in SDL's own whole-file reader) crashes.
    const Sint64 size = SDL_RWsize(rw.get());
    if (size < 0 || size > MostBytes) {
        SDL_SetError("%s is not a file that can be read", path.c_str());
        return std::nullopt;
    }
    return FileSource(std::move(rw), size);
}

std::size_t FileSource::Read(std::span<std::uint8_t> into) {
    if (into.empty()) return 0;
    return SDL_RWread(_rw.get(), into.data(), 1, into.size());
}

std::int64_t FileSource::Seek(std::int64_t offset, From from) {
    const int whence = from == From::Start ? RW_SEEK_SET : from == From::Current ? RW_SEEK_CUR : RW_SEEK_END;
    return SDL_RWseek(_rw.get(), offset, whence);
}

}  // namespace Ombrel::Engine
