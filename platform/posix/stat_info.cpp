/*
 * Translates a struct stat into the platform's HostFileInfo: the file type becomes an EntryType
 * plus matching flags, and size, permissions, modification time, owner and device identity are
 * copied.
 */
#include "platform/posix/stat_info.h"

namespace qs::platform {

namespace {

EntryType TypeOfMode(mode_t mode) {
    if (S_ISREG(mode)) {
        return EntryType::kRegular;
    }
    if (S_ISDIR(mode)) {
        return EntryType::kDirectory;
    }
    if (S_ISLNK(mode)) {
        return EntryType::kSymlink;
    }
    if (S_ISFIFO(mode)) {
        return EntryType::kFifo;
    }
    if (S_ISCHR(mode)) {
        return EntryType::kCharDevice;
    }
    if (S_ISBLK(mode)) {
        return EntryType::kBlockDevice;
    }
    if (S_ISSOCK(mode)) {
        return EntryType::kSocket;
    }
    return EntryType::kUnknown;
}

} // namespace

void FillInfo(const struct stat& st, HostFileInfo& info) {
    info.type = TypeOfMode(st.st_mode);
    info.exists = true;
    info.isDirectory = S_ISDIR(st.st_mode);
    info.isRegular = S_ISREG(st.st_mode);
    info.isSymlink = S_ISLNK(st.st_mode);
    // A negative size is stored as 0.
    info.size = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    // Only the permission, set-id and sticky bits (07777) are kept; the type bits are dropped.
    info.permissions = static_cast<unsigned>(st.st_mode) & 07777U;
    info.modified = st.st_mtime;
    info.owner = st.st_uid;
    info.group = st.st_gid;
    info.device = st.st_dev;
    info.inode = st.st_ino;
}

} // namespace qs::platform
