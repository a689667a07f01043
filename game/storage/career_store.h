#pragma once

#include <filesystem>
#include <optional>

#include "core/progression/career.h"

namespace Ombrel::Game {

// Keeps the career as "career.txt" in the app's private data folder. Nothing is cached: every
// Load reads the file and every Save replaces it whole, through a temporary file, so a failed
// save leaves the old file as it was.
class CareerStore {
  public:
    static constexpr const char* FileName = "career.txt";
    // Keeps the career in memory instead of on disk; off unless a caller sets it.
    static inline bool Volatile = false;

    static std::filesystem::path Path();
    // Never fails: a missing file gives a new career; an unreadable one is logged, kept aside
    // and also gives a new career.
    static Core::Career Load();
    // Whether the career was kept; a failure is logged and leaves the old file.
    static bool Save(const Core::Career& career);
    static void ForgetVolatile() { _volatile.reset(); }

  private:
    static inline std::optional<Core::Career> _volatile;
};

}  // namespace Ombrel::Game
