// Reading a whole file through the file layer in one pass: regular files, pipes and devices
// alike, so an input that can be read only once is read only once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qs {

struct WholeFile {
    std::string bytes;
    // 0, or the DOS code of the open or read that failed.
    std::uint16_t error = 0;
    // The file holds more than the limit; reading stopped there.
    bool tooLarge = false;

    bool ok() const { return error == 0 && !tooLarge; }
};

// Reads `path` to its end. A regular file gets its room at once, so the bytes are not copied
// as they grow; a pipe or device grows the buffer instead. More than `limit` bytes stops the
// read, which keeps an endless source from eating all memory.
WholeFile ReadWholeFile(const std::string& path, std::size_t limit);

} // namespace qs
