// Drives and their kinds. The DOS decision table is a pure function of the drive's facts. A
// host with drive letters lists them with the kind it reports for each; on a host without them
// the mounted file systems stand in for drives, each named by its mount point.
#pragma once

#include "platform/drives.h"
#include "platform/mounts.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

using DriveKind = std::uint8_t;

namespace DriveKinds {
inline constexpr DriveKind kFloppy360K = 0;
inline constexpr DriveKind kFloppy720K = 1;
inline constexpr DriveKind kFloppy1200K = 2;
inline constexpr DriveKind kFloppy1440K = 3;
inline constexpr DriveKind kOtherFloppy = 4;
inline constexpr DriveKind kFixed = 5;
inline constexpr DriveKind kRamDisk = 6;
inline constexpr DriveKind kCdRom = 7;
inline constexpr DriveKind kSubstituted = 8;
inline constexpr DriveKind kNetwork = 11;
inline constexpr DriveKind kUnrecognised = 12;
inline constexpr DriveKind kNoDrive = 13;
} // namespace DriveKinds

// What the classification looks at: the CD-ROM and remote answers, the drive parameter block
// (drive number, number of FATs, highest cluster) and the media descriptor.
struct DriveFacts {
    bool cdRom = false;
    bool remote = false;
    bool hasParamBlock = false;
    std::uint8_t driveNumber = 0;      // the drive asked about, 0 for A
    std::uint8_t blockDriveNumber = 0; // the drive the parameter block belongs to
    std::uint8_t fatCount = 2;
    std::uint8_t mediaDescriptor = 0xF8;
    std::uint16_t highestCluster = 0;
};

// The DOS decision table: CD-ROM, network, no drive, substituted, RAM disk (one FAT), fixed
// (F8h), floppies by media descriptor and highest cluster, otherwise unrecognised.
DriveKind ClassifyDrive(const DriveFacts& facts);

// One line of the host's mount table (/proc/self/mountinfo), or one drive letter.
struct MountEntry {
    unsigned major = 0;
    unsigned minor = 0;
    std::string root;       // the directory of the file system that is mounted ("/" unless bound)
    std::string mountPoint; // the drive's name
    std::string fsType;
    std::string source;
    bool removable = false; // the block device reports removable media
    // Set for a drive letter: the kind the host reports, which takes the place of the file
    // system type, its volume label, and for a substituted drive the root of the drive whose
    // files it shows (which takes the place of a bind mount's device).
    std::optional<platform::DriveType> letterType;
    std::string label;
    std::string substituteFor;
};

class MountTable {
public:
    // Answers whether the block device major:minor holds removable media.
    using RemovableProbe = platform::RemovableProbe;

    // Lines that cannot be read are skipped.
    static MountTable Parse(std::string_view mountinfo, const RemovableProbe& removable = {});
    // A table of drive letters, each named by its root (C:\ and the like) and found as "C:",
    // "c:\" or "C:/" alike. The share behind a network drive is its source.
    static MountTable FromDriveLetters(const std::vector<platform::DriveLetter>& letters);
    // The mounts the platform read from a mount table.
    static MountTable FromMounts(const std::vector<platform::HostMount>& mounts);
    // The running host's drive letters, or on a host without them its mount table; empty when
    // neither can be read.
    static MountTable ReadHost();

    const std::vector<MountEntry>& Entries() const { return entries_; }
    // The visible mount on exactly that mount point (the last one stacked there), or the
    // drive letter named, or nullptr.
    const MountEntry* Find(std::string_view mountPoint) const;
    // The mount that actually holds a bind mount's files (the drive behind a substituted
    // drive letter), or nullptr when `entry` is not one (or the file system behind it is not
    // mounted anywhere visible).
    const MountEntry* PhysicalOf(const MountEntry& entry) const;

private:
    std::vector<MountEntry> entries_;
};

// Host drives: `drive` is a drive letter or a mount point (a path; it is expanded and
// normalised first).
bool DriveExists(std::string_view drive, const MountTable& table);
bool IsCdRomDrive(std::string_view drive, const MountTable& table);
bool IsRemoteDrive(std::string_view drive, const MountTable& table);
// The facts the classification needs, as the mount table gives them: iso9660/udf CD-ROM,
// nfs/cifs/smb3/sshfs remote, tmpfs/ramfs one FAT, vfat/msdos on removable media a floppy
// descriptor, a bind mount a parameter block of another drive, everything else fixed. A drive
// letter by its reported kind: removable media a floppy descriptor, a kind the host cannot
// tell an unrecognised descriptor.
DriveFacts HostDriveFacts(std::string_view drive, const MountTable& table);
DriveKind ClassifyDrive(std::string_view drive, const MountTable& table);
// The mount point that holds a bind mount's files, or `drive` unchanged.
std::string PhysicalDriveLetter(std::string_view drive, const MountTable& table);
// The file system's label as the host's udev links name it, or for a FAT volume without such a
// link as its device holds it; the empty text when neither says.
std::string VolumeLabel(std::string_view drive, const MountTable& table);
// The same with the links looked for in `labelDirectory` instead of /dev/disk/by-label.
std::string VolumeLabelFrom(std::string_view drive, const MountTable& table,
                            const std::string& labelDirectory);

// The same over the running host's mount table, read afresh by each call.
bool DriveExists(std::string_view drive);
bool IsCdRomDrive(std::string_view drive);
bool IsRemoteDrive(std::string_view drive);
DriveKind ClassifyDrive(std::string_view drive);
std::string PhysicalDriveLetter(std::string_view drive);
std::string VolumeLabel(std::string_view drive);

// One drive of the chooser's list, in mount-table order. Pseudo file systems (proc, sysfs,
// cgroups and the like) are left out.
struct HostDrive {
    std::string mountPoint;
    DriveKind kind = DriveKinds::kFixed;
    bool removable = false;
    // The chooser's text after the drive: the network source for a network drive, "cd-rom"
    // for a CD-ROM, nothing for removable media, otherwise the volume label.
    std::string text;
};
std::vector<HostDrive> ListDrives(const MountTable& table);
std::vector<HostDrive> ListDrives();

} // namespace qs
