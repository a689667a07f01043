#pragma once
// Whole-file writes that never leave a torn file and never replace what is not a file: the text goes
// to a temporary file beside the target, is flushed to the disk and renamed over the target. Uses the
// standard library and POSIX only, so command-line tools without the rest of the engine share it.

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "engine/storage/storage_error.h"

namespace Ombrel::Engine::FileReplace {

// Who may read a file that did not exist before (a replaced file keeps its own permissions).
enum class Access { Private, Shared };
// What a symbolic link at the path means: the file to write (a user's path on the command line), or
// an entry to replace (a folder whose files must all stay inside it).
enum class Links { Follow, Replace };

// Where a write to path lands: path itself, or the file its chain of symbolic links ends at, so a
// link is written through and not replaced. Throws StorageError for a loop of links.
std::filesystem::path Resolve(const std::filesystem::path& path);

// Throws StorageError ("... is not a regular file") when what a write to path would replace exists
// and is not a regular file (or, with Links::Replace, a link): a device, a folder or a pipe must never
// be swapped for a plain file.
void RequireReplaceable(const std::filesystem::path& path, Links links = Links::Follow);

// Writes bytes over path as above. A temporary is named "." + the target's name + ".tmp." + six
// characters; it is held locked while written, and removed again when the write fails. Throws
// StorageError naming the path and the first error met; the old file is then left as it was.
void Write(const std::filesystem::path& path, std::string_view bytes, Access access = Access::Shared,
           Links links = Links::Follow);

// The name of the file a temporary was written for ("runs.txt" for ".runs.txt.tmp.Ab3xYz"), or
// nothing for a name that is no temporary's.
std::optional<std::string_view> TemporaryTarget(std::string_view fileName);

// Removes the temporaries that writes killed part-way left directly in folder (never in the folders
// inside it) for a file whose name ours accepts: those that are plain files and that no live writer
// holds locked. Errors are ignored; a temporary left now is swept the next time.
void SweepTemporaries(const std::filesystem::path& folder,
                      const std::function<bool(std::string_view target)>& ours);

}  // namespace Ombrel::Engine::FileReplace
