/*
 * Reads and sets a file's hidden and system attributes through the Windows attribute calls,
 * translating them to and from the kHiddenFlag and kSystemFlag bits.
 */
#include "platform/hidden_system.h"

#include "platform/win32/error_map.h"
#include "platform/win32/wide.h"

#include <windows.h>

namespace qs::platform {

bool HiddenFollowsName() {
    return false;
}

unsigned HostHiddenSystem(const char* path) {
    if (path == nullptr || *path == '\0') {
        return 0;
    }
    const DWORD attributes = ::GetFileAttributesW(Widen(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // A path that is missing or cannot be read counts as neither hidden nor system.
        return 0;
    }
    return ((attributes & FILE_ATTRIBUTE_HIDDEN) != 0 ? kHiddenFlag : 0U) |
           ((attributes & FILE_ATTRIBUTE_SYSTEM) != 0 ? kSystemFlag : 0U);
}

HostResult HostSetHiddenSystem(const char* path, unsigned flags) {
    if (path == nullptr || *path == '\0') {
        return HostResult{-1, DosError::kFileNotFound};
    }
    const std::wstring wide = Widen(path);
    DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return HostResult{-1, LastDosError()};
    }
    const DWORD wanted = ((flags & kHiddenFlag) != 0 ? FILE_ATTRIBUTE_HIDDEN : 0U) |
                         ((flags & kSystemFlag) != 0 ? FILE_ATTRIBUTE_SYSTEM : 0U);
    // Only the hidden, system and normal bits are cleared before the wanted ones are added, so
    // read-only, archive and the rest stay as they were.
    attributes = (attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                                   FILE_ATTRIBUTE_NORMAL)) |
                 wanted;
    // An empty set is written as FILE_ATTRIBUTE_NORMAL: a file that was only hidden goes from
    // HIDDEN to NORMAL when both flags are cleared.
    if (!::SetFileAttributesW(wide.c_str(), attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes)) {
        return HostResult{-1, LastDosError()};
    }
    return HostResult{0, 0};
}

} // namespace qs::platform
