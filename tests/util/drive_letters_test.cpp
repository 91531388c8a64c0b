#include "util/drives.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace qs {
namespace {

using namespace DriveKinds;
using platform::DriveType;

// A machine with one drive of every kind the host can report.
MountTable Letters() {
    return MountTable::FromDriveLetters({
        {"A:\\", DriveType::kRemovable, "", "", ""},
        {"C:\\", DriveType::kFixed, "SYSTEM", "", ""},
        {"D:\\", DriveType::kCdRom, "", "", ""},
        {"E:\\", DriveType::kRamDisk, "RAMDRIVE", "", ""},
        {"N:\\", DriveType::kRemote, "", "\\\\server\\share", ""},
        {"S:\\", DriveType::kFixed, "SYSTEM", "", "c:\\"}, // a folder of C: as a drive
        {"T:\\", DriveType::kFixed, "", "", "Q:\\"},       // ... of a drive not listed
        {"X:\\", DriveType::kUnknown, "", "", ""},
    });
}

TEST(DriveLetters, EachReportedKindBecomesTheDriveKindAndChooserText) {
    const struct {
        const char* root;
        DriveKind kind;
        bool removable;
        const char* text;
    } cases[] = {
        {"A:\\", kOtherFloppy, true, ""}, // media are not read to learn the floppy's size
        {"C:\\", kFixed, false, "SYSTEM"},       {"D:\\", kCdRom, false, "cd-rom"},
        {"E:\\", kRamDisk, false, "RAMDRIVE"},   {"N:\\", kNetwork, false, "\\\\server\\share"},
        {"S:\\", kSubstituted, false, "SYSTEM"}, {"T:\\", kFixed, false, ""},
        {"X:\\", kUnrecognised, false, ""},
    };
    const std::vector<HostDrive> drives = ListDrives(Letters());
    ASSERT_EQ(drives.size(), std::size(cases));
    for (std::size_t i = 0; i < drives.size(); ++i) {
        SCOPED_TRACE(cases[i].root);
        EXPECT_EQ(drives[i].mountPoint, cases[i].root);
        EXPECT_EQ(drives[i].kind, cases[i].kind);
        EXPECT_EQ(drives[i].removable, cases[i].removable);
        EXPECT_EQ(drives[i].text, cases[i].text);
        EXPECT_EQ(ClassifyDrive(cases[i].root, Letters()), cases[i].kind);
    }
}

TEST(DriveLetters, ALetterIsFoundWithOrWithoutItsSeparatorInEitherCase) {
    const MountTable table = Letters();
    const struct {
        const char* name;
        bool exists;
    } cases[] = {
        {"C:\\", true},
        {"c:\\", true},
        {"C:", true},
        {"c:/", true},
        {"C:\\x", false},
        {"Q:", false},
        {"Q:\\", false},
        {"C", false},
        {":\\", false},
        {"", false},
        // The long-path prefix names the same drive.
        {"\\\\?\\C:\\", true},
        {"\\\\?\\c:", true},
        {"\\\\?\\Q:\\", false},
        {"\\\\?\\", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DriveExists(c.name, table), c.exists);
    }
    EXPECT_TRUE(IsCdRomDrive("d:", table));
    EXPECT_FALSE(IsCdRomDrive("C:", table));
    EXPECT_TRUE(IsRemoteDrive("n:\\", table));
    EXPECT_FALSE(IsRemoteDrive("D:\\", table));
    EXPECT_EQ(ClassifyDrive("Q:\\", table), kNoDrive);
}

TEST(DriveLetters, LabelAndPhysicalDriveComeFromTheLettersThemselves) {
    const MountTable table = Letters();
    EXPECT_EQ(VolumeLabel("c:", table), "SYSTEM");
    EXPECT_EQ(VolumeLabel("\\\\?\\C:\\", table), "SYSTEM");
    // A label directory full of links must not stand in for what the host reported.
    EXPECT_EQ(VolumeLabelFrom("E:\\", table, "/nonexistent"), "RAMDRIVE");
    EXPECT_EQ(VolumeLabel("A:\\", table), "");
    EXPECT_EQ(VolumeLabel("Q:\\", table), "");
    // Only a substituted drive has another behind it, and only one the table holds; letters
    // share no device numbers, so none is taken for a bind mount of another.
    for (const char* root : {"A:\\", "C:\\", "D:\\", "E:\\", "N:\\", "T:\\"}) {
        SCOPED_TRACE(root);
        EXPECT_EQ(PhysicalDriveLetter(root, table), root);
        EXPECT_EQ(table.PhysicalOf(*table.Find(root)), nullptr);
    }
    EXPECT_EQ(PhysicalDriveLetter("s:", table), "C:\\");
    EXPECT_EQ(table.PhysicalOf(*table.Find("S:")), table.Find("C:"));
}

TEST(DriveLetters, TheSameLetterTwiceIsFoundAsTheLastOne) {
    const MountTable table = MountTable::FromDriveLetters({
        {"C:\\", DriveType::kFixed, "OLD", "", ""},
        {"c:\\", DriveType::kCdRom, "", "", ""},
    });
    EXPECT_TRUE(IsCdRomDrive("C:", table));
    EXPECT_EQ(ListDrives(table).size(), 1U);
}

TEST(DriveLetters, AnEmptyListIsATableWithoutDrives) {
    const MountTable table = MountTable::FromDriveLetters({});
    EXPECT_TRUE(table.Entries().empty());
    EXPECT_TRUE(ListDrives(table).empty());
    EXPECT_FALSE(DriveExists("C:", table));
}

} // namespace
} // namespace qs
