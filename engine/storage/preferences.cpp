/*
 * Parses a text file of integers into a map once, when the store is built, and answers every later
 * lookup from memory. Changes touch the map and a dirty flag, and Flush turns the whole map back
 * into text while that flag is set. Storage errors are caught and logged at both ends, whereas a
 * malformed key throws from the accessors.
 */
#include "engine/storage/preferences.h"

#include <charconv>
#include <stdexcept>

#include "engine/log/log.h"

namespace Ombrel::Engine {
namespace {

// A line is split at its first space, so a key "a b" holding 5 would be read back as key "a" with
// the value "b 5", which is no number. The cast matters where char is signed: without it the bytes
// of a non-ASCII key would compare as negative and be refused.
bool ValidKey(std::string_view key) {
    if (key.empty()) return false;
    for (const char c : key) {
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return false;
    }
    return true;
}

void CheckKey(std::string_view key) {
    if (!ValidKey(key)) {
        throw std::invalid_argument("A preference key must be non-empty and free of blanks: \"" +
                                    std::string(key) + "\"");
    }
}

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

}  // namespace

Preferences::Preferences(DataFolder folder, std::string file)
    : _folder(std::move(folder)), _file(std::move(file)) {
    std::optional<std::string> text;
    try {
        // What a flush cut short by a kill left behind goes before the file is read.
        const std::filesystem::path path(_file);
        const std::string within = path.has_parent_path() ? path.parent_path().string() : ".";
        _folder->SweepTemporaries(within, [&path](std::string_view name) { return name == path.filename(); });
        text = _folder->ReadText(_file);
    } catch (const StorageError& error) {
        Log::Warning(std::string("The preferences could not be read: ") + error.what());
    }
    // Without text the store is empty and not dirty, so a Flush with no change before it leaves
    // the file alone.
    if (!text) return;
    std::string_view rest = *text;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        const std::string_view line = Trim(rest.substr(0, end));
        // The last line may lack its newline: the line then takes all that is left, and the empty
        // rest ends the loop.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const auto blank = line.find(' ');
        if (blank == std::string_view::npos) continue;
        const std::string_view key = line.substr(0, blank);
        const std::string_view number = Trim(line.substr(blank + 1));
        int value = 0;
        const auto [at, error] = std::from_chars(number.data(), number.data() + number.size(), value);
        // The number must use up the rest of the line: "12x" stops at the x and is skipped, as is
        // a value too large for an int. When a key appears twice, the later line wins.
        if (error != std::errc() || at != number.data() + number.size() || !ValidKey(key)) continue;
        _values[std::string(key)] = value;
    }
}

int Preferences::GetInt(std::string_view key, int fallback) const {
    CheckKey(key);
    const auto it = _values.find(key);
    return it == _values.end() ? fallback : it->second;
}

void Preferences::SetInt(std::string_view key, int value) {
    CheckKey(key);
    const auto it = _values.find(key);
    // Setting the value already held leaves the flag alone, which spares a write at the next
    // Flush.
    if (it != _values.end() && it->second == value) return;
    _values[std::string(key)] = value;
    _dirty = true;
}

bool Preferences::HasKey(std::string_view key) const {
    CheckKey(key);
    return _values.find(key) != _values.end();
}

void Preferences::DeleteKey(std::string_view key) {
    CheckKey(key);
    const auto it = _values.find(key);
    if (it == _values.end()) return;
    _values.erase(it);
    _dirty = true;
}

bool Preferences::Flush() {
    if (!_dirty || !_folder) return true;
    std::string text;
    for (const auto& [key, value] : _values) text += key + " " + std::to_string(value) + "\n";
    try {
        _folder->WriteTextAtomic(_file, text);
    } catch (const StorageError& error) {
        Log::Warning(std::string("The preferences could not be saved: ") + error.what());
        return false;
    }
    // Cleared after the write has returned, so a failed one leaves the flag set and the next Flush
    // writes the whole map again.
    _dirty = false;
    return true;
}

}  // namespace Ombrel::Engine
