#pragma once
// Text files in the app's private data folder. Every path is relative to the root and may not leave
// it: absolute paths and ".." parts are refused with a StorageError, so a name that comes from a
// file or a setting can never reach elsewhere on the device.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/storage_error.h"

namespace Ombrel::Engine {

// The app's private data folder: text files read and written safely by name.
class DataFolder {
  public:
    // What a listing names: the plain files alone (no links), or every entry.
    enum class Listing { PlainFiles, Everything };

    // Opening the folder touches nothing in it.
    explicit DataFolder(std::filesystem::path root);

    // The app's own folder: SDL's preference path for the organisation and app (on the desktop under
    // XDG_DATA_HOME, by default ~/.local/share/<org>/<app>/), made when missing. Throws StorageError
    // when the platform has none.
    static std::filesystem::path AppFolder(const std::string& organization, const std::string& app);

    // Where the folder is.
    const std::filesystem::path& Root() const { return _root; }

    // The file's text, without a leading UTF-8 byte order mark; nullopt when nothing is there; StorageError
    // when something is there but cannot be read: a link that leads nowhere or loops, a pipe, device or
    // folder (never waited on), or a file above FileRead::MostBytes.
    std::optional<std::string> ReadText(std::string_view relative) const;
    // Writes to a temporary file in the same folder, flushes it to the disk and renames it over the
    // old file, so a crash leaves either the old text or the new, never a torn file. Missing folders
    // on the way are made. A symbolic link at the path is replaced, not written through; a folder or
    // device there is refused. On failure the temporary file is removed, the old file is left as it
    // was, and StorageError is thrown.
    void WriteTextAtomic(std::string_view relative, std::string_view text);
    // Whether an entry of that name is there (a link counts, even one that leads nowhere);
    // StorageError when that cannot be told.
    bool Exists(std::string_view relative) const;
    bool IsFolder(std::string_view relative) const;
    // The names directly inside a folder (none when it is missing); StorageError when it cannot be
    // listed.
    std::vector<std::string> FileNames(std::string_view relativeFolder,
                                       Listing listing = Listing::PlainFiles) const;
    // Removes, directly inside a folder ("." for the root), the temporaries that writes cut short by a
    // kill left of the files whose names ours accepts; see FileReplace::SweepTemporaries. A link in
    // the folder's place is not swept through.
    void SweepTemporaries(std::string_view relativeFolder,
                          const std::function<bool(std::string_view name)>& ours) const;
    // Deleting what does not exist does nothing.
    void Delete(std::string_view relative);
    void CreateFolder(std::string_view relative);
    void Rename(std::string_view from, std::string_view to);

  private:
    std::filesystem::path Resolve(std::string_view relative) const;

    std::filesystem::path _root;
};

}  // namespace Ombrel::Engine
