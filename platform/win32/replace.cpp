// The Windows primitives of a replacement: a regular file is replaced through a scratch file
// beside it (flushed, then moved over the target with MOVEFILE_REPLACE_EXISTING); a link is
// resolved to its final target first; the devices (CON, NUL, CONOUT$, ...) are written in
// place. The read-only attribute is all there is of a mode: the new file gets the old one's
// attributes. A running program is moved aside instead of overwritten.
#include "platform/replace.h"

#include "platform/path.h"
#include "platform/replace_host.h"
#include "platform/unique_name.h"
#include "platform/win32/error_map.h"
#include "platform/win32/file_info.h"
#include "platform/win32/wide.h"

#include <ctime>
#include <cwctype>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace qs::platform {

namespace {

constexpr const char* kAsideTag = ".qs-old-";
// A scratch file unchanged for this long, that nobody holds, belongs to a run that ended.
constexpr std::time_t kAbandonedAfterSeconds = 60;

// The reserved device names, which exist in every directory and are never files.
bool NamesDevice(const std::string& path) {
    std::wstring name = Widen(FileName(path));
    const auto dot = name.find(L'.');
    if (dot != std::wstring::npos) {
        name.resize(dot);
    }
    for (wchar_t& c : name) {
        c = static_cast<wchar_t>(std::towupper(c));
    }
    if (name == L"CON" || name == L"NUL" || name == L"PRN" || name == L"AUX" ||
        name == L"CONOUT$" || name == L"CONIN$") {
        return true;
    }
    return name.size() == 4 && (name.starts_with(L"COM") || name.starts_with(L"LPT")) &&
           name[3] >= L'1' && name[3] <= L'9';
}

HostResult Adopt(HANDLE handle) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDWR | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(handle);
        return HostResult{-1, DosError::kTooManyOpenFiles};
    }
    return HostResult{fd, 0};
}

bool InUse(DWORD error) {
    return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ||
           error == ERROR_LOCK_VIOLATION;
}

// A running program cannot be replaced, but it can be renamed: the old file moves aside, the
// new one into its place; should that fail the old one moves back, so a working program with
// its old contents is left in every case.
DWORD ReplaceInUse(const std::wstring& scratch, const std::string& final) {
    const std::wstring target = Widen(final);
    DWORD failure = ERROR_SUCCESS;
    std::string aside;
    const HostResult moved = CreateUniquelyNamed(
        JoinPath(ParentPath(final), "." + FileName(final) + kAsideTag),
        [&](const std::string& name) {
            if (::MoveFileExW(target.c_str(), Widen(name).c_str(), 0)) {
                return HostResult{0, 0};
            }
            failure = ::GetLastError();
            const bool taken = failure == ERROR_ALREADY_EXISTS || failure == ERROR_FILE_EXISTS;
            return HostResult{-1, taken ? DosError::kFileExists : DosError::kGeneralFailure};
        },
        aside);
    if (!moved.ok()) {
        return failure;
    }
    const std::wstring wideAside = Widen(aside);
    if (!::MoveFileExW(scratch.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = ::GetLastError();
        ::MoveFileExW(wideAside.c_str(), target.c_str(), 0);
        return error;
    }
    // Gone now when nothing holds it; otherwise at the next RemoveSetAsideCopies.
    ::DeleteFileW(wideAside.c_str());
    return ERROR_SUCCESS;
}

} // namespace

void RemoveSetAsideCopies(const std::string& target) {
    const std::string directory = ParentPath(target);
    WIN32_FIND_DATAW data{};
    HANDLE find = ::FindFirstFileW(
        Widen(JoinPath(directory, "." + FileName(target) + kAsideTag + "*")).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            ::DeleteFileW(Widen(JoinPath(directory, Narrow(data.cFileName))).c_str());
        }
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
}

namespace replace_host {

HostResult ExamineTarget(const std::string& target, TargetFacts& facts) {
    facts.path = target;
    if (NamesDevice(target)) {
        facts.stream = true;
        facts.exists = true;
        facts.type = EntryType::kCharDevice;
        return HostResult{0, 0};
    }
    DWORD attributes = ::GetFileAttributesW(Widen(target).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        // The link stays; what it leads to is replaced (a dangling link keeps its own name).
        const std::string resolved = HostRealPath(target.c_str());
        if (!resolved.empty()) {
            facts.path = resolved;
            attributes = ::GetFileAttributesW(Widen(resolved).c_str());
        }
    }
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND ? HostResult{0, 0}
                                             : HostResult{-1, DosErrorFromWin32(error)};
    }
    facts.exists = true;
    facts.type =
        (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EntryType::kDirectory : EntryType::kRegular;
    facts.readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    facts.mode = attributes & (FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN |
                               FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    if (facts.mode == 0) {
        facts.mode = FILE_ATTRIBUTE_NORMAL;
    }
    return HostResult{0, 0};
}

HostResult CanWrite(const std::string& /*path*/) {
    return HostResult{0, 0}; // the read-only attribute, already looked at, is all there is
}

unsigned NewFileMode() {
    return FILE_ATTRIBUTE_NORMAL;
}

HostResult OpenInPlace(const std::string& path) {
    HANDLE handle =
        ::CreateFileW(Widen(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return HostResult{-1, LastDosError()};
    }
    return Adopt(handle);
}

HostResult CreateScratch(const std::string& path) {
    // Nobody else may open the scratch file while it is written; that also tells a later run
    // that its writer is alive.
    HANDLE handle =
        ::CreateFileW(Widen(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return HostResult{-1, ::GetLastError() == ERROR_FILE_EXISTS ? DosError::kFileExists
                                                                    : LastDosError()};
    }
    const HostResult adopted = Adopt(handle);
    if (!adopted.ok()) {
        ::DeleteFileW(Widen(path).c_str());
    }
    return adopted;
}

HostResult KeepMode(int /*fd*/, unsigned /*mode*/, bool /*keepOwner*/, unsigned /*owner*/,
                    unsigned /*group*/) {
    return HostResult{0, 0}; // the attributes go on the closed file, just before the move
}

// The move is written through, so the folder needs no sync of its own.
HostResult PutInPlace(const std::string& scratch, const std::string& final, unsigned mode,
                      bool /*syncDirectory*/) {
    const std::wstring wideScratch = Widen(scratch);
    ::SetFileAttributesW(wideScratch.c_str(), mode);
    if (::MoveFileExW(wideScratch.c_str(), Widen(final).c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return HostResult{0, 0};
    }
    DWORD error = ::GetLastError();
    if (InUse(error)) {
        error = ReplaceInUse(wideScratch, final);
    }
    return error == ERROR_SUCCESS ? HostResult{0, 0} : HostResult{-1, DosErrorFromWin32(error)};
}

void RemoveIfAbandoned(const std::string& path) {
    // Opening it alone fails while its writer still holds it.
    HANDLE handle = ::CreateFileW(Widen(path).c_str(), GENERIC_READ | DELETE, 0, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return;
    }
    HostFileInfo info;
    if (FillInfoFromHandle(handle, info) && info.isRegular &&
        info.modified + kAbandonedAfterSeconds < std::time(nullptr)) {
        FILE_DISPOSITION_INFO disposition{};
        disposition.DeleteFile = TRUE;
        ::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                     sizeof(disposition));
    }
    ::CloseHandle(handle);
}

} // namespace replace_host

} // namespace qs::platform
