// The POSIX primitives of a replacement: links are followed by hand so that a descriptor name
// is met as such, scratch files are created with mode 0600 and hold a lock while they live,
// and the rename over the target is made durable with its directory.
#include "platform/replace.h"

#include "platform/path.h"
#include "platform/posix/errno_map.h"
#include "platform/replace_host.h"

#include <cerrno>
#include <climits>
#include <ctime>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qs::platform {

namespace {

// The host's own limit on link chains; a longer chain is a loop.
constexpr int kMaxLinks = 40;
// A scratch file unchanged for this long, that nobody holds, belongs to a run that ended.
constexpr std::time_t kAbandonedAfterSeconds = 60;

HostResult Failed(int err, const char* path = nullptr) {
    return HostResult{-1, DosErrorFromErrno(err, path)};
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
        current = target.front() == '/' ? target : JoinPath(ParentPath(current), target);
    }
    return ELOOP;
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

namespace replace_host {

HostResult ExamineTarget(const std::string& target, TargetFacts& facts) {
    if (const int err = ResolveLinks(target, facts.path, facts.stream); err != 0) {
        return Failed(err, target.c_str());
    }
    HostFileInfo info;
    const HostResult seen = HostStat(facts.path.c_str(), info);
    if (!seen.ok()) {
        // Nothing there is no failure: a new file is made (a missing directory on the way
        // fails when the scratch file is created).
        return seen.error == DosError::kFileNotFound && !facts.stream ? HostResult{0, 0} : seen;
    }
    facts.exists = true;
    facts.type = info.type;
    facts.readOnly = (info.permissions & S_IWUSR) == 0;
    facts.mode = info.permissions;
    facts.owner = info.owner;
    facts.group = info.group;
    return HostResult{0, 0};
}

HostResult CanWrite(const std::string& path) {
    return HostCanWrite(path.c_str());
}

unsigned NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666U & ~static_cast<unsigned>(mask);
}

HostResult OpenInPlace(const std::string& path) {
    // Non-blocking for the open alone: a FIFO without a reader fails with ENXIO at once. The
    // descriptor blocks normally afterwards.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return Failed(errno, path.c_str());
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int err = errno;
        ::close(fd);
        return Failed(err, path.c_str());
    }
    return HostResult{fd, 0};
}

HostResult CreateScratch(const std::string& path) {
    // Mode 0600 from the start, so no byte is ever readable by others.
    const int fd =
        ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        return Failed(errno, path.c_str());
    }
    // The lock tells a later run that this writer is alive; it goes with the descriptor.
    (void)::flock(fd, LOCK_EX | LOCK_NB);
    return HostResult{fd, 0};
}

HostResult KeepMode(int fd, unsigned mode, bool keepOwner, unsigned owner, unsigned group) {
    if (keepOwner) {
        // Only a privileged user can give a file away; anyone else keeps the copy as their
        // own. Changing the owner clears the set-id bits, so the mode comes after it.
        (void)::fchown(fd, static_cast<uid_t>(owner), static_cast<gid_t>(group));
    }
    if (::fchmod(fd, static_cast<mode_t>(mode)) != 0) {
        return Failed(errno);
    }
    return HostResult{0, 0};
}

HostResult PutInPlace(const std::string& scratch, const std::string& final, unsigned /*mode*/,
                      bool syncDirectory) {
    if (::rename(scratch.c_str(), final.c_str()) != 0) {
        return Failed(errno, final.c_str());
    }
    if (syncDirectory) {
        SyncDirectory(ParentPath(final));
    }
    return HostResult{0, 0};
}

void RemoveIfAbandoned(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    struct stat info {};
    const bool abandoned = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                           info.st_uid == ::geteuid() &&
                           info.st_mtime + kAbandonedAfterSeconds < std::time(nullptr) &&
                           ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    struct stat named {};
    // Still the same file under that name, now that the lock is held.
    if (abandoned && ::lstat(path.c_str(), &named) == 0 && named.st_dev == info.st_dev &&
        named.st_ino == info.st_ino) {
        (void)::unlink(path.c_str());
    }
    ::close(fd);
}

} // namespace replace_host

} // namespace qs::platform
