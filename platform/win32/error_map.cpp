/*
 * Translates Win32 error codes into the DOS error codes the kit reports. Several Win32 codes with
 * the same meaning share one DOS code, and LastDosError applies the same translation to the
 * calling thread's last error.
 */
#include "platform/win32/error_map.h"

#include "platform/dos_codes.h"

#include <windows.h>

namespace qs::platform {

std::uint16_t DosErrorFromWin32(unsigned long error) {
    // The switch keys on the symbolic constants, not on their numbers. A Win32 code whose number
    // happens to equal a DOS code still needs its own label here to come out as that code.
    switch (error) {
    case ERROR_SUCCESS:
        return 0;
    case ERROR_FILE_NOT_FOUND:
        return DosError::kFileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
        return DosError::kPathNotFound;
    case ERROR_TOO_MANY_OPEN_FILES:
        return DosError::kTooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_DIR_NOT_EMPTY:
    case ERROR_CANT_ACCESS_FILE:
        return DosError::kAccessDenied;
    case ERROR_INVALID_HANDLE:
        return DosError::kInvalidHandle;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return DosError::kNotEnoughMemory;
    case ERROR_INVALID_DRIVE:
        return DosError::kInvalidDrive;
    case ERROR_WRITE_PROTECT:
        return DosError::kWriteProtected;
    case ERROR_NOT_READY:
        return DosError::kDriveNotReady;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
        return DosError::kDiskFull;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return DosError::kFileExists;
    // Any code without a label, whatever its number, becomes general failure.
    default:
        return DosError::kGeneralFailure;
    }
}

std::uint16_t LastDosError() {
    // Must run right after the failing call, before any other Win32 call can replace the thread's
    // last error.
    return DosErrorFromWin32(::GetLastError());
}

} // namespace qs::platform
