#include "platform/replace.h"

#include "platform/posix/errno_map.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace qs::platform {

namespace {

// The host's own limit on link chains; a longer chain is a loop.
constexpr int kMaxLinks = 40;
// Room for the scratch name's dot, suffix and random part within a 255-byte file name.
constexpr std::size_t kMaxScratchStem = 200;

HostResult Failed(int err, const char* path = nullptr) {
    return HostResult{-1, DosErrorFromErrno(err, path)};
}

std::string DirectoryPart(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string NamePart(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Names that stand for a descriptor of this process (standard output above all): they are
// opened as they are, because following them leads to pipe and socket pseudo-names, or to a
// redirected file that the shell holds open.
bool NamesOwnDescriptor(std::string_view path) {
    if (path == "/dev/stdout" || path == "/dev/stderr" || path == "/dev/stdin" ||
        path.starts_with("/dev/fd/")) {
        return true;
    }
    return path.starts_with("/proc/") && path.find("/fd/") != std::string_view::npos;
}

// Follows `path` through every symbolic link to the entry that would be written. `stream` is
// set when the chain reaches a descriptor name. 0 or an errno.
int ResolveLinks(const std::string& path, std::string& final, bool& stream) {
    std::string current = path;
    for (int step = 0; step <= kMaxLinks; ++step) {
        if (NamesOwnDescriptor(current)) {
            stream = true;
            final = current;
            return 0;
        }
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0) {
            if (errno == ENOENT) {
                final = current; // a missing entry, or the target of a dangling link
                return 0;
            }
            return errno;
        }
        if (!S_ISLNK(info.st_mode)) {
            final = current;
            return 0;
        }
        std::vector<char> text(PATH_MAX + 1);
        const ssize_t length = ::readlink(current.c_str(), text.data(), text.size() - 1);
        if (length < 0) {
            return errno;
        }
        const std::string target(text.data(), static_cast<std::size_t>(length));
        if (target.empty()) {
            return ENOENT;
        }
        current = target.front() == '/' ? target : DirectoryPart(current) + "/" + target;
    }
    return ELOOP;
}

unsigned NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666U & ~static_cast<unsigned>(mask);
}

// Opens a FIFO or device for writing without ever waiting: a FIFO without a reader fails with
// ENXIO at once. The descriptor blocks normally afterwards.
int OpenInPlace(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int err = errno;
        ::close(fd);
        errno = err;
        return -1;
    }
    return fd;
}

// Makes the rename itself durable; a host that cannot sync a directory loses nothing by it.
void SyncDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)::fsync(fd);
        ::close(fd);
    }
}

} // namespace

void RemoveSetAsideCopies(const std::string& /*target*/) {
    // rename replaces a running program's file here: nothing is ever set aside.
}

HostResult Replacement::Open(const std::string& target) {
    Discard();
    if (target.empty()) {
        return HostResult{-1, 3}; // path not found
    }
    std::string final;
    bool stream = false;
    if (const int err = ResolveLinks(target, final, stream); err != 0) {
        return Failed(err, target.c_str());
    }

    struct stat info {};
    const bool exists = ::stat(final.c_str(), &info) == 0;
    if (!exists && (errno != ENOENT || stream)) {
        return Failed(errno, final.c_str());
    }
    if (exists && S_ISDIR(info.st_mode)) {
        return Failed(EISDIR);
    }
    const bool special = exists && !S_ISREG(info.st_mode);
    if (special && !stream && !S_ISFIFO(info.st_mode) && !S_ISCHR(info.st_mode)) {
        return Failed(EACCES); // block devices and sockets are never written
    }
    if (special || stream) {
        // A FIFO or device, or a redirected standard output (the shell holds that file open):
        // written in place rather than replaced behind its reader's back.
        const int fd = OpenInPlace(final);
        if (fd < 0) {
            return Failed(errno, final.c_str());
        }
        fd_ = fd;
        inPlace_ = true;
        final_ = final;
        return HostResult{fd, 0};
    }

    if (exists) {
        // The read-only mark refuses even a user whom the host would let through.
        if ((info.st_mode & S_IWUSR) == 0) {
            return Failed(EACCES);
        }
        if (::access(final.c_str(), W_OK) != 0) {
            return Failed(errno, final.c_str());
        }
        permissions_ = static_cast<unsigned>(info.st_mode) & 07777U;
        owner_ = info.st_uid;
        group_ = info.st_gid;
        keepOwner_ = true;
    } else {
        permissions_ = NewFileMode();
    }

    std::string stem = NamePart(final).substr(0, kMaxScratchStem);
    std::string scratch = DirectoryPart(final) + "/." + stem + ".qs-XXXXXX";
    // mkostemp creates the file with mode 0600, so no byte is ever readable by others.
    const int fd = ::mkostemp(scratch.data(), O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        Reset();
        return Failed(err, scratch.c_str());
    }
    fd_ = fd;
    final_ = std::move(final);
    scratch_ = std::move(scratch);
    return HostResult{fd, 0};
}

HostResult Replacement::Prepare() {
    if (inPlace_ || (fd_ < 0 && !scratch_.empty())) {
        return HostResult{0, 0}; // written in place, or prepared already
    }
    if (fd_ < 0) {
        return HostResult{-1, 6}; // invalid handle: nothing open
    }
    if (keepOwner_) {
        // Only a privileged user can give a file away; anyone else keeps the copy as their own.
        (void)::fchown(fd_, static_cast<uid_t>(owner_), static_cast<gid_t>(group_));
    }
    HostResult result{0, 0};
    if (::fchmod(fd_, static_cast<mode_t>(permissions_)) != 0) {
        result = Failed(errno);
    }
    if (result.ok()) {
        result = HostSync(fd_);
    }
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0 && result.ok()) {
        result = Failed(errno);
    }
    if (!result.ok()) {
        (void)::unlink(scratch_.c_str());
        Reset();
    }
    return result;
}

HostResult Replacement::Commit(bool syncDirectory) {
    if (fd_ < 0 && scratch_.empty()) {
        return HostResult{-1, 6}; // invalid handle: nothing open
    }
    if (inPlace_) {
        const HostResult synced = HostSync(fd_);
        const int fd = std::exchange(fd_, -1);
        const bool closed = ::close(fd) == 0;
        const int err = errno;
        if (!synced.ok()) {
            return synced;
        }
        return closed ? HostResult{0, 0} : Failed(err);
    }
    if (const HostResult prepared = Prepare(); !prepared.ok()) {
        return prepared;
    }
    if (::rename(scratch_.c_str(), final_.c_str()) != 0) {
        const HostResult result = Failed(errno, final_.c_str());
        (void)::unlink(scratch_.c_str());
        Reset();
        return result;
    }
    if (syncDirectory) {
        SyncDirectory(DirectoryPart(final_));
    }
    scratch_.clear(); // committed: nothing left to discard
    fd_ = -1;
    return HostResult{0, 0};
}

void Replacement::Discard() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    if (!scratch_.empty()) {
        (void)::unlink(scratch_.c_str());
    }
    Reset();
}

} // namespace qs::platform
