#include "util/file_stamp.h"

#include "platform/hidden_system.h"

#include <ctime>

namespace qs {

namespace {

constexpr std::uint8_t kAttrReadOnly = 0x01;

} // namespace

platform::HostResult SetDosAttributes(const char* path, std::uint8_t attributes) {
    platform::HostFileInfo info;
    if (const platform::HostResult seen = platform::HostStat(path, info); !seen.ok()) {
        return seen;
    }
    // Read-only is the owner's write permission; hidden and system are kept where the host
    // keeps them (Windows), and elsewhere hidden follows the name. Archive has no counterpart.
    if (const platform::HostResult kept = platform::HostSetHiddenSystem(
            path, attributes & (platform::kHiddenFlag | platform::kSystemFlag));
        !kept.ok()) {
        return kept;
    }
    unsigned permissions = info.permissions;
    if ((attributes & kAttrReadOnly) != 0) {
        permissions &= ~0222U;
    } else {
        permissions |= 0200U;
    }
    if (permissions == info.permissions) {
        return platform::HostResult{};
    }
    return platform::HostChmod(path, permissions);
}

platform::HostResult SetDosTime(const char* path, std::uint32_t dosDateTime) {
    const unsigned date = dosDateTime >> 16;
    const unsigned time = dosDateTime & 0xFFFFU;
    std::tm local{};
    local.tm_year = static_cast<int>((date >> 9) & 0x7F) + 80; // years from 1980
    local.tm_mon = static_cast<int>((date >> 5) & 0x0F) - 1;
    local.tm_mday = static_cast<int>(date & 0x1F);
    local.tm_hour = static_cast<int>((time >> 11) & 0x1F);
    local.tm_min = static_cast<int>((time >> 5) & 0x3F);
    local.tm_sec = static_cast<int>(time & 0x1F) * 2;
    local.tm_isdst = -1; // the stamp is local wall-clock time; let the host decide on DST
    const std::time_t when = std::mktime(&local);
    if (when == static_cast<std::time_t>(-1)) {
        return platform::HostResult{-1, DosError::kGeneralFailure};
    }
    platform::HostFileInfo info;
    if (const platform::HostResult seen = platform::HostStat(path, info); !seen.ok()) {
        return seen;
    }
    if (info.isDirectory) {
        return platform::HostResult{-1, DosError::kAccessDenied}; // DOS opens files only
    }
    return platform::HostSetModified(path, when);
}

} // namespace qs
