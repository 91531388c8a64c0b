#include "platform/folder_lock.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qs::platform {

HostResult FolderLock::Hold(const std::string& folder) {
    Release();
    // Locked under a name of its own first and then put in place, so that nobody can find the
    // lock file before it is held.
    const std::string path = folder + "/" + kFolderLockName;
    const std::string making = path + "-new";
    // No O_CLOEXEC: the programs started from here inherit the descriptor, and with it the lock.
    const int fd = ::open(making.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return HostResult{-1, errno == EEXIST ? DosError::kFileExists : DosError::kAccessDenied};
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::rename(making.c_str(), path.c_str()) != 0) {
        ::unlink(making.c_str());
        ::close(fd);
        return HostResult{-1, DosError::kAccessDenied};
    }
    handle_ = fd;
    return HostResult{fd, 0};
}

void FolderLock::Release() {
    if (handle_ >= 0) {
        ::close(static_cast<int>(handle_));
        handle_ = -1;
    }
}

bool FolderIsAbandoned(const std::string& folder) {
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::getuid()) {
        return false;
    }
    const std::string path = folder + "/" + kFolderLockName;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

} // namespace qs::platform
