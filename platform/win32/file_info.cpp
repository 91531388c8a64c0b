/*
 * Converts what Win32 reports about a file into the kit's HostFileInfo, and converts times both
 * ways. FILETIME counts 100 ns ticks from 1601 while time_t counts seconds from 1970, so the
 * conversions shift by the epoch difference and scale by ten million. FillInfo turns attributes,
 * size and write time into type, permissions and size. FillInfoFromHandle reads those facts from
 * an open handle, adds volume serial and file index, and reports consoles and pipes as character
 * devices and fifos. OpenForFacts and HandleOf supply the handles it reads.
 */
#include "platform/win32/file_info.h"

#include <io.h>

namespace qs::platform {

namespace {
// 100 ns intervals between 1601-01-01 and 1970-01-01.
constexpr std::int64_t kEpochDifference = 116444736000000000LL;
} // namespace

std::time_t TimeFromFileTime(const FILETIME& time) {
    const std::int64_t ticks =
        (static_cast<std::int64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    // e.g. ticks equal to kEpochDifference + 10000000 give 1, one second after 1970.
    return static_cast<std::time_t>((ticks - kEpochDifference) / 10000000LL);
}

FILETIME FileTimeFromTime(std::time_t time) {
    // e.g. time 1 gives kEpochDifference + 10000000 ticks, split into low and high 32-bit halves
    // below.
    const std::int64_t ticks = static_cast<std::int64_t>(time) * 10000000LL + kEpochDifference;
    FILETIME result{};
    result.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFF);
    result.dwHighDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(ticks) >> 32);
    return result;
}

EntryType TypeOfAttributes(DWORD attributes) {
    // Reparse is tested before the directory bit, so a linked directory types as a link even
    // though isDirectory stays true in FillInfo.
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return EntryType::kSymlink;
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EntryType::kDirectory
                                                        : EntryType::kRegular;
}

void FillInfo(DWORD attributes, std::uint64_t size, const FILETIME& written, HostFileInfo& info) {
    info.exists = true;
    info.type = TypeOfAttributes(attributes);
    info.isSymlink = info.type == EntryType::kSymlink;
    info.isDirectory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // A link is never regular, whatever it points to.
    info.isRegular = !info.isDirectory && !info.isSymlink;
    if (info.isDirectory) {
        info.permissions = 0755;
    } else {
        // Whether a file runs is its name's business here, not a mode's.
        info.permissions = (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0555 : 0755;
    }
    // Directories report size 0 whatever the system gives.
    info.size = info.isDirectory ? 0 : size;
    info.modified = TimeFromFileTime(written);
}

bool FillInfoFromHandle(HANDLE handle, HostFileInfo& info) {
    BY_HANDLE_FILE_INFORMATION data{};
    if (!::GetFileInformationByHandle(handle, &data)) {
        // Consoles and pipes have no file facts: a character stream.
        const DWORD kind = ::GetFileType(handle);
        // Any other failure is a real error, with the last error left for the caller.
        if (kind == FILE_TYPE_CHAR || kind == FILE_TYPE_PIPE) {
            info = HostFileInfo{};
            info.exists = true;
            info.type = kind == FILE_TYPE_CHAR ? EntryType::kCharDevice : EntryType::kFifo;
            return true;
        }
        return false;
    }
    const std::uint64_t size =
        (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    FillInfo(data.dwFileAttributes, size, data.ftLastWriteTime, info);
    // Volume serial and file index together identify the file, standing as device and inode.
    info.device = data.dwVolumeSerialNumber;
    info.inode = (static_cast<std::uint64_t>(data.nFileIndexHigh) << 32) | data.nFileIndexLow;
    return true;
}

HANDLE HandleOf(int fd) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the CRT hands the handle over as an integer
    return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

HANDLE OpenForFacts(const std::wstring& path, bool followLinks) {
    DWORD flags = FILE_FLAG_BACKUP_SEMANTICS; // directories open too
    if (!followLinks) {
        flags |= FILE_FLAG_OPEN_REPARSE_POINT;
    }
    return ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, flags, nullptr);
}

bool IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

} // namespace qs::platform
