#pragma once
// Whole-file reads that can neither hang nor run away: a pipe, a device or a folder at the path is
// refused before a byte is read, and a file larger than the cap is refused instead of being taken
// into memory. Uses the standard library and POSIX only, like the file replacer, so command-line
// tools share it.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/storage/storage_error.h"

namespace Ombrel::Engine::FileRead {

// The most a file may hold to be read: far above any save or echo the game writes (a career or a
// ledger is a few kilobytes, an hour's echo well under a megabyte).
constexpr std::size_t MostBytes = std::size_t{16} << 20;

// The file's bytes; nullopt when nothing is at the path. A link is followed; one that leads nowhere,
// a loop of links, anything that is not a regular file, a file above maxBytes and every failed read
// throw StorageError naming the path and why.
std::optional<std::string> Read(const std::filesystem::path& path, std::size_t maxBytes = MostBytes);

}  // namespace Ombrel::Engine::FileRead
