/*
 * Implements the kit's file calls on POSIX. Each call returns a HostResult, either a value (a
 * descriptor, a position or a count) or -1 with a DOS code. DOS rules are laid over the host: the
 * low mode bits select the access, the owner's write bit acts as the read-only attribute,
 * directories are refused as files, and a write that cannot finish reports disk full. Descriptors
 * are opened with O_CLOEXEC, and paths that are null or empty fail as file not found before any
 * host call.
 */
#include "platform/file.h"

#include "platform/posix/errno_map.h"
#include "platform/posix/stat_info.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace qs::platform {

namespace {

HostResult Failed(int err, const char* path = nullptr) {
    return HostResult{-1, DosErrorFromErrno(err, path)};
}

HostResult Done(std::int64_t value) {
    return HostResult{value, 0};
}

bool BadPath(const char* path) {
    return path == nullptr || *path == '\0';
}

// The DOS read-only attribute is the owner's write permission; it refuses writers even when
// the host would let a privileged user through.
bool MarkedReadOnly(const char* path) {
    // False for a missing or non-regular file, so opening and creating go on to the host call.
    struct stat info {};
    return ::stat(path, &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & S_IWUSR) == 0;
}

} // namespace

HostResult HostOpen(const char* path, int mode) {
    if (BadPath(path)) {
        return Failed(ENOENT);
    }
    int flags = O_CLOEXEC;
    // Only the low three bits count: 0 reads, 1 writes, 2 reads and writes, and 3 to 7 are invalid
    // access. For example, 0x42 gives 2, which is O_RDWR.
    switch (mode & 0x07) {
    case 0:
        flags |= O_RDONLY;
        break;
    case 1:
        flags |= O_WRONLY;
        break;
    case 2:
        flags |= O_RDWR;
        break;
    default:
        return HostResult{-1, DosError::kInvalidAccess};
    }
    // Checked before open, so a privileged user is refused as well.
    if ((flags & O_ACCMODE) != O_RDONLY && MarkedReadOnly(path)) {
        return HostResult{-1, DosError::kAccessDenied};
    }
    const int fd = ::open(path, flags);
    if (fd < 0) {
        return Failed(errno, path);
    }
    // A directory opens for reading on a host but never on DOS.
    struct stat info {};
    // Opening a directory for reading succeeds on the host; it is closed again and refused.
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        return HostResult{-1, DosError::kAccessDenied};
    }
    return Done(fd);
}

HostResult HostCreate(const char* path, bool readOnly) {
    if (BadPath(path)) {
        return Failed(ENOENT);
    }
    // Refuses to truncate a file whose owner write bit is off.
    if (MarkedReadOnly(path)) {
        return HostResult{-1, DosError::kAccessDenied};
    }
    // The mode applies only when the file is created; an existing file keeps its mode, and the
    // umask narrows a new one.
    const mode_t mode = readOnly ? 0444 : 0666;
    const int fd = ::open(path, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) {
        return Failed(errno, path);
    }
    return Done(fd);
}

HostResult HostCreateNew(const char* path, int permissions) {
    if (BadPath(path)) {
        return Failed(ENOENT);
    }
    // O_EXCL makes an existing name fail with EEXIST, which is reported as kFileExists.
    const int fd =
        ::open(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(permissions));
    if (fd < 0) {
        return Failed(errno, path);
    }
    return Done(fd);
}

HostResult HostOpenRegular(const char* path) {
    if (BadPath(path)) {
        return Failed(ENOENT);
    }
    // O_NONBLOCK keeps a FIFO from making the open wait; anything that is not a regular file is
    // refused.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return Failed(errno, path);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return HostResult{-1, DosError::kAccessDenied};
    }
    return Done(fd);
}

HostResult HostClose(int fd) {
    if (::close(fd) != 0) {
        return Failed(errno);
    }
    return Done(0);
}

HostResult HostSeek(int fd, std::int64_t offset, int origin) {
    int whence = SEEK_SET;
    // Origin 0, 1 or 2 selects SEEK_SET, SEEK_CUR or SEEK_END; any other origin is invalid
    // function.
    switch (origin) {
    case 0:
        whence = SEEK_SET;
        break;
    case 1:
        whence = SEEK_CUR;
        break;
    case 2:
        whence = SEEK_END;
        break;
    default:
        return HostResult{-1, DosError::kInvalidFunction};
    }
    const off_t position = ::lseek(fd, static_cast<off_t>(offset), whence);
    if (position < 0) {
        return Failed(errno);
    }
    return Done(position);
}

HostResult HostRead(int fd, void* buffer, std::size_t count) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    // Reads until `count` bytes or end of file, retrying on EINTR. A count below `count` therefore
    // means end of file. On an error, the bytes already read are not counted.
    while (done < count) {
        const ssize_t got = ::read(fd, bytes + done, count - done);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Failed(errno);
        }
        if (got == 0) {
            break; // end of file
        }
        done += static_cast<std::size_t>(got);
    }
    return Done(static_cast<std::int64_t>(done));
}

HostResult HostReadOnce(int fd, void* buffer, std::size_t count) {
    for (;;) {
        const ssize_t got = ::read(fd, buffer, count);
        if (got >= 0) {
            return Done(got);
        }
        // With no data ready on a non-blocking descriptor this returns 0, the same as end of file.
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return Done(0);
        }
        if (errno != EINTR) {
            return Failed(errno);
        }
    }
}

HostResult HostWrite(int fd, const void* buffer, std::size_t count) {
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    std::size_t done = 0;
    // Loops until every byte is written, retrying on EINTR.
    while (done < count) {
        const ssize_t put = ::write(fd, bytes + done, count - done);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            // Part of the data is stored and the rest will not go: the medium is full.
            return done > 0 ? HostResult{-1, DosError::kDiskFull} : Failed(errno);
        }
        if (put == 0) {
            return HostResult{-1, DosError::kDiskFull}; // no progress: the medium is full
        }
        done += static_cast<std::size_t>(put);
    }
    return Done(static_cast<std::int64_t>(done));
}

HostResult HostSync(int fd) {
    // EINVAL and EROFS mean the descriptor cannot be synced, for example a pipe, and count as
    // success.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
        return Failed(errno);
    }
    return Done(0);
}

HostResult HostUnlink(const char* path) {
    if (BadPath(path)) {
        return Failed(ENOENT);
    }
    struct stat info {};
    // lstat, so a symlink to a directory is removed as a link rather than refused.
    if (::lstat(path, &info) == 0 && S_ISDIR(info.st_mode)) {
        return HostResult{-1,
                          DosError::kAccessDenied}; // DOS refuses to delete a directory as a file
    }
    if (::unlink(path) != 0) {
        return Failed(errno, path);
    }
    return Done(0);
}

HostResult HostRename(const char* from, const char* to) {
    if (BadPath(from) || BadPath(to)) {
        return Failed(ENOENT);
    }
    if (::rename(from, to) != 0) {
        const int err = errno;
        // With ENOENT the destination's parent is checked: "a.txt" renamed to "nodir/b.txt" gives
        // 3, and a missing source whose destination directory exists gives 2.
        return Failed(err, err == ENOENT ? to : from);
    }
    return Done(0);
}

HostResult HostStat(const char* path, HostFileInfo& info, bool followLinks) {
    info = HostFileInfo{};
    if (BadPath(path)) {
        return Failed(ENOENT);
    }
    struct stat st {};
    const int rc = followLinks ? ::stat(path, &st) : ::lstat(path, &st);
    if (rc != 0) {
        return Failed(errno, path);
    }
    FillInfo(st, info);
    return Done(0);
}

HostResult HostFstat(int fd, HostFileInfo& info) {
    info = HostFileInfo{};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        return Failed(errno);
    }
    FillInfo(st, info);
    return Done(0);
}

HostResult HostChmod(const char* path, unsigned permissions) {
    if (BadPath(path)) {
        return Failed(ENOENT);
    }
    if (::chmod(path, static_cast<mode_t>(permissions)) != 0) {
        return Failed(errno, path);
    }
    return Done(0);
}

HostResult HostFchmod(int fd, unsigned permissions) {
    if (::fchmod(fd, static_cast<mode_t>(permissions)) != 0) {
        return Failed(errno);
    }
    return Done(0);
}

HostResult HostFchown(int fd, unsigned owner, unsigned group) {
    if (::fchown(fd, static_cast<uid_t>(owner), static_cast<gid_t>(group)) != 0) {
        return Failed(errno);
    }
    return Done(0);
}

HostResult HostSetModified(const char* path, std::time_t when) {
    if (BadPath(path)) {
        return Failed(ENOENT);
    }
    // Access and modification times are both set to `when` with zero nanoseconds, following links.
    struct timespec times[2]{};
    times[0].tv_sec = when;
    times[1].tv_sec = when;
    if (::utimensat(AT_FDCWD, path, times, 0) != 0) {
        return Failed(errno, path);
    }
    return Done(0);
}

HostResult HostCanWrite(const char* path) {
    if (BadPath(path)) {
        return Failed(ENOENT);
    }
    // access checks with the real user and group ids.
    if (::access(path, W_OK) != 0) {
        return Failed(errno, path);
    }
    return Done(0);
}

std::string HostRealPath(const char* path) {
    if (BadPath(path)) {
        return {};
    }
    std::error_code error;
    // canonical needs the path to exist; any failure gives an empty string.
    const auto resolved = std::filesystem::canonical(path, error);
    return error ? std::string() : resolved.string();
}

std::string HostCurrentDirectory() {
    std::string cwd(PATH_MAX, '\0');
    if (::getcwd(cwd.data(), cwd.size()) == nullptr) {
        return {};
    }
    // The copy through c_str stops at the first NUL, trimming the PATH_MAX buffer to the real
    // length.
    return cwd.c_str();
}

HostResult HostRemoveDirectory(const char* path) {
    if (BadPath(path)) {
        return Failed(ENOENT);
    }
    if (::rmdir(path) != 0) {
        return Failed(errno, path);
    }
    return Done(0);
}

HostResult HostMakeDirectory(const char* path) {
    if (BadPath(path)) {
        return Failed(ENOENT);
    }
    if (::mkdir(path, 0777) != 0) {
        return Failed(errno, path);
    }
    return Done(0);
}

std::string HostTemporaryDirectory() {
    const char* tmp = std::getenv("TMPDIR");
    // TMPDIR is used only when it is absolute.
    return (tmp != nullptr && tmp[0] == '/') ? tmp : "/tmp";
}

HostResult HostMakePrivateDirectory(const std::string& base, const std::string& prefix,
                                    std::string& path) {
    std::string pattern = base + "/" + prefix + "XXXXXX";
    // mkdtemp replaces the XXXXXX and creates the directory with mode 0700.
    if (::mkdtemp(pattern.data()) == nullptr) {
        return Failed(errno, pattern.c_str());
    }
    path = pattern;
    return Done(0);
}

HostResult HostMakeUniqueFile(const std::string& directory, const std::string& prefix,
                              std::string& path) {
    std::string pattern = directory + "/" + prefix + "XXXXXX";
    // mkostemp creates the file with mode 0600. It is closed at once, so the empty file only
    // reserves the returned name.
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        return Failed(errno, pattern.c_str());
    }
    ::close(fd);
    path = pattern;
    return Done(0);
}

} // namespace qs::platform
