#include "platform/win32/error_map.h"

#include <windows.h>

namespace qs::platform {

std::uint16_t DosErrorFromWin32(unsigned long error) {
    switch (error) {
    case ERROR_SUCCESS:
        return 0;
    case ERROR_FILE_NOT_FOUND:
        return 2;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
        return 3;
    case ERROR_TOO_MANY_OPEN_FILES:
        return 4;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_DIR_NOT_EMPTY:
    case ERROR_CANT_ACCESS_FILE:
        return 5;
    case ERROR_INVALID_HANDLE:
        return 6;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return 8;
    case ERROR_INVALID_DRIVE:
        return 15;
    case ERROR_WRITE_PROTECT:
        return 19;
    case ERROR_NOT_READY:
        return 21;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
        return 39;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return 80;
    default:
        return 31;
    }
}

std::uint16_t LastDosError() {
    return DosErrorFromWin32(::GetLastError());
}

} // namespace qs::platform
