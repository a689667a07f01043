#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace Ombrel::Bake {

// Paints, synthesises and encodes every asset the game loads into `folder`, on up to `threads` threads,
// and writes "manifest.txt" (one line per file: its path, size and FNV-1a hash) last, so a bake that
// stopped half way has no manifest. Returns the baked files' paths relative to `folder`, sorted.
// With `only` set, bakes just those files (paths as returned), and their manifest.
std::vector<std::string> BakeAll(const std::filesystem::path& folder, int threads,
                                 std::span<const std::string> only = {});

}  // namespace Ombrel::Bake
