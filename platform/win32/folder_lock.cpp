#include "platform/folder_lock.h"

#include "platform/win32/error_map.h"
#include "platform/win32/wide.h"

#include <windows.h>

namespace qs::platform {

HostResult FolderLock::Hold(const std::string& folder) {
    Release();
    const std::wstring path = Widen(folder + "\\" + kFolderLockName);
    // Inheritable, shared with nobody: the programs started from here keep it open, and
    // nobody else can open it while any of them runs.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ, 0, &inherit, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return HostResult{-1, LastDosError()};
    }
    handle_ = reinterpret_cast<std::intptr_t>(handle);
    return HostResult{0, 0};
}

void FolderLock::Release() {
    if (handle_ != -1) {
        // NOLINTNEXTLINE(performance-no-int-to-ptr)
        ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
        handle_ = -1;
    }
}

bool FolderIsAbandoned(const std::string& folder) {
    // The temporary folder is the user's own; a folder reached through a link is not ours.
    const std::wstring wide = Widen(folder);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return false;
    }
    const HANDLE handle =
        ::CreateFileW((wide + L"\\" + Widen(kFolderLockName)).c_str(), GENERIC_READ, 0, nullptr,
                      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return false; // missing, or held (a sharing violation)
    }
    ::CloseHandle(handle);
    return true;
}

} // namespace qs::platform
