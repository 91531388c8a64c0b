// Facts about the running system recorded once at start.
#pragma once

#include <cstdint>

namespace qs {

// The platform level the kit emulates on a host: Windows 3.10 (major * 256 + minor). Hosts
// have no Windows version, and everything the kit does needs at least 3.10, so a host reports
// exactly that level.
inline constexpr std::uint16_t kHostWindowsVersion = 0x030A;

// Major * 256 + minor; 0 until RecordWindowsVersion runs at start.
extern std::uint16_t WindowsVersion;
void RecordWindowsVersion();

} // namespace qs
