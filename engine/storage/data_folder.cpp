/*
 * Turns relative names into paths under one root and does the file work there, handing reads to
 * FileRead and atomic writes to FileReplace. Each operation passes its names through Resolve
 * before it touches the disk, so a refused name changes nothing. File system calls take an
 * error_code, and where a failure matters it is rethrown as a StorageError built by Describe. The
 * only state is the root path, so calls depend on each other only through what is on the disk.
 */
#include "engine/storage/data_folder.h"

#include <SDL_error.h>
#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <functional>
#include <memory>
#include <system_error>

#include "engine/storage/file_read.h"
#include "engine/storage/file_replace.h"

namespace Ombrel::Engine {
namespace {

std::string Describe(const std::filesystem::path& path, const std::string& what, const std::string& why) {
    return what + " " + path.string() + ": " + why;
}

}  // namespace

DataFolder::DataFolder(std::filesystem::path root) : _root(std::move(root)) {}

std::filesystem::path DataFolder::AppFolder(const std::string& organization, const std::string& app) {
    // SDL allocates this string, so it must go back through SDL_free, which the deleter does even
    // if building the path throws.
    const std::unique_ptr<char, decltype(&SDL_free)> path(SDL_GetPrefPath(organization.c_str(), app.c_str()),
                                                          &SDL_free);
    if (!path) throw StorageError(std::string("The app's data folder is not available: ") + SDL_GetError());
    return std::filesystem::path(path.get());
}

std::filesystem::path DataFolder::Resolve(std::string_view relative) const {
    const std::filesystem::path path(relative);
    // A rooted path must be caught here because operator/ drops its left side for one: "/data" /
    // "/etc" gives "/etc".
    bool escapes = relative.empty() || path.has_root_path();
    for (const auto& part : path) {
        // Whole parts are compared, so "a..b" passes, while "a/../b" is refused although it would
        // end up inside.
        if (part == "..") escapes = true;
    }
    if (escapes)
        throw StorageError("The path \"" + std::string(relative) + "\" is not inside the data folder.");
    return _root / path;
}

std::optional<std::string> DataFolder::ReadText(std::string_view relative) const {
    std::optional<std::string> text = FileRead::Read(Resolve(relative));
    // The mark some editors put before the first line is no part of the text: left in, it would
    // damage that line's first word.
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    // A file holding nothing but the mark gives an empty string, not nullopt, which is kept for a
    // missing file.
    if (text && text->starts_with(ByteOrderMark)) text->erase(0, ByteOrderMark.size());
    return text;
}

void DataFolder::WriteTextAtomic(std::string_view relative, std::string_view text) {
    const std::filesystem::path path = Resolve(relative);
    const std::filesystem::path folder = path.parent_path();
    std::error_code error;
    // Must come before the write, which creates its temporary beside the target. A folder that
    // already exists is no error.
    std::filesystem::create_directories(folder, error);
    if (error) throw StorageError(Describe(folder, "Could not make the folder", error.message()));
    // A link inside the folder is replaced, never written through: no file may lead a write elsewhere.
    FileReplace::Write(path, text, FileReplace::Access::Private, FileReplace::Links::Replace);
}

bool DataFolder::Exists(std::string_view relative) const {
    const std::filesystem::path path = Resolve(relative);
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    // Tested before error, because a missing entry may set error too and would then throw instead
    // of answering false.
    if (status.type() == std::filesystem::file_type::not_found) return false;
    if (error) throw StorageError(Describe(path, "Could not look at", error.message()));
    return true;
}

bool DataFolder::IsFolder(std::string_view relative) const {
    std::error_code error;
    // An error yields a status that is no directory, so the answer is false; a link to a folder
    // also gives false.
    return std::filesystem::is_directory(std::filesystem::symlink_status(Resolve(relative), error));
}

std::vector<std::string> DataFolder::FileNames(std::string_view relativeFolder, Listing listing) const {
    const std::filesystem::path folder = Resolve(relativeFolder);
    std::vector<std::string> names;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(folder, error);
    if (status.type() != std::filesystem::file_type::directory) {
        // A missing folder, a plain file or a link gives an empty list; only a status that could
        // not be read throws.
        if (error && status.type() != std::filesystem::file_type::not_found)
            throw StorageError(Describe(folder, "Could not list", error.message()));
        return names;
    }
    // A failed increment ends the loop with error set, so the check after it throws rather than
    // returning a partial list. Names come in no particular order.
    for (std::filesystem::directory_iterator it(folder, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        std::error_code ignored;
        if (listing == Listing::Everything ||
            it->symlink_status(ignored).type() == std::filesystem::file_type::regular)
            names.push_back(it->path().filename().string());
    }
    if (error) throw StorageError(Describe(folder, "Could not list", error.message()));
    return names;
}

void DataFolder::SweepTemporaries(std::string_view relativeFolder,
                                  const std::function<bool(std::string_view name)>& ours) const {
    const std::filesystem::path folder = Resolve(relativeFolder);
    // A link in the folder's place leads out of it: what lies there is not ours to delete.
    std::error_code error;
    if (std::filesystem::symlink_status(folder, error).type() != std::filesystem::file_type::directory)
        return;
    FileReplace::SweepTemporaries(folder, ours);
}

void DataFolder::Delete(std::string_view relative) {
    const std::filesystem::path path = Resolve(relative);
    std::error_code error;
    // Removes a link itself, not its target; a folder that still has entries fails and throws.
    std::filesystem::remove(path, error);
    if (error) throw StorageError(Describe(path, "Could not delete", error.message()));
}

void DataFolder::CreateFolder(std::string_view relative) {
    const std::filesystem::path path = Resolve(relative);
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) throw StorageError(Describe(path, "Could not make the folder", error.message()));
}

void DataFolder::Rename(std::string_view from, std::string_view to) {
    const std::filesystem::path source = Resolve(from);
    const std::filesystem::path target = Resolve(to);
    std::error_code error;
    // An existing file at the target is replaced, and missing folders on the way to it are not
    // made.
    std::filesystem::rename(source, target, error);
    if (error)
        throw StorageError(
            Describe(source, "Could not rename", error.message() + " (to " + target.string() + ")"));
}

}  // namespace Ombrel::Engine
