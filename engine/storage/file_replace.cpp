#include "engine/storage/file_replace.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

namespace Ombrel::Engine::FileReplace {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view TemporaryMark = ".tmp.";
constexpr std::size_t TemporaryTail = 6;  // the characters mkstemp fills in
// As many links as the kernel follows before it gives up with ELOOP.
constexpr int MaxLinks = 40;

[[noreturn]] void Fail(const fs::path& path, const std::string& why) {
    throw StorageError("Could not write " + path.string() + ": " + why);
}

// Writes all of the bytes to the descriptor, through short writes and interruptions.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The permissions the written file gets: a replaced regular file's own, else by who may read a new
// one. A link's target or a device never lends its mode: /dev/zero's would make a save readable and
// writable by all.
mode_t ModeFor(const fs::path& target, Access access) {
    struct stat old {};
    if (::lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) return old.st_mode & 0777;
    if (access == Access::Private) return 0600;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

fs::path Resolve(const fs::path& path) {
    fs::path at = path;
    for (int hops = 0;; ++hops) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(at, error))) return at;
        if (hops == MaxLinks) Fail(path, "too many levels of symbolic links");
        const fs::path link = fs::read_symlink(at, error);
        if (error) Fail(path, error.message());
        at = link.is_absolute() ? link : at.parent_path() / link;
    }
}

void RequireReplaceable(const fs::path& path, Links links) {
    const fs::path target = links == Links::Follow ? Resolve(path) : path;
    std::error_code error;
    const fs::file_status status =
        links == Links::Follow ? fs::status(target, error) : fs::symlink_status(target, error);
    switch (status.type()) {
        case fs::file_type::not_found:
        case fs::file_type::regular:
            return;
        case fs::file_type::symlink:
            if (links == Links::Replace) return;
            break;
        default:
            if (error) Fail(path, error.message());
            break;
    }
    Fail(path, "it is not a regular file");
}

void Write(const fs::path& path, std::string_view bytes, Access access, Links links) {
    RequireReplaceable(path, links);
    const fs::path target = links == Links::Follow ? Resolve(path) : path;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // Beside the target, so the rename cannot cross file systems; mkostemp opens it for this process alone.
    std::string temporary = (folder / ("." + target.filename().string() + std::string(TemporaryMark) +
                                       std::string(TemporaryTail, 'X')))
                                .string();
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) Fail(path, std::strerror(errno));
    // Held while the file is written, so a sweep tells a live write from one a kill cut short.
    ::flock(fd, LOCK_EX);
    // The first error met is the one reported: cleaning up must not overwrite it.
    int failure = 0;
    if (::fchmod(fd, ModeFor(target, access)) != 0 || !WriteAll(fd, bytes) || ::fsync(fd) != 0)
        failure = errno;
    if (::close(fd) != 0 && failure == 0) failure = errno;
    if (failure == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) failure = errno;
    if (failure != 0) {
        ::unlink(temporary.c_str());
        Fail(path, std::strerror(failure));
    }
    // The rename itself reaches the disk only once the folder is synced; a failure here leaves a
    // complete file either way, so it is not reported.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

std::optional<std::string_view> TemporaryTarget(std::string_view name) {
    if (name.size() < 2 + TemporaryMark.size() + TemporaryTail || name.front() != '.') return std::nullopt;
    const std::string_view tail = name.substr(name.size() - TemporaryTail);
    const bool filled =
        tail.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789") ==
        std::string_view::npos;
    const std::size_t mark = name.size() - TemporaryTail - TemporaryMark.size();
    if (!filled || name.substr(mark, TemporaryMark.size()) != TemporaryMark) return std::nullopt;
    return name.substr(1, mark - 1);
}

void SweepTemporaries(const fs::path& folder, const std::function<bool(std::string_view target)>& ours) {
    std::error_code error;
    for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator();
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        const std::optional<std::string_view> target = TemporaryTarget(name);
        std::error_code ignored;
        if (!target || !ours(*target) || it->symlink_status(ignored).type() != fs::file_type::regular)
            continue;
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        // A lock dies with the process that held it: one that can be taken belongs to no live write.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(it->path().c_str());
        ::close(fd);
    }
}

}  // namespace Ombrel::Engine::FileReplace
