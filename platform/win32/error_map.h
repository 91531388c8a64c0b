// Win32 error codes to the DOS codes the kit reports. Most Win32 codes below 90 are the DOS
// codes themselves; the rest are mapped by meaning:
//   2 file not found, 3 path not found (also 123 bad name, 161 bad path, 206 name too long,
//   267 not a directory), 4 too many open files, 5 access denied (also 32 sharing violation,
//   33 lock violation, 145 directory not empty, 1920 cannot be accessed), 6 invalid handle,
//   8 out of memory (also 14), 15 invalid drive, 19 write protected, 21 drive not ready,
//   39 disk full (also 112 ERROR_DISK_FULL), 80 file exists (also 183 already exists),
//   anything else 31 (general failure).
#pragma once

#include <cstdint>

namespace qs::platform {

std::uint16_t DosErrorFromWin32(unsigned long error);
// The same for the calling thread's last error.
std::uint16_t LastDosError();

} // namespace qs::platform
