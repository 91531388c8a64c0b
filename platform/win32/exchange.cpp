#include "platform/exchange.h"

#include "platform/win32/error_map.h"
#include "platform/win32/wide.h"

#include <windows.h>

namespace qs::platform {

HostResult ExchangeFolders(const std::string& staged, const std::string& target, std::string& old) {
    old.clear();
    const std::wstring from = Widen(staged);
    const std::wstring to = Widen(target);
    const DWORD attributes = ::GetFileAttributesW(to.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        if (::MoveFileExW(from.c_str(), to.c_str(), 0) == FALSE) {
            return HostResult{-1, LastDosError()};
        }
        return HostResult{0, 0};
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return HostResult{-1, DosError::kAccessDenied};
    }
    // Windows has no exchange of two folders: the old one is renamed aside first, and put back
    // when the new one cannot take its place.
    const std::string aside = staged + ".old";
    const std::wstring wideAside = Widen(aside);
    if (::MoveFileExW(to.c_str(), wideAside.c_str(), 0) == FALSE) {
        return HostResult{-1, LastDosError()};
    }
    if (::MoveFileExW(from.c_str(), to.c_str(), 0) == FALSE) {
        const std::uint16_t code = LastDosError();
        (void)::MoveFileExW(wideAside.c_str(), to.c_str(), 0);
        return HostResult{-1, code};
    }
    old = aside;
    return HostResult{0, 0};
}

HostResult SyncFolder(const std::string& path) {
    // Windows has no call that flushes a whole folder; its files were closed normally and the
    // system writes them back on its own.
    (void)path;
    return HostResult{0, 0};
}

} // namespace qs::platform
