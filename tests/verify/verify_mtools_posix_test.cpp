// Images made by mtools (what `quill layout --images` uses) pass the release check as they
// are, and a label given to mformat is the one compared with DISKS.
#include "verify/disk_set.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace qs::test {
namespace {

namespace fs = std::filesystem;

class VerifyMtools : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string where = set_.Root() + "/which.txt";
        if (std::system(("command -v mformat mcopy >'" + where + "' 2>&1").c_str()) != 0) {
            GTEST_SKIP() << "mtools is not installed";
        }
    }

    // Formats a 1.44M image labelled `label` and copies the folder's contents onto it.
    std::string Image(int disk, const std::string& label) {
        std::string image = set_.Root() + "/disk" + std::to_string(disk) + ".img";
        const std::string log = set_.Root() + "/mtools.log";
        std::string command =
            "mformat -C -i '" + image + "' -f 1440 -v '" + label + "' :: >'" + log + "' 2>&1";
        for (const auto& entry : fs::directory_iterator(set_.Disk(disk))) {
            command.append(" && mcopy -s -p -m -Q -i '")
                .append(image)
                .append("' '")
                .append(entry.path().string())
                .append("' ::/ >>'")
                .append(log)
                .append("' 2>&1");
        }
        EXPECT_EQ(std::system(command.c_str()), 0) << ReadFile(log);
        return image;
    }

    DiskSet set_;
};

TEST_F(VerifyMtools, ImagesPass) {
    const VerifyReport report = set_.VerifyImages({Image(1, "DISK1"), Image(2, "DISK2")});
    EXPECT_TRUE(report.ok()) << Lines(report);
}

TEST_F(VerifyMtools, LabelMismatchIsNamed) {
    const VerifyReport report = set_.VerifyImages({Image(1, "DISK1"), Image(2, "OTHER")});
    ASSERT_EQ(report.problems.size(), 1U) << Lines(report);
    EXPECT_EQ(report.problems[0].disk, 2U);
    EXPECT_EQ(report.problems[0].reason, "volume label \"OTHER\"; DISKS says \"DISK2\"");
}

} // namespace
} // namespace qs::test
