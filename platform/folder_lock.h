// A working folder's claim: a lock file inside it that this program holds open, and that every
// program it starts inherits, so the claim lasts as long as any of them runs. A later run finds
// folders whose claim nobody holds any more (their programs were killed, or ended without
// cleaning up) and may remove them.
#pragma once

#include "platform/file.h"

#include <cstdint>
#include <string>

namespace qs::platform {

// The lock file's name inside a claimed folder.
inline constexpr const char* kFolderLockName = ".lock";

// The claim this program holds. Programs started while it is held inherit it and keep holding
// it after this program has let go or ended.
class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock() { Release(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Makes the lock file in `folder` and holds it.
    HostResult Hold(const std::string& folder);
    // Lets go of this program's hold (before the folder itself is removed).
    void Release();

private:
    std::intptr_t handle_ = -1;
};

// True when `folder` is a real folder of the calling user whose lock file exists and is held by
// no running program. A folder without a lock file (one being made, or one made by an older
// version) is never abandoned.
bool FolderIsAbandoned(const std::string& folder);

} // namespace qs::platform
