#include "util/read_whole.h"

#include "platform/file.h"
#include "util/fileio.h"
#include "util/scoped_file.h"

namespace qs {

WholeFile ReadWholeFile(const std::string& path, std::size_t limit) {
    constexpr std::uint32_t kChunk = 65536;
    WholeFile whole;
    const ScopedFile file(FileOpen(path.c_str(), kOpenRead));
    if (!file.valid()) {
        whole.error = LastFileError;
        return whole;
    }
    // The facts come from the open file, not from a second look-up by name.
    platform::HostFileInfo info;
    if (platform::HostFstat(file.get(), info).ok() && info.isRegular && info.size <= limit) {
        whole.bytes.reserve(static_cast<std::size_t>(info.size) + kChunk);
    }
    for (;;) {
        const std::size_t used = whole.bytes.size();
        whole.bytes.resize(used + kChunk);
        const std::int32_t got = FileRead(file.get(), whole.bytes.data() + used, kChunk);
        if (got < 0) {
            whole.error = LastFileError;
            whole.bytes.resize(used);
            return whole;
        }
        whole.bytes.resize(used + static_cast<std::size_t>(got));
        if (got == 0) {
            return whole;
        }
        if (whole.bytes.size() > limit) {
            whole.tooLarge = true;
            return whole;
        }
    }
}

} // namespace qs
