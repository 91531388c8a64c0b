// Giving a file a DOS date, time and attribute byte, as an archive stores them. The wrappers
// FileSetTime and FileSetAttributes of util/fileio.h are these with LastFileError.
#pragma once

#include "platform/file.h"

#include <cstdint>

namespace qs {

// Only read-only (01h) has a host meaning for permissions: it clears every write permission,
// its absence gives the owner write permission back; hidden and system go where the host
// keeps them.
platform::HostResult SetDosAttributes(const char* path, std::uint8_t attributes);
// Packed DOS date (high word) and time (low word), taken as local time; sets the modification
// (and access) time. A directory is refused with 5, as DOS opens files only.
platform::HostResult SetDosTime(const char* path, std::uint32_t dosDateTime);

} // namespace qs
