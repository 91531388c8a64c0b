/*
 * Puts a staged folder in place of a target folder. When no target exists, a plain rename does it.
 * Otherwise an atomic exchange is tried where the host defines it, with two renames as the
 * fallback. `old` then names where the previous folder now lives: the staged path after an
 * exchange, staged + ".old" after the renames, or empty when there was none. SyncFolder flushes
 * the file system that holds a path.
 */
#include "platform/exchange.h"

#include "platform/posix/errno_map.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qs::platform {

namespace {

HostResult FailedErrno(int err, const std::string& path) {
    return HostResult{-1, DosErrorFromErrno(err, path.c_str())};
}

} // namespace

HostResult ExchangeFolders(const std::string& staged, const std::string& target, std::string& old) {
    old.clear();
    struct stat info {};
    // lstat, so a symlink at the target is not followed and falls to the refusal of
    // non-directories below.
    if (::lstat(target.c_str(), &info) != 0) {
        if (errno != ENOENT) {
            return FailedErrno(errno, target);
        }
        if (::rename(staged.c_str(), target.c_str()) != 0) {
            return FailedErrno(errno, target);
        }
        return HostResult{0, 0};
    }
    if (!S_ISDIR(info.st_mode)) {
        return HostResult{-1, DosError::kAccessDenied};
    }
#ifdef RENAME_EXCHANGE
    if (::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
        old = staged;
        return HostResult{0, 0};
    }
    // These errors mean the file system cannot exchange, which leads to the two-rename path; any
    // other error is final.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        return FailedErrno(errno, target);
    }
#endif
    // A file system without the exchange: two renames, the old folder put back on failure.
    const std::string aside = staged + ".old";
    if (::rename(target.c_str(), aside.c_str()) != 0) {
        return FailedErrno(errno, target);
    }
    if (::rename(staged.c_str(), target.c_str()) != 0) {
        const int err = errno;
        (void)::rename(aside.c_str(), target.c_str());
        return FailedErrno(err, target);
    }
    old = aside;
    return HostResult{0, 0};
}

HostResult SyncFolder(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return FailedErrno(errno, path);
    }
    // syncfs flushes the whole file system holding `path`, not just the folder. errno is read
    // before close can change it.
    const int synced = ::syncfs(fd);
    const int err = errno;
    ::close(fd);
    return synced == 0 ? HostResult{0, 0} : FailedErrno(err, path);
}

} // namespace qs::platform
