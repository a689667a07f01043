#include "engine/storage/data_folder.h"

#include <SDL_error.h>
#include <SDL_filesystem.h>
#include <SDL_stdinc.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

namespace Ombrel::Engine {
namespace {

std::string Describe(const std::filesystem::path& path, const std::string& what, const std::string& why) {
  return what + " " + path.string() + ": " + why;
}

std::string Errno() { return std::strerror(errno); }

// Writes all of the text to the descriptor, through short writes and interruptions.
bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

DataFolder::DataFolder(std::filesystem::path root) : _root(std::move(root)) {}

std::filesystem::path DataFolder::AppFolder(const std::string& organization, const std::string& app) {
  const std::unique_ptr<char, decltype(&SDL_free)> path(SDL_GetPrefPath(organization.c_str(), app.c_str()),
                                                        &SDL_free);
  if (!path) throw StorageError(std::string("The app's data folder is not available: ") + SDL_GetError());
  return std::filesystem::path(path.get());
}

std::filesystem::path DataFolder::Resolve(std::string_view relative) const {
  const std::filesystem::path path(relative);
  bool escapes = relative.empty() || path.has_root_path();
  for (const auto& part : path) {
    if (part == "..") escapes = true;
  }
  if (escapes) throw StorageError("The path \"" + std::string(relative) + "\" is not inside the data folder.");
  return _root / path;
}

std::optional<std::string> DataFolder::ReadText(std::string_view relative) const {
  const std::filesystem::path path = Resolve(relative);
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (status.type() == std::filesystem::file_type::not_found) return std::nullopt;
  if (error) throw StorageError(Describe(path, "Could not read", error.message()));
  if (status.type() == std::filesystem::file_type::directory) {
    throw StorageError(Describe(path, "Could not read", "it is a folder"));
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw StorageError(Describe(path, "Could not read", Errno()));
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw StorageError(Describe(path, "Could not read", Errno()));
  return std::move(text).str();
}

void DataFolder::WriteTextAtomic(std::string_view relative, std::string_view text) {
  const std::filesystem::path path = Resolve(relative);
  const std::filesystem::path folder = path.parent_path();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw StorageError(Describe(folder, "Could not make the folder", error.message()));

  // mkstemp gives a fresh name in the same folder (so the rename cannot cross file systems) and
  // opens it for this process alone.
  std::string temporary = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) throw StorageError(Describe(path, "Could not write", Errno()));
  const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
  const std::string writeError = written ? std::string() : Errno();
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    const std::string why = written ? Errno() : writeError;
    ::unlink(temporary.c_str());
    throw StorageError(Describe(path, "Could not write", why));
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const std::string why = Errno();
    ::unlink(temporary.c_str());
    throw StorageError(Describe(path, "Could not write", why));
  }
  // The rename itself reaches the disk only once the folder is synced; a failure here leaves a
  // complete file either way, so it is not reported.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

bool DataFolder::Exists(std::string_view relative) const {
  std::error_code error;
  return std::filesystem::exists(Resolve(relative), error);
}

void DataFolder::Delete(std::string_view relative) {
  const std::filesystem::path path = Resolve(relative);
  std::error_code error;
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
  std::filesystem::rename(source, target, error);
  if (error) throw StorageError(Describe(source, "Could not rename", error.message() + " (to " + target.string() + ")"));
}

}  // namespace Ombrel::Engine
