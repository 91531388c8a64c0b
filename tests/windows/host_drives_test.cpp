// The drive list of a running Windows host (under Wine: C: is the prefix's drive_c folder).
#include "platform/drives.h"
#include "util/drives.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <windows.h>

namespace qs {
namespace {

// Every root must be exactly "X:\" with an uppercase letter, and C: must be present and fixed.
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

// The queries take "c:", "C:" and "C:\" for the same drive, but a folder on it such as
// "C:\windows" does not count as a drive.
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

// A folder of C: shown as a drive of its own (SUBST) for as long as it lives.
class Substitute {
public:
    // Bit 0 of the GetLogicalDrives mask is A:, so Y: is bit 24; only the highest free letter from
    // Y down to D is tried, and if DefineDosDeviceA fails name_ stays empty.
    explicit Substitute(const std::string& folder) {
        const DWORD used = ::GetLogicalDrives();
        for (char letter = 'Y'; letter >= 'D'; --letter) {
            if ((used & (1U << (letter - 'A'))) == 0) {
                const std::string name{letter, ':'};
                if (::DefineDosDeviceA(0, name.c_str(), folder.c_str())) {
                    name_ = name;
                }
                break;
            }
        }
    }
    // Removes the definition only if one was made.
    ~Substitute() {
        if (!name_.empty()) {
            ::DefineDosDeviceA(DDD_REMOVE_DEFINITION, name_.c_str(), nullptr);
        }
    }
    // Copying is deleted so the definition is removed exactly once.
    Substitute(const Substitute&) = delete;
    Substitute& operator=(const Substitute&) = delete;
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

// platform reports the substituted letter as fixed with substituteFor naming C:\, while
// ClassifyDrive calls it substituted and PhysicalDriveLetter resolves it to C:\.
TEST(WindowsDrives, ASubstitutedDriveShowsTheDriveBehindIt) {
    const Substitute drive("C:\\windows");
    ASSERT_FALSE(drive.name().empty());
    const std::string root = drive.name() + "\\";
    const std::vector<platform::DriveLetter> letters = platform::HostDriveLetters();
    const auto found = std::find_if(letters.begin(), letters.end(),
                                    [&](const platform::DriveLetter& d) { return d.root == root; });
    ASSERT_NE(found, letters.end());
    EXPECT_EQ(found->substituteFor, "C:\\");
    EXPECT_EQ(found->type, platform::DriveType::kFixed);
    EXPECT_EQ(ClassifyDrive(drive.name()), DriveKinds::kSubstituted);
    EXPECT_EQ(PhysicalDriveLetter(root), "C:\\");
}

} // namespace
} // namespace qs
