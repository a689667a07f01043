#pragma once
// One process at a time in a data folder: two that both read, change and write the same files would
// each save over what the other kept. The lock is the kernel's (flock) on a file in the folder, so it
// goes with the process however that ends, a crash or a kill included; the file itself stays.

#include <filesystem>
#include <string_view>

#include "engine/storage/storage_error.h"

namespace Ombrel::Engine {

// Another living process holds the folder's lock.
class FolderInUse : public StorageError {
  public:
    // Made from the message alone.
    using StorageError::StorageError;
};

// Holds a folder's lock while it lives.
class FolderLock {
  public:
    // The file in the folder that carries the lock.
    static constexpr std::string_view FileName = "instance.lock";

    // Takes the lock, making the folder and the file when missing; when something that is no plain
    // file has the file's name, the folder itself carries the lock. Throws FolderInUse when another
    // process holds it, StorageError when neither can be opened or locked.
    static FolderLock Take(const std::filesystem::path& folder);

    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

  private:
    explicit FolderLock(int fd) : _fd(fd) {}

    int _fd = -1;
};

}  // namespace Ombrel::Engine
