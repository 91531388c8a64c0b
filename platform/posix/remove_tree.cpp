/*
 * Deletes a directory and everything beneath it without following symbolic links. RemoveTree opens
 * the top directory, and EmptyDirectory removes its entries depth first, recursing into each
 * subdirectory through its own descriptor; the top is then removed by name. Work goes on past
 * failures; the first errno met is kept and turned into a DOS error at the end.
 */
#include "platform/remove_tree.h"

#include "platform/posix/errno_map.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qs::platform {
namespace {

// Empties the directory open as `fd` (which it closes), depth first. The first failure's
// errno, or 0.
int EmptyDirectory(int fd) {
    DIR* listing = ::fdopendir(fd);
    if (listing == nullptr) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    // Names are gathered before anything is deleted, so removals do not disturb the listing being
    // read.
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    int first = 0;
    const int dirFd = ::dirfd(listing);
    for (const std::string& name : names) {
        struct stat info {};
        if (::fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            first = first != 0 ? first : errno;
            continue;
        }
        if (S_ISDIR(info.st_mode)) {
            // A directory the program cannot list is opened for removal all the same.
            ::fchmodat(dirFd, name.c_str(), 0700, 0);
            const int child =
                ::openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            // A subdirectory that cannot be opened is still passed to unlinkat, which succeeds
            // only if it is already empty.
            const int emptied = child < 0 ? errno : EmptyDirectory(child);
            first = first != 0 ? first : emptied;
            if (::unlinkat(dirFd, name.c_str(), AT_REMOVEDIR) != 0 && first == 0) {
                first = errno;
            }
        } else if (::unlinkat(dirFd, name.c_str(), 0) != 0 && first == 0) {
            first = errno;
        }
    }
    ::closedir(listing);
    return first;
}

} // namespace

int RemoveTree(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return DosErrorFromErrno(errno, path.c_str());
    }
    int error = EmptyDirectory(fd);
    if (::rmdir(path.c_str()) != 0 && error == 0) {
        error = errno;
    }
    return error == 0 ? 0 : DosErrorFromErrno(error, path.c_str());
}

} // namespace qs::platform
