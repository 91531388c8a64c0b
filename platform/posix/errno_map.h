// Host errno values turned into the DOS error codes the kit reports.
#pragma once

#include <cstdint>

namespace qs::platform {

// DOS code for a failed host call on `path` (may be null when the call had no path). ENOENT is
// 2, or 3 when a directory on the way to the file is missing, as DOS tells the two apart.
std::uint16_t DosErrorFromErrno(int err, const char* path = nullptr);

} // namespace qs::platform
