/*
 * Deletes a directory and everything under it, depth first, without following links. RemoveEntry
 * lists a directory's children before removing any, recurses into each one, and goes on after a
 * failure so that as much as possible is removed; the first Win32 error is carried back for
 * RemoveTree to map to a DOS error.
 */
#include "platform/remove_tree.h"

#include "platform/win32/error_map.h"
#include "platform/win32/wide.h"

#include <vector>
#include <windows.h>

namespace qs::platform {
namespace {

// Removes what `path` names without following links. The first failure's Win32 code, or 0.
DWORD RemoveEntry(const std::wstring& path, DWORD attributes) {
    // Clearing read-only first lets the delete calls succeed on such entries.
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        ::SetFileAttributesW(path.c_str(),
                             attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    }
    DWORD first = 0;
    const bool directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // A directory that is a reparse point is not entered, so a link's target is never emptied.
    if (directory && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        WIN32_FIND_DATAW data{};
        HANDLE find = ::FindFirstFileW((path + L"\\*").c_str(), &data);
        if (find != INVALID_HANDLE_VALUE) {
            // The whole listing is taken and the search closed before anything is removed.
            std::vector<std::pair<std::wstring, DWORD>> children;
            do {
                const std::wstring name = data.cFileName;
                if (name != L"." && name != L"..") {
                    children.emplace_back(path + L"\\" + name, data.dwFileAttributes);
                }
            } while (::FindNextFileW(find, &data));
            ::FindClose(find);
            for (const auto& [child, childAttributes] : children) {
                const DWORD error = RemoveEntry(child, childAttributes);
                // Only the first child's error is kept; later failures are still attempted but not
                // reported.
                first = first != 0 ? first : error;
            }
        }
    }
    // A link to a directory goes as a directory entry; its target stays.
    const bool removed = directory ? ::RemoveDirectoryW(path.c_str()) != FALSE
                                   : ::DeleteFileW(path.c_str()) != FALSE;
    // A child's failure leaves this directory non-empty, so that earlier error is reported in
    // place of this one.
    if (!removed && first == 0) {
        first = ::GetLastError();
    }
    return first;
}

} // namespace

int RemoveTree(const std::string& path) {
    const std::wstring wide = Widen(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return LastDosError();
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        // A plain file is refused with code 3, and nothing is removed.
        return 3;
    }
    return DosErrorFromWin32(RemoveEntry(wide, attributes));
}

} // namespace qs::platform
