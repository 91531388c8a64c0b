// The one owner of an open file handle of the file layer: closes it when it goes out of scope.
#pragma once

#include "util/fileio.h"

#include <utility>

namespace qs {

class ScopedFile {
public:
    ScopedFile() = default;
    explicit ScopedFile(FileHandle handle) : handle_(handle) {}
    ~ScopedFile() { Close(); }
    ScopedFile(const ScopedFile&) = delete;
    ScopedFile& operator=(const ScopedFile&) = delete;
    ScopedFile(ScopedFile&& other) noexcept
        : handle_(std::exchange(other.handle_, kInvalidHandle)) {}
    ScopedFile& operator=(ScopedFile&& other) noexcept {
        if (this != &other) {
            Close();
            handle_ = std::exchange(other.handle_, kInvalidHandle);
        }
        return *this;
    }

    FileHandle get() const { return handle_; }
    bool valid() const { return handle_ != kInvalidHandle; }
    // Closes now; 0, or -1 when the close failed (LastFileError tells why).
    int Close() {
        if (handle_ == kInvalidHandle) {
            return 0;
        }
        const int result = FileClose(std::exchange(handle_, kInvalidHandle));
        return result == -1 ? -1 : 0;
    }

private:
    FileHandle handle_ = kInvalidHandle;
};

} // namespace qs
