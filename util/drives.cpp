/*
 * Answers drive questions by finding a drive name in a MountTable, which is built from the host's
 * drive letters or, on a host without them, from its mount table. The matching entry becomes
 * DriveFacts, and the DOS decision table classifies those facts. Drive-letter entries are judged
 * by the kind the host reports, and mount entries by their file-system type. PhysicalOf stands in
 * for the parameter block of another drive, so bind mounts and substituted letters classify as
 * substituted. The overloads without a table read the host afresh on every call, while ListDrives
 * reads one table and passes it to each per-drive question.
 */
#include "util/drives.h"

#include "platform/directory.h"
#include "platform/mounts.h"
#include "platform/system.h"
#include "util/fat_label.h"
#include "util/search.h"
#include "util/text.h"

#include <algorithm>
#include <cstdlib>

namespace qs {
namespace {

// The comparison is exact and case-sensitive, so "NFS" or "VFAT" matches no list.
bool IsOneOf(const std::string& value, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* name) { return value == name; });
}

bool IsCdRomType(const std::string& type) {
    return IsOneOf(type, {"iso9660", "udf"});
}

bool IsRemoteType(const std::string& type) {
    return IsOneOf(type, {"nfs", "nfs4", "cifs", "smb3", "smbfs", "sshfs", "fuse.sshfs"});
}

bool IsRamType(const std::string& type) {
    return IsOneOf(type, {"tmpfs", "ramfs"});
}

bool IsFatType(const std::string& type) {
    return IsOneOf(type, {"vfat", "msdos"});
}

// File systems that hold no user files and have no place in a drive list.
bool IsPseudoType(const std::string& type) {
    return IsOneOf(type,
                   {"proc",       "sysfs",    "devpts",    "devtmpfs",    "cgroup", "cgroup2",
                    "securityfs", "debugfs",  "tracefs",   "pstore",      "bpf",    "mqueue",
                    "hugetlbfs",  "configfs", "fusectl",   "binfmt_misc", "autofs", "efivarfs",
                    "rpc_pipefs", "nsfs",     "selinuxfs", "nfsd"});
}

// Mount entries have no letterType, so this is false for them and they never take the unknown-kind
// branch in HostDriveFacts.
bool IsLetter(const MountEntry& entry, platform::DriveType type) {
    return entry.letterType.has_value() && *entry.letterType == type;
}

// When a reported kind is set it decides on its own and fsType is ignored; IsRemote and IsRam
// below follow the same rule.
bool IsCdRom(const MountEntry& entry) {
    return entry.letterType ? *entry.letterType == platform::DriveType::kCdRom
                            : IsCdRomType(entry.fsType);
}

bool IsRemote(const MountEntry& entry) {
    return entry.letterType ? *entry.letterType == platform::DriveType::kRemote
                            : IsRemoteType(entry.fsType);
}

bool IsRam(const MountEntry& entry) {
    return entry.letterType ? *entry.letterType == platform::DriveType::kRamDisk
                            : IsRamType(entry.fsType);
}

// Whether `name` names the drive whose root is `root` ("C:\"): its letter in either case and
// the colon, with or without one separator after it.
bool NamesLetter(std::string_view root, std::string_view name) {
    if (name.substr(0, 4) == "\\\\?\\") {
        name.remove_prefix(4); // the long-path prefix names the same drive: \\?\A:\ is A:
    }
    // After the prefix the name must be two or three characters: "c:/" matches root "C:\" (size 3,
    // colon, c folds to C, '/' accepted), while "C:\dir" fails the size test and "C:x" fails the
    // separator test.
    if (root.size() < 2 || name.size() < 2 || name.size() > 3 || name[1] != ':' ||
        FoldCase(name[0]) != FoldCase(root[0])) {
        return false;
    }
    return name.size() == 2 || name[2] == '\\' || name[2] == '/';
}

// The drive named by `drive`: a letter or a mount point as written, else the mount point the
// path expands to.
const MountEntry* Lookup(std::string_view drive, const MountTable& table) {
    // The name is tried exactly as written first, and it is expanded and tried a second time only
    // when nothing matches.
    if (const MountEntry* entry = table.Find(drive)) {
        return entry;
    }
    return table.Find(ExpandFullPath(drive));
}

// Turns each \x followed by two hex digits into that byte: "MY\x20DISK" reaches '\', sees "20",
// strtol gives 32 and consumes both digits, so a blank is appended and i skips three characters.
// If strtol does not consume both digits, as with "\xZZ", the backslash is copied as it stands.
std::string DecodeLabel(std::string_view name) {
    std::string label;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
            const std::string hex(name.substr(i + 2, 2));
            char* end = nullptr;
            const long value = std::strtol(hex.c_str(), &end, 16);
            if (*end == '\0') {
                label += static_cast<char>(value);
                i += 3;
                continue;
            }
        }
        label += name[i];
    }
    return label;
}

} // namespace

// The order of the tests matters: CD-ROM and network answers come before the parameter block, and
// a block belonging to another drive number means substituted before any media check. For example,
// a block for the same drive with two FATs, media 0xF9 and highest cluster 714 gives kFloppy720K.
// Default facts have no block and give kNoDrive.
DriveKind ClassifyDrive(const DriveFacts& facts) {
    using namespace DriveKinds;
    if (facts.cdRom) {
        return kCdRom;
    }
    if (facts.remote) {
        return kNetwork;
    }
    if (!facts.hasParamBlock) {
        return kNoDrive;
    }
    if (facts.blockDriveNumber != facts.driveNumber) {
        return kSubstituted;
    }
    if (facts.fatCount == 1) {
        return kRamDisk;
    }
    const std::uint8_t media = facts.mediaDescriptor;
    if (media == 0xF8) {
        return kFixed;
    }
    if (media >= 0xF9) {
        switch (facts.highestCluster) {
        case 355:
            return kFloppy360K;
        case 714:
        case 1423:
            return kFloppy720K;
        case 2372:
            return kFloppy1200K;
        default:
            return kOtherFloppy;
        }
    }
    // Any other media below 0xF8, including 0xF0 with a different cluster count, ends as
    // kUnrecognised.
    if (media == 0xF0 && facts.highestCluster == 2848) {
        return kFloppy1440K;
    }
    return kUnrecognised;
}

MountTable MountTable::Parse(std::string_view mountinfo, const RemovableProbe& removable) {
    return FromMounts(platform::ParseMountInfo(mountinfo, removable));
}

// Entries keep mount-table order, which Find and PhysicalOf depend on: Find searches from the end
// and PhysicalOf from the start.
MountTable MountTable::FromMounts(const std::vector<platform::HostMount>& mounts) {
    MountTable table;
    for (const platform::HostMount& mount : mounts) {
        MountEntry entry;
        entry.major = mount.major;
        entry.minor = mount.minor;
        entry.root = mount.root;
        entry.mountPoint = mount.mountPoint;
        entry.fsType = mount.fsType;
        entry.source = mount.source;
        entry.removable = mount.removable;
        table.entries_.push_back(std::move(entry));
    }
    return table;
}

// Every entry gets letterType, so Find matches these entries through NamesLetter rather than by
// exact text.
MountTable MountTable::FromDriveLetters(const std::vector<platform::DriveLetter>& letters) {
    MountTable table;
    for (const platform::DriveLetter& letter : letters) {
        MountEntry entry;
        entry.mountPoint = letter.root;
        entry.source = letter.remoteName;
        entry.removable = letter.type == platform::DriveType::kRemovable;
        entry.letterType = letter.type;
        entry.label = letter.label;
        entry.substituteFor = letter.substituteFor;
        table.entries_.push_back(std::move(entry));
    }
    return table;
}

// Drive letters win whenever the host reports any, and an empty list falls back to the mount
// table.
MountTable MountTable::ReadHost() {
    const std::vector<platform::DriveLetter> letters = platform::HostDriveLetters();
    if (!letters.empty()) {
        return FromDriveLetters(letters);
    }
    return FromMounts(platform::HostMounts());
}

// The search runs backwards so that a later mount on the same point hides earlier ones. Mount
// points must match exactly, so "/mnt" and "/mnt/" are different names.
const MountEntry* MountTable::Find(std::string_view mountPoint) const {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->letterType ? NamesLetter(it->mountPoint, mountPoint)
                           : it->mountPoint == mountPoint) {
            return &*it;
        }
    }
    return nullptr;
}

// A letter whose substituteFor resolves to the letter itself counts as unsubstituted. For mounts,
// `entry` is located by its address, so only entries stacked before it are candidates, and the
// first mount of a device never has a physical drive.
const MountEntry* MountTable::PhysicalOf(const MountEntry& entry) const {
    if (entry.letterType) {
        const MountEntry* behind =
            entry.substituteFor.empty() ? nullptr : Find(entry.substituteFor);
        return behind != &entry ? behind : nullptr;
    }
    // A second mount of the same device, or of a directory inside it, is bound from the first
    // mount of the device's own root.
    for (const MountEntry& other : entries_) {
        if (&other == &entry) {
            return nullptr;
        }
        if (other.major == entry.major && other.minor == entry.minor && other.root == "/" &&
            other.mountPoint != entry.mountPoint) {
            return &other;
        }
    }
    return nullptr;
}

bool DriveExists(std::string_view drive, const MountTable& table) {
    return Lookup(drive, table) != nullptr;
}

bool IsCdRomDrive(std::string_view drive, const MountTable& table) {
    const MountEntry* entry = Lookup(drive, table);
    return entry != nullptr && IsCdRom(*entry);
}

bool IsRemoteDrive(std::string_view drive, const MountTable& table) {
    const MountEntry* entry = Lookup(drive, table);
    return entry != nullptr && IsRemote(*entry);
}

DriveFacts HostDriveFacts(std::string_view drive, const MountTable& table) {
    DriveFacts facts;
    const MountEntry* entry = Lookup(drive, table);
    if (entry == nullptr) {
        return facts;
    }
    facts.cdRom = IsCdRom(*entry);
    facts.remote = IsRemote(*entry);
    // Any found entry gets a parameter block, so only a failed lookup classifies as kNoDrive.
    facts.hasParamBlock = true;
    // Mounts have no numbers; all that matters is whether the files belong to another drive.
    facts.driveNumber = 0;
    // A physical drive makes the block number 1 against drive number 0, which ClassifyDrive reads
    // as kSubstituted.
    facts.blockDriveNumber = table.PhysicalOf(*entry) != nullptr ? 1 : 0;
    facts.fatCount = IsRam(*entry) ? 1 : 2;
    // Removable media are not read to learn their size: a floppy of a size DOS has no name for.
    if (entry->removable && (entry->letterType || IsFatType(entry->fsType))) {
        facts.mediaDescriptor = 0xF9;
    } else if (IsLetter(*entry, platform::DriveType::kUnknown)) {
        // A descriptor of 0 is below 0xF8 and not 0xF0, so ClassifyDrive ends in kUnrecognised.
        // Every other entry keeps 0xF8 and classifies as kFixed unless an earlier test applies.
        facts.mediaDescriptor = 0; // no descriptor DOS knows
    }
    return facts;
}

DriveKind ClassifyDrive(std::string_view drive, const MountTable& table) {
    return ClassifyDrive(HostDriveFacts(drive, table));
}

std::string PhysicalDriveLetter(std::string_view drive, const MountTable& table) {
    const MountEntry* entry = Lookup(drive, table);
    if (entry != nullptr) {
        if (const MountEntry* physical = table.PhysicalOf(*entry)) {
            // For a substituted letter this is the root of the drive behind it, such as "D:\",
            // rather than its bare letter.
            return physical->mountPoint;
        }
    }
    return std::string(drive);
}

std::string VolumeLabel(std::string_view drive, const MountTable& table) {
    return VolumeLabelFrom(drive, table, platform::HostVolumeLabelDirectory());
}

std::string VolumeLabelFrom(std::string_view drive, const MountTable& table,
                            const std::string& labelDirectory) {
    // A substituted letter returns its listed label even when that label is empty, and is never
    // read from its drive.
    const MountEntry* entry = Lookup(drive, table);
    if (entry != nullptr && entry->letterType) {
        // The listing reads no label of removable media (it would wait for the drive): asked
        // for one drive, read it now.
        return entry->label.empty() && entry->substituteFor.empty()
                   ? platform::HostDriveLabel(entry->mountPoint)
                   : entry->label;
    }
    // Only a source that is an absolute path can be compared with the label links, so a source
    // such as "tmpfs" yields the empty text.
    if (entry == nullptr || entry->source.empty() || entry->source.front() != '/') {
        return std::string();
    }
    const std::string device = platform::HostRealPath(entry->source.c_str());
    const std::string labels = labelDirectory + "/";
    std::vector<platform::DirectoryEntry> names;
    if (!device.empty() && platform::ListDirectory(labels.c_str(), names).ok()) {
        for (const platform::DirectoryEntry& item : names) {
            // Each link is resolved with HostRealPath and compared with the resolved device, and
            // the first link that matches gives the label.
            if (platform::HostRealPath((labels + item.name).c_str()) == device) {
                return DecodeLabel(item.name);
            }
        }
    }
    // Without a link naming it (no udev, or one that has not caught up), a FAT volume's label
    // is read from its device when that can be read.
    return !device.empty() && IsFatType(entry->fsType) ? FatVolumeLabel(device) : std::string();
}

std::vector<HostDrive> ListDrives(const MountTable& table) {
    std::vector<HostDrive> drives;
    for (const MountEntry& entry : table.Entries()) {
        // Find returns another entry when a later mount shares this mount point; drive-letter
        // roots such as "C:\" still find themselves through NamesLetter.
        if (IsPseudoType(entry.fsType) || table.Find(entry.mountPoint) != &entry) {
            continue; // hidden under a later mount on the same point
        }
        HostDrive drive;
        drive.mountPoint = entry.mountPoint;
        // The kind and label are looked up again by mount point, and this reaches the same entry
        // because of the visibility check above.
        drive.kind = ClassifyDrive(entry.mountPoint, table);
        drive.removable = entry.removable;
        // Removable is tested first, so a removable network or CD-ROM drive also gets no text.
        if (drive.removable) {
            // nothing after the drive, as for any removable drive
        } else if (IsRemote(entry)) {
            drive.text = entry.source;
        } else if (IsCdRom(entry)) {
            drive.text = "cd-rom";
        } else {
            drive.text = VolumeLabel(entry.mountPoint, table);
        }
        drives.push_back(std::move(drive));
    }
    return drives;
}

std::vector<HostDrive> ListDrives() {
    return ListDrives(MountTable::ReadHost());
}

// Each of these overloads builds its own table, so two calls may see different mounts when the
// host changes between them.
bool DriveExists(std::string_view drive) {
    return DriveExists(drive, MountTable::ReadHost());
}

bool IsCdRomDrive(std::string_view drive) {
    return IsCdRomDrive(drive, MountTable::ReadHost());
}

bool IsRemoteDrive(std::string_view drive) {
    return IsRemoteDrive(drive, MountTable::ReadHost());
}

DriveKind ClassifyDrive(std::string_view drive) {
    return ClassifyDrive(drive, MountTable::ReadHost());
}

std::string PhysicalDriveLetter(std::string_view drive) {
    return PhysicalDriveLetter(drive, MountTable::ReadHost());
}

std::string VolumeLabel(std::string_view drive) {
    return VolumeLabel(drive, MountTable::ReadHost());
}

} // namespace qs
