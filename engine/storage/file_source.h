#pragma once
// A file open for reading through SDL's reader, the only one that also reaches the files packed inside an
// Android app. Every engine reader of baked assets opens its file here.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

struct SDL_RWops;

namespace Ombrel::Engine {

// An open file with a known size; closes itself.
class FileSource {
  public:
    // Where a seek counts from.
    enum class From { Start, Current, End };

    // Opens `path`; nullopt when it cannot be opened or is no file that can be read (a folder in its
    // place): SDL_GetError says why.
    static std::optional<FileSource> Open(const std::string& path);

    // The file's size in bytes, known when it was opened.
    std::int64_t Size() const { return _size; }
    // Reads up to `into.size()` bytes at the position; fewer at the end, 0 there or on a failure.
    std::size_t Read(std::span<std::uint8_t> into);
    // Moves the position; the new one, or a negative number on a failure.
    std::int64_t Seek(std::int64_t offset, From from);

  private:
    struct Closer {
        void operator()(SDL_RWops* rw) const;
    };
    FileSource(std::unique_ptr<SDL_RWops, Closer> rw, std::int64_t size) : _rw(std::move(rw)), _size(size) {}

    std::unique_ptr<SDL_RWops, Closer> _rw;
    std::int64_t _size = 0;
};

}  // namespace Ombrel::Engine
