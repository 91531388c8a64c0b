/*
 * Uses a lock file held open as a process-wide mutex. Acquire creates or opens the file, denies
 * write access to others and marks it delete-on-close, writes the note into it, and keeps the
 * handle in State. Release, or destruction, closes the handle, which also removes the file. A
 * second taker fails with a sharing violation and can read the note to learn who holds the lock.
 */
#include "platform/file_lock.h"

#include "platform/win32/error_map.h"
#include "platform/win32/wide.h"

#include <windows.h>

namespace qs::platform {

struct FileLock::State {
    // INVALID_HANDLE_VALUE means no lock is held.
    HANDLE handle = INVALID_HANDLE_VALUE;
};

std::int64_t CurrentProcessId() {
    return static_cast<std::int64_t>(::GetCurrentProcessId());
}

FileLock::FileLock() : state_(std::make_unique<State>()) {}

FileLock::~FileLock() {
    Release();
}

bool FileLock::locked() const {
    return state_->handle != INVALID_HANDLE_VALUE;
}

void FileLock::Release() {
    if (state_->handle != INVALID_HANDLE_VALUE) {
        ::CloseHandle(state_->handle); // the file goes with the handle (delete on close)
        state_->handle = INVALID_HANDLE_VALUE;
    }
}

namespace {

std::string ReadNote(const std::wstring& path) {
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return {};
    }
    // At most 256 bytes of the holder's note are read; a longer note is cut.
    std::string note(256, '\0');
    DWORD got = 0;
    if (::ReadFile(file, note.data(), static_cast<DWORD>(note.size()), &got, nullptr) == FALSE) {
        got = 0;
    }
    ::CloseHandle(file);
    note.resize(got);
    return note;
}

} // namespace

HostResult FileLock::Acquire(const std::string& path, const std::string& note, bool& held,
                             std::string& holder) {
    held = false;
    holder.clear();
    // A lock this object already holds is dropped first, which deletes its file.
    Release();
    const std::wstring wide = Widen(path);
    // Exclusive for writing: a second taker's open fails with a sharing violation while this
    // handle is open; readers may still see who holds it.
    HANDLE file =
        ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr,
                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        // held is set only for sharing or lock violations; any other failure leaves it false and
        // holder empty.
        if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) {
            held = true;
            holder = ReadNote(wide);
        }
        return HostResult{-1, DosErrorFromWin32(error)};
    }
    DWORD written = 0;
    // The new handle starts at offset 0, so SetEndOfFile empties a file that OPEN_ALWAYS found
    // existing before the note is written.
    if (::SetEndOfFile(file) == FALSE ||
        ::WriteFile(file, note.data(), static_cast<DWORD>(note.size()), &written, nullptr) ==
            FALSE) {
        // Closing the handle here also deletes the file, because of delete-on-close.
        const std::uint16_t code = LastDosError();
        ::CloseHandle(file);
        return HostResult{-1, code};
    }
    state_->handle = file;
    return HostResult{0, 0};
}

} // namespace qs::platform
