#pragma once
// A small store of integer preferences by key, kept in one text file in the data folder.
//
// Changes live in memory until Flush writes the file (atomically, so a crash never leaves it torn).
// The application flushes once more when it shuts down cleanly, so a change made without a flush
// still survives a normal exit but may be lost when the process is killed.
//
// The file has one "key value" line per preference, sorted by key; lines that do not read are
// skipped, so a damaged file costs only what it damaged.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/data_folder.h"

namespace Ombrel::Engine {

// Integer preferences by key, kept in a file of the data folder and written by Flush.
class Preferences {
  public:
    // The file they are kept in.
    static constexpr std::string_view DefaultFile = "preferences.txt";

    // A store in memory alone, for runs with no data folder; Flush keeps nothing.
    Preferences() = default;
    // Reads the file when it exists; an unreadable file is logged and the store starts empty.
    explicit Preferences(DataFolder folder, std::string file = std::string(DefaultFile));

    // Keys are non-empty and free of blanks and control characters; others throw std::invalid_argument.
    int GetInt(std::string_view key, int fallback = 0) const;
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);

    // Writes the file when something changed since it was last written. A failure is logged and
    // returns false; the changes stay in memory for the next try.
    bool Flush();

  private:
    std::optional<DataFolder> _folder;
    std::string _file;
    std::map<std::string, int, std::less<>> _values;
    bool _dirty = false;
};

}  // namespace Ombrel::Engine
