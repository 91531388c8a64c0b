/*
 * Wraps an open directory stream in a heap-held State, so a Directory moves cheaply and a
 * moved-from or never-opened one has no state. Open starts from a path, and OpenChild starts from
 * an already open directory through openat. Every later lookup, open or removal of an entry goes
 * through the directory's descriptor with the *at calls, so a name is always resolved inside the
 * directory that was opened. Host errors come back as DOS codes in HostResult. ListDirectory reads
 * every entry, sorts the entries by name and only then fetches the facts asked for.
 */
#include "platform/directory.h"

#include "platform/posix/errno_map.h"
#include "platform/posix/stat_info.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace qs::platform {

namespace {

// The path is passed only where the call named one, so that ENOENT can still be told apart as file
// or path not found.
HostResult Failed(int err, const char* path = nullptr) {
    return HostResult{-1, DosErrorFromErrno(err, path)};
}

// The directory of a listing is itself part of the path: missing means path not found.
HostResult OpenFailed(int err, const char* path) {
    return HostResult{-1, err == ENOENT ? DosError::kPathNotFound : DosErrorFromErrno(err, path)};
}

// Some file systems report DT_UNKNOWN, which gives kUnknown here; the entry's real type then has
// to come from EntryFactsOf.
EntryType TypeOfDirent(unsigned char type) {
    switch (type) {
    case DT_REG:
        return EntryType::kRegular;
    case DT_DIR:
        return EntryType::kDirectory;
    case DT_LNK:
        return EntryType::kSymlink;
    case DT_FIFO:
        return EntryType::kFifo;
    case DT_CHR:
        return EntryType::kCharDevice;
    case DT_BLK:
        return EntryType::kBlockDevice;
    case DT_SOCK:
        return EntryType::kSocket;
    default:
        return EntryType::kUnknown;
    }
}

} // namespace

// Owns the DIR stream, and closedir also closes the descriptor beneath it, including one handed
// over by fdopendir. `error` holds the DOS code of the last failed readdir, or 0 after a clean
// end.
struct Directory::State {
    DIR* dir = nullptr;
    std::uint16_t error = 0;
    ~State() {
        if (dir != nullptr) {
            ::closedir(dir);
        }
    }
    // The descriptor the *at calls resolve names against.
    int fd() const { return ::dirfd(dir); }
};

Directory::Directory() = default;
Directory::~Directory() = default;
// A moved-from Directory keeps a null state_, so its calls answer kInvalidHandle or false.
Directory::Directory(Directory&& other) noexcept = default;
Directory& Directory::operator=(Directory&& other) noexcept = default;

HostResult Directory::Open(const char* path) {
    // Reset first so that a failed Open leaves the object closed rather than still on the previous
    // directory.
    state_.reset();
    if (path == nullptr || *path == '\0') {
        return HostResult{-1, DosError::kPathNotFound};
    }
    DIR* dir = ::opendir(path);
    if (dir == nullptr) {
        // Goes through OpenFailed, so ENOENT is always 3 (path not found), with no check of the
        // parent.
        return OpenFailed(errno, path);
    }
    state_ = std::make_unique<State>();
    state_->dir = dir;
    return HostResult{0, 0};
}

HostResult Directory::OpenChild(const std::string& name, Directory& child) const {
    // Reset first so that the child is closed whenever this call fails.
    child.state_.reset();
    if (!state_) {
        return HostResult{-1, DosError::kInvalidHandle};
    }
    // O_DIRECTORY makes a non-directory fail with ENOTDIR, and O_NOFOLLOW makes a symlink fail
    // with ELOOP. The ELOOP is then turned into ENOTDIR, so both cases report path not found.
    const int fd = ::openat(state_->fd(), name.c_str(),
                            O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return OpenFailed(errno == ELOOP ? ENOTDIR : errno, nullptr);
    }
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        // errno is saved before close can change it, and the descriptor is closed here because
        // fdopendir did not take it.
        const int err = errno;
        ::close(fd);
        return Failed(err);
    }
    child.state_ = std::make_unique<State>();
    child.state_->dir = dir;
    return HostResult{0, 0};
}

bool Directory::isOpen() const {
    return state_ != nullptr;
}

HostResult Directory::Facts(HostFileInfo& info) const {
    if (!state_) {
        return HostResult{-1, DosError::kInvalidHandle};
    }
    return HostFstat(state_->fd(), info);
}

bool Directory::Next(DirectoryEntry& entry) {
    if (!state_) {
        return false;
    }
    for (;;) {
        // readdir returns null both at the end and on an error; only a nonzero errno set by the
        // call tells the two apart.
        errno = 0;
        const dirent* item = ::readdir(state_->dir);
        if (item == nullptr) {
            state_->error = errno == 0 ? 0 : DosErrorFromErrno(errno);
            return false;
        }
        const char* name = item->d_name;
        // Skips "." and "..", so a listing holds only real entries.
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) {
            continue;
        }
        entry.name = name;
        entry.type = TypeOfDirent(item->d_type);
        // Cleared so that facts from a previous entry never carry over; Next itself does not stat
        // anything.
        entry.facts = HostFileInfo{};
        return true;
    }
}

std::uint16_t Directory::error() const {
    return state_ ? state_->error : DosError::kInvalidHandle;
}

// `info` is cleared first, so it stays empty on failure; followLinks false describes a symlink
// itself rather than its target.
HostResult Directory::EntryFactsOf(const std::string& name, HostFileInfo& info,
                                   bool followLinks) const {
    info = HostFileInfo{};
    if (!state_) {
        return HostResult{-1, DosError::kInvalidHandle};
    }
    struct stat st {};
    if (::fstatat(state_->fd(), name.c_str(), &st, followLinks ? 0 : AT_SYMLINK_NOFOLLOW) != 0) {
        return Failed(errno);
    }
    FillInfo(st, info);
    return HostResult{0, 0};
}

// The name may be a symlink, which is followed. Anything that turns out not to be a regular file
// is closed and refused.
HostResult Directory::OpenFile(const std::string& name) const {
    if (!state_) {
        return HostResult{-1, DosError::kInvalidHandle};
    }
    // O_NONBLOCK: a FIFO or device that took the file's place cannot make the open wait.
    const int fd =
        ::openat(state_->fd(), name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return Failed(errno);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        // A failed fstat is also reported as access denied.
        return HostResult{-1, DosError::kAccessDenied};
    }
    return HostResult{fd, 0};
}

HostResult Directory::RemoveEntry(const std::string& name) const {
    if (!state_) {
        return HostResult{-1, DosError::kInvalidHandle};
    }
    struct stat st {};
    // The no-follow stat picks the unlinkat flag, so a symlink to a directory is removed as a
    // link. A non-empty directory still fails in unlinkat.
    if (::fstatat(state_->fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return Failed(errno);
    }
    if (::unlinkat(state_->fd(), name.c_str(), S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0) != 0) {
        return Failed(errno);
    }
    return HostResult{0, 0};
}

// Sets the entry's mode to owner read, write and search only (0700), following links, and ignores
// the result.
void Directory::OpenUpChild(const std::string& name) const {
    if (state_) {
        (void)::fchmodat(state_->fd(), name.c_str(), S_IRWXU, 0);
    }
}

// Unlike OpenFile, this refuses a symlink (ELOOP becomes access denied) but does not check that
// the entry is a regular file. The caller owns the returned descriptor.
HostResult Directory::OpenCheckedFile(const std::string& name) const {
    if (!state_) {
        return HostResult{-1, DosError::kInvalidHandle};
    }
    const int fd = ::openat(state_->fd(), name.c_str(),
                            O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return Failed(errno == ELOOP ? EACCES : errno);
    }
    return HostResult{fd, 0};
}

// `entries` is cleared first. After a read error the partly filled list stays and the result is
// -1; on success the value is the entry count.
HostResult ListDirectory(const char* path, std::vector<DirectoryEntry>& entries, EntryFacts facts) {
    entries.clear();
    Directory directory;
    if (const HostResult opened = directory.Open(path); !opened.ok()) {
        return opened;
    }
    DirectoryEntry entry;
    while (directory.Next(entry)) {
        entries.push_back(std::move(entry));
    }
    if (directory.error() != 0) {
        return HostResult{-1, directory.error()};
    }
    // Sorts by std::string comparison, which is byte order.
    std::sort(entries.begin(), entries.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
    // Facts are fetched after sorting, one fstatat per entry. A failure is ignored and leaves that
    // entry's facts empty. Only kTarget follows links.
    if (facts != EntryFacts::kNone) {
        for (DirectoryEntry& item : entries) {
            (void)directory.EntryFactsOf(item.name, item.facts, facts == EntryFacts::kTarget);
        }
    }
    return HostResult{static_cast<std::int64_t>(entries.size()), 0};
}

} // namespace qs::platform
