/*
 * Sizes a buffer from the opened file and fills it with one read; a short read gives nullopt, an
 * empty file an empty vector.
 */
#include "engine/storage/file_bytes.h"

#include "engine/storage/file_source.h"

namespace Ombrel::Engine {

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path) {
    std::optional<FileSource> file = FileSource::Open(path);
    if (!file) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file->Size()));
    if (file->Read(bytes) != bytes.size()) return std::nullopt;
    return bytes;
}

}  // namespace Ombrel::Engine
