#include "util/drives.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace qs {
namespace {

using namespace DriveKinds;

TEST(ClassifyDrive, DecisionTable) {
    // cdRom, remote, block, own drive, block's drive, FATs, media, highest cluster
    const struct {
        DriveFacts facts;
        DriveKind kind;
    } cases[] = {
        {{true, true, true, 3, 3, 2, 0xF8, 0}, kCdRom}, // served over the CD-ROM extension
        {{false, true, true, 3, 3, 2, 0xF8, 0}, kNetwork},
        {{false, true, false, 3, 0, 0, 0, 0}, kNetwork},
        {{false, false, false, 25, 0, 0, 0, 0}, kNoDrive},
        {{false, false, true, 5, 2, 2, 0xF8, 0}, kSubstituted},
        {{false, false, true, 5, 2, 1, 0xF8, 0}, kSubstituted}, // alias before RAM disk
        {{false, false, true, 4, 4, 1, 0xF8, 0}, kRamDisk},
        {{false, false, true, 4, 4, 1, 0xF0, 2848}, kRamDisk},
        {{false, false, true, 2, 2, 2, 0xF8, 30000}, kFixed},
        {{false, false, true, 0, 0, 2, 0xFD, 355}, kFloppy360K},
        {{false, false, true, 0, 0, 2, 0xF9, 714}, kFloppy720K},
        {{false, false, true, 0, 0, 2, 0xF9, 1423}, kFloppy720K},
        {{false, false, true, 1, 1, 2, 0xF9, 2372}, kFloppy1200K},
        {{false, false, true, 1, 1, 2, 0xF0, 2848}, kFloppy1440K},
        {{false, false, true, 1, 1, 2, 0xF9, 2848}, kOtherFloppy},
        {{false, false, true, 1, 1, 2, 0xFF, 0}, kOtherFloppy},
        {{false, false, true, 1, 1, 2, 0xF0, 2847}, kUnrecognised},
        {{false, false, true, 1, 1, 2, 0xF7, 355}, kUnrecognised},
        {{false, false, true, 1, 1, 0, 0x00, 0}, kUnrecognised},
    };
    int row = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(ClassifyDrive(c.facts), c.kind) << "row " << row;
        ++row;
    }
}

// A mount table as the kernel shows it in /proc/self/mountinfo.
constexpr const char* kMountInfo =
    "27 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
    "21 27 0:20 / /proc rw,relatime - proc proc rw\n"
    "22 27 0:21 / /sys rw,relatime - sysfs sysfs rw\n"
    "25 27 0:23 / /dev/shm rw,relatime - tmpfs tmpfs rw,size=1024k\n"
    "40 27 8:17 / /media/usb\\040stick rw shared:5 - vfat /dev/sdb1 rw\n"
    "41 27 8:1 / /boot/efi rw - vfat /dev/sda1 rw\n"
    "42 27 11:0 / /media/cdrom ro - iso9660 /dev/sr0 ro\n"
    "43 27 0:50 / /net/share rw - nfs4 server:/export rw\n"
    "44 27 0:51 / /net/smb rw - cifs //host/share rw\n"
    "45 27 254:0 /srv/data /data rw - ext4 /dev/vda rw\n"
    "46 27 0:60 / /ram rw - ramfs ramfs rw\n"
    "47 27 0:61 / /fused rw - fuse.sshfs user@host: rw\n"
    "not a mount line\n"
    "48 27 0:62 / /over rw - overlay overlay rw\n"
    "49 27 0:63 / /over rw - tmpfs tmpfs rw\n";

MountTable SampleTable() {
    return MountTable::Parse(kMountInfo, [](unsigned major, unsigned minor) {
        return major == 8 && minor == 17; // only the USB stick is removable
    });
}

TEST(MountTable, ParsesFieldsAndSkipsBadLines) {
    const MountTable table = SampleTable();
    ASSERT_EQ(table.Entries().size(), 14u);
    const MountEntry* usb = table.Find("/media/usb stick");
    ASSERT_NE(usb, nullptr);
    EXPECT_EQ(usb->fsType, "vfat");
    EXPECT_EQ(usb->source, "/dev/sdb1");
    EXPECT_EQ(usb->major, 8u);
    EXPECT_EQ(usb->minor, 17u);
    EXPECT_TRUE(usb->removable);
    EXPECT_FALSE(table.Find("/boot/efi")->removable);
    EXPECT_EQ(table.Find("/data")->root, "/srv/data");
    EXPECT_EQ(table.Find("/over")->fsType, "tmpfs"); // the mount stacked last is the one seen
    EXPECT_EQ(table.Find("/nowhere"), nullptr);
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
    for (const HostDrive& drive : drives) {
        points.push_back(drive.mountPoint);
    }
    const std::vector<std::string> expected = {"/",         "/dev/shm",     "/media/usb stick",
                                               "/boot/efi", "/media/cdrom", "/net/share",
                                               "/net/smb",  "/data",        "/ram",
                                               "/fused",    "/over"};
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

TEST(HostDrives, LabelComesFromTheLinkNamingTheDevice) {
    char pattern[] = "/tmp/qs_labels_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string root = pattern;
    const std::string device = root + "/sdz1";
    const std::string labels = root + "/by-label";
    std::ofstream(device) << "";
    ASSERT_EQ(mkdir(labels.c_str(), 0755), 0);
    std::ofstream(root + "/sdy1") << "";
    ASSERT_EQ(symlink("../sdy1", (labels + "/ANOTHER").c_str()), 0); // another device
    ASSERT_EQ(symlink("../sdz1", (labels + "/MY\\x20DISK").c_str()), 0);
    const MountTable table = MountTable::Parse("1 0 8:1 / /media/disk rw - vfat " + device +
                                               " rw\n"
                                               "2 0 0:5 / /ram rw - tmpfs tmpfs rw\n");
    EXPECT_EQ(VolumeLabelFrom("/media/disk", table, labels), "MY DISK");
    EXPECT_EQ(VolumeLabelFrom("/ram", table, labels), "");
    EXPECT_EQ(VolumeLabelFrom("/nowhere", table, labels), "");
    EXPECT_EQ(VolumeLabelFrom("/media/disk", table, root + "/missing"), "");
    EXPECT_EQ(std::system(("rm -rf '" + root + "'").c_str()), 0);
}

TEST(HostDrives, RunningHostHasARoot) {
    const MountTable table = MountTable::ReadHost();
    EXPECT_TRUE(DriveExists("/", table));
    EXPECT_NE(ClassifyDrive("/", table), kNoDrive);
    EXPECT_EQ(VolumeLabel("/nowhere", table), "");
    EXPECT_FALSE(ListDrives().empty());
    EXPECT_TRUE(DriveExists("/"));
    EXPECT_EQ(ClassifyDrive("/"), ClassifyDrive("/", table));
    EXPECT_EQ(ClassifyDrive("/no/such/mount"), kNoDrive);
    EXPECT_EQ(PhysicalDriveLetter("/no/such/mount"), "/no/such/mount");
}

} // namespace
} // namespace qs
