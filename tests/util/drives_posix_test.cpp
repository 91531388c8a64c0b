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

TEST(HostDrives, LabelComesFromTheLinkNamingTheDevice) {
    const test::TempDir scratch;
    const std::string& root = scratch.path();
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

} // namespace
} // namespace qs
