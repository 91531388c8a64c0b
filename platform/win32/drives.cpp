/*
 * Builds the list of Windows drive letters with each drive's kind, and its label, network name or
 * substitution. HostDriveLetters walks the logical drive strings and resolves a substituted drive
 * to the drive it shows, taking that drive's type and label. It asks the network for a remote
 * drive's share name. The system's critical-error boxes are off for the calling thread during the
 * walk and restored afterwards. HostDriveLabel reads the label of a single root.
 */
#include "platform/drives.h"

#include "platform/win32/wide.h"

#include <cwchar>
#include <cwctype>
#include <vector>
#include <windows.h>
#include <winnetwk.h>

namespace qs::platform {
namespace {

// DRIVE_UNKNOWN and any other value become kUnknown.
DriveType TypeOf(UINT type) {
    switch (type) {
    case DRIVE_REMOVABLE:
        return DriveType::kRemovable;
    case DRIVE_FIXED:
        return DriveType::kFixed;
    case DRIVE_REMOTE:
        return DriveType::kRemote;
    case DRIVE_CDROM:
        return DriveType::kCdRom;
    case DRIVE_RAMDISK:
        return DriveType::kRamDisk;
    default:
        return DriveType::kUnknown;
    }
}

std::string LabelOf(const std::wstring& root) {
    wchar_t label[MAX_PATH + 1]{};
    if (!::GetVolumeInformationW(root.c_str(), label, MAX_PATH + 1, nullptr, nullptr, nullptr,
                                 nullptr, 0)) {
        // Any failure gives an empty label.
        return {};
    }
    return Narrow(label);
}

// The root of the drive whose folder the drive shows ("\??\C:\some\folder" behind it), or
// the empty text for a drive of its own.
std::wstring SubstitutedRoot(const std::wstring& root) {
    const std::wstring local = root.substr(0, 2);
    wchar_t target[MAX_PATH + 8]{};
    // QueryDosDeviceW takes the "X:" form without a backslash.
    if (::QueryDosDeviceW(local.c_str(), target, MAX_PATH + 8) == 0) {
        return {};
    }
    const std::wstring text(target);
    if (text.size() < 6 || text.compare(0, 4, L"\\??\\") != 0 || text[5] != L':' ||
        !std::iswalpha(text[4])) {
        return {};
    }
    return text.substr(4, 2) + L"\\";
}

std::string RemoteNameOf(const std::wstring& root) {
    const std::wstring local = root.substr(0, 2); // "X:"
    std::vector<wchar_t> name(MAX_PATH + 1);
    // The first call uses MAX_PATH + 1 characters. On ERROR_MORE_DATA, `size` holds the length
    // needed, and the buffer grows by one more for a single retry. Any other result gives the
    // empty text.
    for (int attempt = 0; attempt < 2; ++attempt) {
        DWORD size = static_cast<DWORD>(name.size());
        const DWORD result = ::WNetGetConnectionW(local.c_str(), name.data(), &size);
        if (result == NO_ERROR) {
            return Narrow(name.data());
        }
        if (result != ERROR_MORE_DATA) {
            break;
        }
        name.resize(size + 1);
    }
    return {};
}

} // namespace

std::vector<DriveLetter> HostDriveLetters() {
    // No "insert a disk" box from the system for an empty drive while the list is built.
    DWORD previousMode = 0;
    ::SetThreadErrorMode(SEM_FAILCRITICALERRORS, &previousMode);
    std::vector<DriveLetter> drives;
    // 26 letters times 4 characters ("C:\" plus its terminator), plus the closing terminator: 105.
    std::vector<wchar_t> roots(4 * 26 + 1);
    const DWORD length = ::GetLogicalDriveStringsW(static_cast<DWORD>(roots.size()), roots.data());
    // A length of 0 means failure, and a length at or above the buffer size means it was too
    // small; either gives an empty list.
    if (length != 0 && length < roots.size()) {
        // Roots follow one another, each ending in a terminator, and an empty string ends the
        // list.
        for (const wchar_t* root = roots.data(); *root != L'\0'; root += std::wcslen(root) + 1) {
            const std::wstring wideRoot(root);
            const std::wstring substituted = SubstitutedRoot(wideRoot);
            // A substituted drive is of the kind of the drive it shows, and has its label.
            const std::wstring& volume = substituted.empty() ? wideRoot : substituted;
            const UINT type = ::GetDriveTypeW(volume.c_str());
            // Letters with no volume behind them are left out.
            if (type == DRIVE_NO_ROOT_DIR) {
                continue;
            }
            DriveLetter drive;
            drive.root = Narrow(wideRoot);
            drive.type = TypeOf(type);
            drive.substituteFor = Narrow(substituted);
            // Labels are read only for fixed and RAM drives; removable and CD drives get none
            // here.
            if (type == DRIVE_FIXED || type == DRIVE_RAMDISK) {
                drive.label = LabelOf(volume);
            } else if (type == DRIVE_REMOTE) {
                drive.remoteName = RemoteNameOf(volume);
            }
            drives.push_back(std::move(drive));
        }
    }
    ::SetThreadErrorMode(previousMode, nullptr);
    return drives;
}

std::string HostDriveLabel(const std::string& root) {
    // The root must begin with a letter and a colon, and only those two characters count: "E:\x"
    // asks for "E:\".
    if (root.size() < 2 || root[1] != ':') {
        return {};
    }
    return LabelOf(Widen(root.substr(0, 2)) + L"\\");
}

} // namespace qs::platform
