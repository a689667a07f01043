#include "engine/storage/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

namespace Ombrel::Engine {

FolderLock FolderLock::Take(const std::filesystem::path& folder) {
    const std::filesystem::path path = folder / FileName;
    const auto fail = [&path](const std::string& why) {
        throw StorageError("Could not lock " + path.string() + ": " + why);
    };
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) fail(error.message());
    // Read-only is enough for flock, so a lock file the player cannot write still carries it. No link
    // is followed and nothing but a plain file is taken: a pipe there must not block us.
    int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    struct stat status {};
    const bool obstacle =
        fd < 0 ? errno == EISDIR || errno == ELOOP : ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode);
    // Something else by that name (a folder, a pipe, a link): the folder itself carries the lock, as
    // it does for every copy that meets the same obstacle, so two copies still never share the folder.
    if (obstacle) {
        if (fd >= 0) ::close(fd);
        fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    if (fd < 0) fail(std::strerror(errno));
    FolderLock lock(fd);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK)
            throw FolderInUse("The data folder " + folder.string() +
                              " is in use by another copy of the game; close that one first.");
        fail(std::strerror(errno));
    }
    return lock;
}

FolderLock::FolderLock(FolderLock&& other) noexcept : _fd(std::exchange(other._fd, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        if (_fd >= 0) ::close(_fd);
        _fd = std::exchange(other._fd, -1);
    }
    return *this;
}

FolderLock::~FolderLock() {
    // Closing the only descriptor of the open file lets the lock go.
    if (_fd >= 0) ::close(_fd);
}

}  // namespace Ombrel::Engine
