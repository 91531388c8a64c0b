#include "platform/replace.h"

#include "platform/path.h"
#include "platform/win32/error_map.h"
#include "platform/win32/file_info.h"
#include "platform/win32/unique_name.h"
#include "platform/win32/wide.h"

#include <cwctype>
#include <fcntl.h>
#include <io.h>
#include <utility>
#include <windows.h>

// On this host the policy reads: a regular file is replaced through a scratch file beside it
// (flushed, then moved over the target with MOVEFILE_REPLACE_EXISTING); a read-only target is
// refused; a link is resolved to its final target first; the devices (CON, NUL, CONOUT$, ...)
// are written in place. The read-only attribute is all there is of a mode: the new file gets
// the old one's attributes.

namespace qs::platform {

namespace {

constexpr std::size_t kMaxScratchStem = 200;

std::string DirectoryPart(const std::string& path) {
    const auto slash = LastPathSeparator(path);
    if (slash == std::string::npos) {
        return ".";
    }
    return path.substr(0, slash + 1 == 3 && path[1] == ':' ? slash + 1 : slash);
}

std::string NamePart(const std::string& path) {
    const auto slash = LastPathSeparator(path);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A name in the directory of `path`: where scratch files and set-aside copies go.
std::string Beside(const std::string& path, const std::string& name) {
    const std::string directory = DirectoryPart(path);
    return IsPathSeparator(directory.back()) ? directory + name : directory + "\\" + name;
}

// The reserved device names, which exist in every directory and are never files.
bool NamesDevice(const std::string& path) {
    std::wstring name = Widen(NamePart(path));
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
        return HostResult{-1, 4};
    }
    return HostResult{fd, 0};
}

constexpr const char* kAsideTag = ".qs-old-";

bool InUse(DWORD error) {
    return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ||
           error == ERROR_LOCK_VIOLATION;
}

// A running program cannot be replaced, but it can be renamed: the old file moves aside, the
// new one into its place; should that fail the old one moves back, so a working program with
// its old contents is left in every case.
DWORD ReplaceInUse(const std::wstring& scratch, const std::string& final) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring aside =
            Widen(Beside(final, "." + NamePart(final) + kAsideTag + RandomSuffix()));
        const std::wstring target = Widen(final);
        if (!::MoveFileExW(target.c_str(), aside.c_str(), 0)) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) {
                continue;
            }
            return error;
        }
        if (!::MoveFileExW(scratch.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
            const DWORD error = ::GetLastError();
            ::MoveFileExW(aside.c_str(), target.c_str(), 0);
            return error;
        }
        // Gone now when nothing holds it; otherwise at the next RemoveSetAsideCopies.
        ::DeleteFileW(aside.c_str());
        return ERROR_SUCCESS;
    }
    return ERROR_FILE_EXISTS;
}

} // namespace

void RemoveSetAsideCopies(const std::string& target) {
    const std::wstring directory = Widen(Beside(target, ""));
    WIN32_FIND_DATAW data{};
    HANDLE find = ::FindFirstFileW(
        Widen(Beside(target, "." + NamePart(target) + kAsideTag + "*")).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            ::DeleteFileW((directory + data.cFileName).c_str());
        }
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
}

HostResult Replacement::Open(const std::string& target) {
    Discard();
    if (target.empty()) {
        return HostResult{-1, 3};
    }
    if (NamesDevice(target)) {
        HANDLE handle =
            ::CreateFileW(Widen(target).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            return HostResult{-1, LastDosError()};
        }
        const HostResult adopted = Adopt(handle);
        if (adopted.ok()) {
            fd_ = static_cast<int>(adopted.value);
            inPlace_ = true;
            final_ = target;
        }
        return adopted;
    }
    std::string final = target;
    const std::wstring wide = Widen(target);
    DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        // The link stays; what it leads to is replaced (a dangling link keeps its own name).
        const std::string resolved = HostRealPath(target.c_str());
        if (!resolved.empty()) {
            final = resolved;
            attributes = ::GetFileAttributesW(Widen(final).c_str());
        }
    }
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) {
            return HostResult{-1, DosErrorFromWin32(error)};
        }
        permissions_ = FILE_ATTRIBUTE_NORMAL;
    } else {
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
            (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
            return HostResult{-1, 5};
        }
        permissions_ = attributes & (FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN |
                                     FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
        if (permissions_ == 0) {
            permissions_ = FILE_ATTRIBUTE_NORMAL;
        }
    }
    const std::string stem = NamePart(final).substr(0, kMaxScratchStem);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string scratch = Beside(final, "." + stem + ".qs-" + RandomSuffix());
        // Nobody else may open the scratch file while it is written.
        HANDLE handle =
            ::CreateFileW(Widen(scratch).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE,
                          nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            if (::GetLastError() == ERROR_FILE_EXISTS) {
                continue;
            }
            const std::uint16_t error = LastDosError();
            Reset();
            return HostResult{-1, error};
        }
        const HostResult adopted = Adopt(handle);
        if (!adopted.ok()) {
            ::DeleteFileW(Widen(scratch).c_str());
            Reset();
            return adopted;
        }
        fd_ = static_cast<int>(adopted.value);
        final_ = std::move(final);
        scratch_ = std::move(scratch);
        return adopted;
    }
    Reset();
    return HostResult{-1, 80};
}

HostResult Replacement::Prepare() {
    if (inPlace_ || (fd_ < 0 && !scratch_.empty())) {
        return HostResult{0, 0}; // written in place, or prepared already
    }
    if (fd_ < 0) {
        return HostResult{-1, 6};
    }
    HostResult result = HostSync(fd_);
    if (::_close(std::exchange(fd_, -1)) != 0 && result.ok()) {
        result = HostResult{-1, 6};
    }
    if (!result.ok()) {
        ::DeleteFileW(Widen(scratch_).c_str());
        Reset();
    }
    return result;
}

// The move is written through, so the folder needs no sync of its own.
HostResult Replacement::Commit(bool /*syncDirectory*/) {
    if (fd_ < 0 && scratch_.empty()) {
        return HostResult{-1, 6};
    }
    if (inPlace_) {
        const HostResult synced = HostSync(fd_);
        const bool closed = ::_close(std::exchange(fd_, -1)) == 0;
        if (!synced.ok()) {
            return synced;
        }
        return closed ? HostResult{0, 0} : HostResult{-1, 6};
    }
    if (const HostResult prepared = Prepare(); !prepared.ok()) {
        return prepared;
    }
    HostResult result{0, 0};
    const std::wstring scratch = Widen(scratch_);
    ::SetFileAttributesW(scratch.c_str(), permissions_);
    if (!::MoveFileExW(scratch.c_str(), Widen(final_).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DWORD error = ::GetLastError();
        if (InUse(error)) {
            error = ReplaceInUse(scratch, final_);
        }
        if (error != ERROR_SUCCESS) {
            result = HostResult{-1, DosErrorFromWin32(error)};
        }
    }
    if (!result.ok()) {
        ::DeleteFileW(scratch.c_str());
        Reset();
        return result;
    }
    scratch_.clear();
    return HostResult{0, 0};
}

void Replacement::Discard() {
    if (fd_ >= 0) {
        ::_close(fd_);
    }
    if (!scratch_.empty()) {
        ::DeleteFileW(Widen(scratch_).c_str());
    }
    Reset();
}

} // namespace qs::platform
