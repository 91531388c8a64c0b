// Drive letters and their kinds, on a host that has them. A host without drive letters
// describes its file systems by the mount table instead (system.h), and lists no letters here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qs::platform {

// The kind the host itself reports for a drive letter.
enum class DriveType : std::uint8_t {
    kUnknown,   // the host cannot tell
    kRemovable, // floppy, memory card, USB stick
    kFixed,
    kRemote, // a network share
    kCdRom,
    kRamDisk,
};

struct DriveLetter {
    std::string root; // "C:\", as the host lists it
    DriveType type = DriveType::kUnknown;
    // The volume label; read only for fixed drives and RAM disks, so that listing the drives
    // never waits for removable media, a spinning CD or the network.
    std::string label;
    std::string remoteName; // the share a network drive stands for, when the host says
    // For a drive that shows a folder of another drive (SUBST): that drive's root ("C:\"), and
    // the kind and label are those of that drive.
    std::string substituteFor;
};

// The host's drive letters in order (A: first); letters without a root directory are left
// out. Empty on a host without drive letters.
std::vector<DriveLetter> HostDriveLetters();

// The volume label of the drive whose root is `root` ("A:\"), read now, so it may wait for
// removable media; empty when the volume has none, and on a host without drive letters.
std::string HostDriveLabel(const std::string& root);

} // namespace qs::platform
