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
    // No link is followed and nothing but a plain file is taken: a pipe there must not block us.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) fail(std::strerror(errno));
    FolderLock lock(fd);
    struct stat status {};
    if (::fstat(fd, &status) != 0) fail(std::strerror(errno));
    if (!S_ISREG(status.st_mode)) fail("it is not a regular file");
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
