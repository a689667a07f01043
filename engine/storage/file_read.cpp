#include "engine/storage/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace Ombrel::Engine::FileRead {
namespace {

[[noreturn]] void Fail(const std::filesystem::path& path, const std::string& why) {
    throw StorageError("Could not read " + path.string() + ": " + why);
}

// Closes the descriptor however the read ends.
struct Descriptor {
    int Fd;
    ~Descriptor() { ::close(Fd); }
};

}  // namespace

std::optional<std::string> Read(const std::filesystem::path& path, std::size_t maxBytes) {
    // Without blocking: opening a pipe for reading would otherwise wait for a writer that never comes.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        struct stat link {};
        if (error == ENOENT && ::lstat(path.c_str(), &link) != 0) return std::nullopt;
        Fail(path, error == ENOENT ? "it is a link that leads nowhere" : std::strerror(error));
    }
    const Descriptor open{fd};
    struct stat status {};
    if (::fstat(fd, &status) != 0) Fail(path, std::strerror(errno));
    if (S_ISDIR(status.st_mode)) Fail(path, "it is a folder");
    if (!S_ISREG(status.st_mode)) Fail(path, "it is not a regular file");
    const std::string tooLarge = "it holds more than " + std::to_string(maxBytes) + " bytes";
    if (static_cast<std::uintmax_t>(status.st_size) > maxBytes) Fail(path, tooLarge);
    std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
    std::size_t have = 0;
    // A file that grows while it is read is read up to the cap, and one byte more tells it went past.
    for (;;) {
        if (have == bytes.size()) bytes.resize(std::min(maxBytes + 1, std::max<std::size_t>(4096, have * 2)));
        const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(path, std::strerror(errno));
        }
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
        if (have > maxBytes) Fail(path, tooLarge);
    }
    bytes.resize(have);
    return bytes;
}

}  // namespace Ombrel::Engine::FileRead
