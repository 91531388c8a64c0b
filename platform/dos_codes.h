// The DOS error codes: the one numbering of failures that the host calls (HostResult), the
// DOS-style wrappers (LastFileError) and Status all report in.
#pragma once

#include <cstdint>

namespace qs::DosError {

inline constexpr std::uint16_t kNone = 0;
inline constexpr std::uint16_t kInvalidFunction = 1;
inline constexpr std::uint16_t kFileNotFound = 2;
inline constexpr std::uint16_t kPathNotFound = 3;
inline constexpr std::uint16_t kTooManyOpenFiles = 4;
inline constexpr std::uint16_t kAccessDenied = 5;
inline constexpr std::uint16_t kInvalidHandle = 6;
inline constexpr std::uint16_t kNotEnoughMemory = 8;
inline constexpr std::uint16_t kInvalidAccess = 12;
inline constexpr std::uint16_t kInvalidDrive = 15;
inline constexpr std::uint16_t kNoMoreFiles = 18;
inline constexpr std::uint16_t kWriteProtected = 19;
inline constexpr std::uint16_t kDriveNotReady = 21;
inline constexpr std::uint16_t kGeneralFailure = 31;
inline constexpr std::uint16_t kDiskFull = 39;
inline constexpr std::uint16_t kFileExists = 80;

} // namespace qs::DosError
