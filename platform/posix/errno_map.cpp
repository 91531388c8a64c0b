/*
 * Translates host errno values into DOS error codes with one switch. Only ENOENT looks at the file
 * system, by statting the parent directory of the given path.
 */
#include "platform/posix/errno_map.h"

#include "platform/dos_codes.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace qs::platform {

namespace {

// True when the directory that should hold `path` does not exist (or is not a directory).
bool ParentMissing(const char* path) {
    if (path == nullptr) {
        return false;
    }
    std::string text(path);
    // Trailing slashes are trimmed, so "a/b/" gives the parent "a"; a lone "/" is kept.
    while (text.size() > 1 && text.back() == '/') {
        text.pop_back();
    }
    const auto slash = text.rfind('/');
    if (slash == std::string::npos) {
        return false; // the current directory always exists
    }
    // "/x" gives the parent "/".
    const std::string parent = slash == 0 ? std::string("/") : text.substr(0, slash);
    struct stat info {};
    // A stat failure of any kind counts as a missing parent.
    if (::stat(parent.c_str(), &info) != 0) {
        return true;
    }
    return !S_ISDIR(info.st_mode);
}

} // namespace

std::uint16_t DosErrorFromErrno(int err, const char* path) {
    switch (err) {
    case 0:
        return 0;
    case ENOENT:
        return ParentMissing(path) ? DosError::kPathNotFound : DosError::kFileNotFound;
    case ENOTDIR:
        return DosError::kPathNotFound;
    case EMFILE:
    case ENFILE:
        return DosError::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    // A directory met where a file was expected is refused as access denied.
    case EISDIR:
        return DosError::kAccessDenied;
    case EBADF:
        return DosError::kInvalidHandle;
    case ENOSPC:
        return DosError::kDiskFull;
    case EEXIST:
        return DosError::kFileExists;
    // Every errno not listed becomes general failure.
    default:
        return DosError::kGeneralFailure;
    }
}

} // namespace qs::platform
