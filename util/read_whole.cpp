#include "util/read_whole.h"

#include "platform/file.h"
#include "util/fileio.h"
#include "util/scoped_file.h"

#include <algorithm>
#include <cstdint>

namespace qs {

void ByteBlock::Reserve(std::size_t capacity) {
    if (capacity <= capacity_) {
        return;
    }
    const std::size_t grown = std::max(capacity, capacity_ + capacity_ / 2);
    auto bigger = std::make_unique_for_overwrite<char[]>(grown);
    std::copy_n(data_.get(), size_, bigger.get());
    data_ = std::move(bigger);
    capacity_ = grown;
}

WholeBlock ReadWholeBlock(const std::string& path, std::size_t limit) {
    constexpr std::uint32_t kChunk = 65536;
    WholeBlock whole;
    const platform::HostResult opened = platform::HostOpen(path.c_str(), kOpenRead);
    if (!opened.ok()) {
        whole.error = opened.error;
        return whole;
    }
    const ScopedFile file(static_cast<FileHandle>(opened.value));
    // The facts come from the open file, not from a second look-up by name. The room for one
    // more chunk lets the read that finds the end come without growing the block.
    platform::HostFileInfo info;
    if (platform::HostFstat(file.get(), info).ok() && info.isRegular && info.size <= limit) {
        whole.bytes.Reserve(static_cast<std::size_t>(info.size) + kChunk);
    }
    for (;;) {
        // What room is left, in one read: a regular file comes in one call and one more that
        // finds its end.
        const std::size_t room = whole.bytes.capacity() - whole.bytes.size();
        // One byte past the limit tells a source that is too large; no more is asked for.
        const std::size_t allowed = limit - whole.bytes.size();
        const std::size_t want =
            std::min({std::clamp<std::size_t>(room, kChunk, std::size_t{1} << 30),
                      allowed == SIZE_MAX ? allowed : allowed + 1});
        const platform::HostResult got =
            platform::HostRead(file.get(), whole.bytes.Append(want), want);
        if (!got.ok()) {
            whole.error = got.error;
            return whole;
        }
        whole.bytes.Commit(static_cast<std::size_t>(got.value));
        if (got.value == 0) {
            return whole;
        }
        if (whole.bytes.size() > limit) {
            whole.tooLarge = true;
            return whole;
        }
    }
}

WholeFile ReadWholeFile(const std::string& path, std::size_t limit) {
    WholeBlock block = ReadWholeBlock(path, limit);
    WholeFile whole;
    whole.bytes.assign(block.bytes.view());
    whole.error = block.error;
    whole.tooLarge = block.tooLarge;
    return whole;
}

} // namespace qs
