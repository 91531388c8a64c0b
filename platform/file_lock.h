// An exclusive lock on a lock file, held for the object's lifetime: one writer of a folder at a
// time. The lock is taken without waiting; a second taker learns that the lock is held and,
// where the host lets it read the file, who holds it.
#pragma once

#include "platform/file.h"

#include <memory>
#include <string>

namespace qs::platform {

class FileLock {
public:
    FileLock();
    ~FileLock(); // releases the lock and removes the lock file
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock on `path`, making the file when it is missing, and writes `note` (who
    // takes it) into it. `held` is set when another process holds the lock; `holder` then
    // receives that process's note (empty when it cannot be read). Any other failure is the
    // DOS code of the step that failed.
    HostResult Acquire(const std::string& path, const std::string& note, bool& held,
                       std::string& holder);
    bool locked() const;
    // Removes the lock file and gives the lock up (done by the destructor too).
    void Release();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// This process's number, for the note a lock holder leaves.
std::int64_t CurrentProcessId();

} // namespace qs::platform
