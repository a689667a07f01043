#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/data_folder.h"

namespace Ombrel::Game {

// The app's private data folder that the career and ledger stores keep their files in. The app
// sets it once the engine has named it; tests point it at a temporary folder.
struct StoreFolder {
    // How many lines of a store's text its reader skips as unreadable (0 for a sound file).
    using DamageCount = std::function<std::int32_t(std::string_view text)>;

    static void Use(std::filesystem::path root);
    static void Forget();
    static std::optional<std::filesystem::path> Root();
    // The root joined with a relative file name (the bare name while no folder is set).
    static std::filesystem::path PathOf(const std::string& relative);

    // The folder to work in; a StorageError while none is set, so the stores report it as
    // they do any other failure of the file system.
    static Engine::DataFolder Open();

    // Renames a file that exists but cannot be read out of the way ("<name>.unreadable", or a
    // numbered name when that is taken), so no save replaces what may still be the player's data.
    // Logs where it went; throws StorageError when it could not be moved.
    static void KeepAside(Engine::DataFolder& folder, const std::string& name);
    // Makes sure that writing name replaces nothing that may still be wanted: an unreadable file is
    // kept aside first, and of a file with damaged lines (or an empty one) a copy is kept
    // ("<name>.damaged"), since the new text no longer holds what those lines were.
    static void EnsureReplaceable(Engine::DataFolder& folder, const std::string& name,
                                  const DamageCount& damaged);

    // Whether a copy of name was kept aside (damaged or unreadable) and is still in the folder.
    static bool HasAsideCopy(const Engine::DataFolder& folder, const std::string& name);

    // A store's file as read, and whether its reader takes all of it.
    struct Reading {
        std::optional<std::string> Text;  // none when it is missing or could not be read
        bool Whole = true;                // false for a failed read, an empty file or damaged lines
    };
    // A store's file. Temporaries that a killed save of it left are swept first. When it could not
    // be read, warning and the error's message are logged and the file is kept aside. A file with
    // damaged lines is returned, with one warning that names it and how many lines its reader skips;
    // an empty one with a warning too.
    static Reading Read(const std::string& name, const std::string& warning, const DamageCount& damaged);
    // Replaces a store's file whole and says whether it was kept; on failure logs warning and the
    // message, and the old file stays. A failed read or write is told once until a write succeeds,
    // however often it is met again.
    static bool Write(const std::string& name, const std::string& text, const std::string& warning,
                      const DamageCount& damaged);
};

}  // namespace Ombrel::Game
