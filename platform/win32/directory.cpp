/*
 * Lists and edits a directory on Windows with FindFirstFileW and FindNextFileW; every entry path
 * is the directory's stored path text joined with the entry name, not a handle to the open
 * directory. Directory::Open checks that the path names a directory, starts the search and keeps
 * the first found entry pending. Next then hands that entry out and pulls the rest, skipping "."
 * and "..", and leaves any search failure for error(). The per-entry methods need a successful
 * Open and otherwise return the invalid-handle code. ListDirectory is a one-shot listing, sorted
 * by name, with facts filled as the caller asks.
 */
#include "platform/directory.h"

#include "platform/path.h"
#include "platform/win32/error_map.h"
#include "platform/win32/file_info.h"
#include "platform/win32/wide.h"

#include <algorithm>
#include <utility>
#include <windows.h>

namespace qs::platform {

namespace {

void FillFromFind(const WIN32_FIND_DATAW& data, HostFileInfo& info) {
    // The two 32-bit halves make the size: high 1 and low 5 give 4294967301.
    const std::uint64_t size =
        (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    FillInfo(data.dwFileAttributes, size, data.ftLastWriteTime, info);
}

// 0 when `path` names a directory; 3 when nothing or something else is there.
std::uint16_t CheckDirectory(const char* path) {
    // A null or empty path counts as a missing path.
    if (path == nullptr || *path == '\0') {
        return DosError::kPathNotFound;
    }
    const DWORD attributes = ::GetFileAttributesW(Widen(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const std::uint16_t error = LastDosError();
        // "File not found" becomes "path not found", so a missing directory reads as code 3 like
        // any other missing path.
        return error == DosError::kFileNotFound ? DosError::kPathNotFound : error;
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ? DosError::kPathNotFound : DosError::kNone;
}

} // namespace

// The directory is walked by name: FindFirstFileW gives the first entry at once, so it is
// kept until Next asks for it.
struct Directory::State {
    // The text that every entry path is joined to.
    std::string path;
    HANDLE find = INVALID_HANDLE_VALUE;
    // The entry found last but not yet handed out by Next.
    WIN32_FIND_DATAW pending{};
    bool hasPending = false;
    // The first FindNextFileW failure as a DOS code; 0 when the listing simply ended.
    std::uint16_t error = 0;
    ~State() {
        if (find != INVALID_HANDLE_VALUE) {
            ::FindClose(find);
        }
    }
};

Directory::Directory() = default;
Directory::~Directory() = default;
Directory::Directory(Directory&& other) noexcept = default;
Directory& Directory::operator=(Directory&& other) noexcept = default;

HostResult Directory::Open(const char* path) {
    // Resetting first leaves a directory that fails to open closed, even if it was open before.
    state_.reset();
    if (const std::uint16_t error = CheckDirectory(path); error != 0) {
        return HostResult{-1, error};
    }
    auto state = std::make_unique<State>();
    state->path = path;
    state->find = ::FindFirstFileW(Widen(JoinPath(path, "*")).c_str(), &state->pending);
    if (state->find == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        // An empty search is no failure: the state is kept with no handle and nothing pending, so
        // Next returns false at once and error() reads 0.
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_NO_MORE_FILES) {
            const std::uint16_t code = DosErrorFromWin32(error);
            return HostResult{-1, code == DosError::kFileNotFound ? DosError::kPathNotFound : code};
        }
    } else {
        state->hasPending = true;
    }
    state_ = std::move(state);
    return HostResult{0, 0};
}

HostResult Directory::OpenChild(const std::string& name, Directory& child) const {
    // The child is closed first, so it stays closed on every failure below.
    child.state_.reset();
    if (!state_) {
        return HostResult{-1, DosError::kInvalidHandle};
    }
    const std::string path = JoinPath(state_->path, name);
    const DWORD attributes = ::GetFileAttributesW(Widen(path).c_str());
    // A reparse point is refused, so the walk never leaves the tree; when the attributes cannot be
    // read, Open reports why.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return HostResult{-1, DosError::kPathNotFound}; // never through a link
    }
    return child.Open(path.c_str());
}

bool Directory::isOpen() const {
    return state_ != nullptr;
}

HostResult Directory::Facts(HostFileInfo& info) const {
    if (!state_) {
        return HostResult{-1, DosError::kInvalidHandle};
    }
    // Passing true follows links, giving the facts of what the directory path leads to.
    return HostStat(state_->path.c_str(), info, true);
}

bool Directory::Next(DirectoryEntry& entry) {
    if (!state_) {
        return false;
    }
    for (;;) {
        if (!state_->hasPending) {
            // No handle means the search was empty at Open; FindNextFileW must not be called then.
            if (state_->find == INVALID_HANDLE_VALUE) {
                return false;
            }
            if (!::FindNextFileW(state_->find, &state_->pending)) {
                const DWORD error = ::GetLastError();
                state_->error = error == ERROR_NO_MORE_FILES ? 0 : DosErrorFromWin32(error);
                return false;
            }
        }
        // Cleared before the dot check, so a skipped "." or ".." makes the loop fetch the next
        // entry.
        state_->hasPending = false;
        const wchar_t* name = state_->pending.cFileName;
        if (name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'))) {
            continue;
        }
        entry.name = Narrow(name);
        entry.type = TypeOfAttributes(state_->pending.dwFileAttributes);
        // Facts are left empty here; a caller that needs them asks EntryFactsOf.
        entry.facts = HostFileInfo{};
        return true;
    }
}

std::uint16_t Directory::error() const {
    // A directory never opened reports the invalid-handle code, so it is never taken for a listing
    // that ended cleanly.
    return state_ ? state_->error : DosError::kInvalidHandle;
}

HostResult Directory::EntryFactsOf(const std::string& name, HostFileInfo& info,
                                   bool followLinks) const {
    // Cleared before the state check, so the caller never keeps facts from an earlier call.
    info = HostFileInfo{};
    if (!state_) {
        return HostResult{-1, DosError::kInvalidHandle};
    }
    return HostStat(JoinPath(state_->path, name).c_str(), info, followLinks);
}

HostResult Directory::OpenFile(const std::string& name) const {
    if (!state_) {
        return HostResult{-1, DosError::kInvalidHandle};
    }
    return HostOpenRegular(JoinPath(state_->path, name).c_str());
}

HostResult Directory::RemoveEntry(const std::string& name) const {
    if (!state_) {
        return HostResult{-1, DosError::kInvalidHandle};
    }
    const std::wstring path = Widen(JoinPath(state_->path, name));
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return HostResult{-1, LastDosError()};
    }
    // The read-only mark is cleared first because DeleteFileW refuses a read-only file; the result
    // is not checked, since the removal reports any failure.
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        ::SetFileAttributesW(path.c_str(),
                             attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    }
    // A link to a directory goes as a directory entry; its target stays.
    const bool removed = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0
                             ? ::RemoveDirectoryW(path.c_str()) != FALSE
                             : ::DeleteFileW(path.c_str()) != FALSE;
    return removed ? HostResult{0, 0} : HostResult{-1, LastDosError()};
}

// Does nothing on this host; the parameter is unused.
void Directory::OpenUpChild(const std::string& /*name*/) const {
    // Listing is never refused to an owner here; a read-only mark is cleared on removal.
}

HostResult Directory::OpenCheckedFile(const std::string& name) const {
    if (!state_) {
        return HostResult{-1, DosError::kInvalidHandle};
    }
    const std::string path = JoinPath(state_->path, name);
    const DWORD attributes = ::GetFileAttributesW(Widen(path).c_str());
    // Unlike OpenChild, a reparse point here reads as access denied.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return HostResult{-1, DosError::kAccessDenied}; // a link took the file's place
    }
    return HostOpenRegular(path.c_str());
}

HostResult ListDirectory(const char* path, std::vector<DirectoryEntry>& entries, EntryFacts facts) {
    // Cleared first, so an early failure leaves an empty list.
    entries.clear();
    if (const std::uint16_t error = CheckDirectory(path); error != 0) {
        return HostResult{-1, error};
    }
    WIN32_FIND_DATAW data{};
    HANDLE find = ::FindFirstFileW(Widen(JoinPath(path, "*")).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        // An empty directory succeeds with a count of 0.
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES) {
            return HostResult{0, 0};
        }
        return HostResult{-1, DosErrorFromWin32(error)};
    }
    do {
        const wchar_t* name = data.cFileName;
        if (name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'))) {
            continue;
        }
        DirectoryEntry entry;
        entry.name = Narrow(name);
        entry.type = TypeOfAttributes(data.dwFileAttributes);
        // The search reports the entry's own facts already; a link's target needs a look.
        if (facts == EntryFacts::kEntry ||
            (facts == EntryFacts::kTarget && entry.type != EntryType::kSymlink)) {
            // The search data serve for kEntry, and for kTarget when the entry is no link. A link
            // under kTarget is followed and a failed look leaves its facts empty; any other mode
            // leaves all facts empty.
            FillFromFind(data, entry.facts);
        } else if (facts == EntryFacts::kTarget) {
            (void)HostStat(JoinPath(path, entry.name).c_str(), entry.facts, true);
        }
        entries.push_back(std::move(entry));
    } while (::FindNextFileW(find, &data));
    // Read before FindClose, which could change the last error.
    const DWORD error = ::GetLastError();
    ::FindClose(find);
    // A failure in mid-listing returns its code, and the entries found so far stay in `entries`,
    // unsorted.
    if (error != ERROR_NO_MORE_FILES) {
        return HostResult{-1, DosErrorFromWin32(error)};
    }
    // The sort compares name bytes, so the order does not depend on how the search returned them.
    std::sort(entries.begin(), entries.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
    return HostResult{static_cast<std::int64_t>(entries.size()), 0};
}

} // namespace qs::platform
