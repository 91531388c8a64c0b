// Drives on a POSIX host: kinds, labels and bind mounts from the mount table, and the running
// host's own table.
#include "common/temp_dir.h"
#include "util/drives.h"
#include "util/drives_sample.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qs {
namespace {

using namespace DriveKinds;

// The label directory mimics a by-label folder of links. Each link's target resolves from that
// folder to a device, and `\x20` in a link name is read as a space.
TEST(HostDrives, LabelComesFromTheLinkNamingTheDevice) {
    const test::TempDir scratch;
    const std::string& root = scratch.path();
    const std::string device = root + "/sdz1";
    const std::string labels = root + "/by-label";
    std::ofstream(device) << "";
    ASSERT_EQ(mkdir(labels.c_str(), 0755), 0);
    std::ofstream(root + "/sdy1") << "";
    // A link to a different device must be passed over.
    ASSERT_EQ(symlink("../sdy1", (labels + "/ANOTHER").c_str()), 0); // another device
    ASSERT_EQ(symlink("../sdz1", (labels + "/MY\\x20DISK").c_str()), 0);
    // After the "-", each line gives the file system type, then the source device. The tmpfs line
    // has no device file, so it gets no label.
    const MountTable table = MountTable::Parse("1 0 8:1 / /media/disk rw - vfat " + device +
                                               " rw\n"
                                               "2 0 0:5 / /ram rw - tmpfs tmpfs rw\n");
    EXPECT_EQ(VolumeLabelFrom("/media/disk", table, labels), "MY DISK");
    EXPECT_EQ(VolumeLabelFrom("/ram", table, labels), "");
    EXPECT_EQ(VolumeLabelFrom("/nowhere", table, labels), "");
    // A missing label directory yields an empty label.
    EXPECT_EQ(VolumeLabelFrom("/media/disk", table, root + "/missing"), "");
}

// A small FAT12 volume: one reserved sector, two FATs of one sector, 16 root entries. The boot
// sector's label is `bootLabel` (none when empty); the root directory holds `entries`.
std::string FatImage(const std::string& bootLabel, const std::vector<std::string>& entries) {
    // 40 sectors of 512 bytes. The boot sector sets 512-byte sectors, one sector per cluster, one
    // reserved sector, two FATs, 16 root entries, 40 sectors in total, media byte F0 and one
    // sector per FAT.
    std::string image(std::size_t{40} * 512, '\0');
    const auto word = [&](std::size_t at, unsigned value) {
        image[at] = static_cast<char>(value & 0xFF);
        image[at + 1] = static_cast<char>(value >> 8);
    };
    image.replace(0, 3, "\xEB\x3C\x90");
    word(11, 512);
    image[13] = 1;
    word(14, 1);
    image[16] = 2;
    word(17, 16);
    word(19, 40);
    image[21] = '\xF0';
    word(22, 1);
    if (!bootLabel.empty()) {
        // 0x29 marks the extended boot fields, and the 11-byte blank-padded label follows at 43.
        image[38] = 0x29;
        image.replace(43, 11, (bootLabel + "           ").substr(0, 11));
    }
    // The root directory follows one reserved sector and two one-sector FATs, giving sector 3.
    std::size_t at = std::size_t{3} * 512;
    for (const std::string& entry : entries) {
        image.replace(at, entry.size(), entry); // 11 name bytes, then the attribute byte
        at += 32;
    }
    return image;
}

TEST(HostDrives, AFatVolumeWithoutALabelLinkGoesByTheLabelItsDeviceHolds) {
    const test::TempDir scratch;
    const std::string noLinks = scratch / "by-label";
    ASSERT_EQ(mkdir(noLinks.c_str(), 0755), 0);
    const struct {
        const char* what;
        std::string image;
        const char* label;
    } cases[] = {
        {"the root's label entry", FatImage("", {std::string("INKDISK1   \x08", 12)}), "INKDISK1"},
        {"the entry before the boot sector's older label",
         FatImage("OLD LABEL",
                  {std::string("README  TXT\x20", 12), std::string("MY DISK 2  \x28", 12)}),
         "MY DISK 2"},
        {"a deleted entry and a long name passed over",
         FatImage("BOOTLABEL",
                  {std::string("\xE5ONE       \x08", 12), std::string("Along name \x0F", 12)}),
         "BOOTLABEL"},
        {"the boot sector's label", FatImage("BOOT ONLY", {}), "BOOT ONLY"},
        {"no label", FatImage("NO NAME", {}), ""},
        {"not a FAT volume", std::string(std::size_t{40} * 512, '\x5A'), ""},
        {"too short for a boot sector", std::string(100, '\0'), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case rewrites the same file and parses a fresh table pointing at it.
        const std::string image = scratch / "floppy.img";
        ASSERT_TRUE(test::WriteFile(image, c.image));
        const MountTable table =
            MountTable::Parse("1 0 7:0 / /media/floppy rw - vfat " + image + " rw\n");
        EXPECT_EQ(VolumeLabelFrom("/media/floppy", table, noLinks), c.label);
    }
    // Only a FAT volume's device is read for it, and only a file or a block device.
    ASSERT_TRUE(test::WriteFile(scratch / "floppy.img",
                                FatImage("", {std::string("INKDISK1   \x08", 12)})));
    // The image holds a label, but an ext4 mount is never read for one.
    EXPECT_EQ(VolumeLabelFrom("/media/other",
                              MountTable::Parse("1 0 7:0 / /media/other rw - ext4 " +
                                                (scratch / "floppy.img") + " rw\n"),
                              noLinks),
              "");
    const std::string fifo = scratch / "fifo";
    // A FIFO is neither a file nor a block device, so no label is taken from it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(VolumeLabelFrom(
                  "/media/fifo",
                  MountTable::Parse("1 0 7:0 / /media/fifo rw - vfat " + fifo + " rw\n"), noLinks),
              "");
}

TEST(HostDrives, RunningHostHasARoot) {
    // Only what any host has is assumed: a root mount, and no mount at made-up paths.
    const MountTable table = MountTable::ReadHost();
    EXPECT_TRUE(DriveExists("/", table));
    EXPECT_NE(ClassifyDrive("/", table), kNoDrive);
    EXPECT_EQ(VolumeLabel("/nowhere", table), "");
    EXPECT_FALSE(ListDrives().empty());
    EXPECT_TRUE(DriveExists("/"));
    EXPECT_EQ(ClassifyDrive("/"), ClassifyDrive("/", table));
    EXPECT_EQ(ClassifyDrive("/no/such/mount"), kNoDrive);
    // A path that is no mount comes back unchanged.
    EXPECT_EQ(PhysicalDriveLetter("/no/such/mount"), "/no/such/mount");
}

TEST(HostDrives, KindComesFromTheFileSystemType) {
    const MountTable table = SampleTable();
    const struct {
        const char* drive;
        DriveKind kind;
        bool cdRom;
        bool remote;
    } cases[] = {
        {"/", kFixed, false, false},
        {"/dev/shm", kRamDisk, false, false},
        {"/ram", kRamDisk, false, false},
        {"/media/usb stick", kOtherFloppy, false, false},
        {"/boot/efi", kFixed, false, false}, // FAT on a fixed disk is no floppy
        {"/media/cdrom", kCdRom, true, false},
        {"/net/share", kNetwork, false, true},
        {"/net/smb", kNetwork, false, true},
        {"/fused", kNetwork, false, true},
        {"/data", kSubstituted, false, false},
        {"/data/", kSubstituted, false, false},
        {"/nowhere", kNoDrive, false, false},
        {"/media", kNoDrive, false, false}, // a directory, not a mount
    };
    // CD and remote flags follow the kind. DriveExists holds for every kind but kNoDrive, and a
    // trailing slash names the same mount.
    for (const auto& c : cases) {
        EXPECT_EQ(ClassifyDrive(c.drive, table), c.kind) << c.drive;
        EXPECT_EQ(IsCdRomDrive(c.drive, table), c.cdRom) << c.drive;
        EXPECT_EQ(IsRemoteDrive(c.drive, table), c.remote) << c.drive;
        EXPECT_EQ(DriveExists(c.drive, table), c.kind != kNoDrive) << c.drive;
    }
}

TEST(HostDrives, PhysicalDriveOfABindMount) {
    const MountTable table = SampleTable();
    EXPECT_EQ(PhysicalDriveLetter("/data", table), "/");
    EXPECT_EQ(PhysicalDriveLetter("/media/cdrom", table), "/media/cdrom");
    EXPECT_EQ(PhysicalDriveLetter("/nowhere", table), "/nowhere");
    // The same device mounted a second time is bound from the first.
    const MountTable twice = MountTable::Parse("1 0 8:1 / /a rw - ext4 /dev/sda1 rw\n"
                                               "2 0 8:1 / /b rw - ext4 /dev/sda1 rw\n");
    EXPECT_EQ(ClassifyDrive("/a", twice), kFixed);
    EXPECT_EQ(ClassifyDrive("/b", twice), kSubstituted);
    EXPECT_EQ(PhysicalDriveLetter("/b", twice), "/a");
}

TEST(HostDrives, ListLeavesOutPseudoFileSystemsAndDescribesEachDrive) {
    const auto drives = ListDrives(SampleTable());
    std::vector<std::string> points;
    points.reserve(drives.size());
    for (const HostDrive& drive : drives) {
        points.push_back(drive.mountPoint);
    }
    const std::vector<std::string> expected = {"/",         "/dev/shm",     "/media/usb stick",
                                               "/boot/efi", "/media/cdrom", "/net/share",
                                               "/net/smb",  "/data",        "/ram",
                                               "/fused",    "/over"};
    // The later checks index into this order: 2 is the USB stick, 4 the CD, 5 and 6 the network
    // shares, and 10 /over.
    ASSERT_EQ(points, expected);
    const auto& usb = drives[2];
    EXPECT_TRUE(usb.removable);
    EXPECT_EQ(usb.text, "");
    EXPECT_EQ(drives[4].text, "cd-rom");
    EXPECT_EQ(drives[4].kind, kCdRom);
    EXPECT_EQ(drives[5].text, "server:/export");
    EXPECT_EQ(drives[6].text, "//host/share");
    EXPECT_EQ(drives[10].kind, kRamDisk); // /over as stacked last
}

} // namespace
} // namespace qs
