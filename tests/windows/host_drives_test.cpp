// The drive list of a running Windows host (under Wine: C: is the prefix's drive_c folder).
#include "platform/drives.h"
#include "util/drives.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace qs {
namespace {

TEST(WindowsDrives, TheHostListsItsLettersWithCAsFixed) {
    const std::vector<platform::DriveLetter> letters = platform::HostDriveLetters();
    ASSERT_FALSE(letters.empty());
    const auto c = std::find_if(letters.begin(), letters.end(),
                                [](const platform::DriveLetter& d) { return d.root == "C:\\"; });
    ASSERT_NE(c, letters.end());
    EXPECT_EQ(c->type, platform::DriveType::kFixed);
    for (const platform::DriveLetter& drive : letters) {
        SCOPED_TRACE(drive.root);
        ASSERT_EQ(drive.root.size(), 3U);
        EXPECT_TRUE(drive.root[0] >= 'A' && drive.root[0] <= 'Z');
        EXPECT_EQ(drive.root.substr(1), ":\\");
    }
}

TEST(WindowsDrives, TheDriveListAndItsQuestionsUseTheLetters) {
    const std::vector<HostDrive> drives = ListDrives();
    const auto c = std::find_if(drives.begin(), drives.end(),
                                [](const HostDrive& d) { return d.mountPoint == "C:\\"; });
    ASSERT_NE(c, drives.end());
    EXPECT_EQ(c->kind, DriveKinds::kFixed);
    EXPECT_FALSE(c->removable);
    EXPECT_TRUE(DriveExists("c:"));
    EXPECT_TRUE(DriveExists("C:\\"));
    EXPECT_EQ(ClassifyDrive("C:"), DriveKinds::kFixed);
    EXPECT_FALSE(IsCdRomDrive("C:\\"));
    EXPECT_FALSE(IsRemoteDrive("C:\\"));
    EXPECT_EQ(PhysicalDriveLetter("C:\\"), "C:\\");
    EXPECT_FALSE(DriveExists("C:\\windows"));
}

} // namespace
} // namespace qs
