// The one owner of an open file handle of the file layer: closes it when it goes out of scope.
// Closing is a host call, never a wrapper: it leaves LastFileError as the steps before it left
// it, so a failure can be read after the file it happened in is gone.
#pragma once

#include "platform/file.h"
#include "util/fileio.h"

#include <cstdint>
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
    // Closes now; 0, or the DOS code of a failed close.
    std::uint16_t Close() {
        if (handle_ == kInvalidHandle) {
            return 0;
        }
        return platform::HostClose(std::exchange(handle_, kInvalidHandle)).error;
    }

private:
    FileHandle handle_ = kInvalidHandle;
};

} // namespace qs
