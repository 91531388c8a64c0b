/*
 * Holds a named lock file through an open descriptor with an exclusive flock, and writes a note
 * into the file for others to read. A run that finds the lock taken gets that note back as
 * `holder`. Release unlinks the file before closing it, so Acquire checks after locking that its
 * descriptor is still the file at the path, and retries when it is not. The State sits on the heap
 * and lives as long as the FileLock.
 */
#include "platform/file_lock.h"

#include "platform/posix/errno_map.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qs::platform {

struct FileLock::State {
    int fd = -1;
    std::string path;
};

std::int64_t CurrentProcessId() {
    return static_cast<std::int64_t>(::getpid());
}

FileLock::FileLock() : state_(std::make_unique<State>()) {}

FileLock::~FileLock() {
    Release();
}

bool FileLock::locked() const {
    return state_->fd >= 0;
}

// Does nothing when no lock is held, so the destructor and Acquire can always call it.
void FileLock::Release() {
    if (state_->fd < 0) {
        return;
    }
    // Removed while still held: a taker that opened the old file sees that it is no longer
    // the one at the path and opens again.
    ::unlink(state_->path.c_str());
    ::close(state_->fd);
    state_->fd = -1;
}

namespace {

// At most the first 256 bytes of the holder's note; a failed or empty read gives an empty string.
std::string ReadNote(int fd) {
    std::string note(256, '\0');
    const ssize_t got = ::pread(fd, note.data(), note.size(), 0);
    note.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return note;
}

} // namespace

HostResult FileLock::Acquire(const std::string& path, const std::string& note, bool& held,
                             std::string& holder) {
    held = false;
    holder.clear();
    Release();
    // A few rounds at most: each retry means another run removed the file in between.
    for (int round = 0; round < 8; ++round) {
        // O_NOFOLLOW refuses a symlink at the path; a missing file is created with mode 0644.
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0) {
            return HostResult{-1, DosErrorFromErrno(errno, path.c_str())};
        }
        // LOCK_NB never waits. EWOULDBLOCK means another holder, which sets held, reads its note
        // and reports access denied.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            if (err == EWOULDBLOCK) {
                held = true;
                holder = ReadNote(fd);
            }
            ::close(fd);
            return HostResult{-1, held ? DosError::kAccessDenied
                                       : DosErrorFromErrno(err, path.c_str())};
        }
        struct stat open {};
        struct stat named {};
        // A different device or inode means the locked file was unlinked and replaced between the
        // open and the flock, so the lock guards nothing and the open is repeated.
        if (::fstat(fd, &open) != 0 || ::stat(path.c_str(), &named) != 0 ||
            open.st_dev != named.st_dev || open.st_ino != named.st_ino) {
            ::close(fd);
            continue;
        }
        // The old note is cut first so that no tail of a longer note stays. On failure the file is
        // removed and closed.
        if (::ftruncate(fd, 0) != 0 ||
            ::pwrite(fd, note.data(), note.size(), 0) != static_cast<ssize_t>(note.size())) {
            const int err = errno;
            ::unlink(path.c_str());
            ::close(fd);
            return HostResult{-1, DosErrorFromErrno(err, path.c_str())};
        }
        state_->fd = fd;
        state_->path = path;
        return HostResult{0, 0};
    }
    // After eight lost races the call gives up with access denied and held still false.
    return HostResult{-1, DosError::kAccessDenied};
}

} // namespace qs::platform
