// Reading a whole file through the file layer in one pass: regular files, pipes and devices
// alike, so an input that can be read only once is read only once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace qs {

// Bytes in one block of their own that is not cleared before it is filled: a large file is
// written to memory once, by the read, not twice.
class ByteBlock {
public:
    ByteBlock() = default;

    const char* data() const { return data_.get(); }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::size_t capacity() const { return capacity_; }
    std::string_view view() const { return {data_.get(), size_}; }
    // Hands the block over; the object is empty afterwards.
    std::unique_ptr<char[]> Release() {
        size_ = 0;
        capacity_ = 0;
        return std::move(data_);
    }

    // Room for at least `capacity` bytes, keeping those held.
    void Reserve(std::size_t capacity);
    // Room for `count` more bytes behind those held; fill them, then Commit what was filled.
    char* Append(std::size_t count) {
        Reserve(size_ + count);
        return data_.get() + size_;
    }
    void Commit(std::size_t count) { size_ += count; }

private:
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

struct WholeBlock {
    ByteBlock bytes;
    // 0, or the DOS code of the open or read that failed.
    std::uint16_t error = 0;
    // The file holds more than the limit; reading stopped there.
    bool tooLarge = false;

    bool ok() const { return error == 0 && !tooLarge; }
};

// Reads `path` to its end. A regular file gets its room at once; a pipe or device grows the
// block instead. More than `limit` bytes stops the read, which keeps an endless source from
// eating all memory.
WholeBlock ReadWholeBlock(const std::string& path, std::size_t limit);

struct WholeFile {
    std::string bytes;
    // 0, or the DOS code of the open or read that failed.
    std::uint16_t error = 0;
    // The file holds more than the limit; reading stopped there.
    bool tooLarge = false;

    bool ok() const { return error == 0 && !tooLarge; }
};

// The same into a string.
WholeFile ReadWholeFile(const std::string& path, std::size_t limit);

} // namespace qs
