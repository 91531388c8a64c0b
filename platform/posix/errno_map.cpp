#include "platform/posix/errno_map.h"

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
    while (text.size() > 1 && text.back() == '/') {
        text.pop_back();
    }
    const auto slash = text.rfind('/');
    if (slash == std::string::npos) {
        return false; // the current directory always exists
    }
    const std::string parent = slash == 0 ? std::string("/") : text.substr(0, slash);
    struct stat info {};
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
        return ParentMissing(path) ? 3 : 2;
    case ENOTDIR:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return 5;
    case EBADF:
        return 6;
    case ENOSPC:
        return 39;
    case EEXIST:
        return 80;
    default:
        return 31;
    }
}

} // namespace qs::platform
