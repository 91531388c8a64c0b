// Disk folders holding what no floppy can: a FIFO (which must never be opened, or the check
// would wait forever) and links are named, whether the script lists them or not.
#include "verify/disk_set.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace qs::test {
namespace {

namespace fs = std::filesystem;

bool Has(const VerifyReport& report, const std::string& line) {
    for (const VerifyProblem& problem : report.problems) {
        if (DescribeVerifyProblem(problem) == line) {
            return true;
        }
    }
    return false;
}

TEST(VerifyHostileFolders, FifosAndLinksAreNamedNeverOpened) {
    DiskSet set;
    fs::remove(set.PathOn(1, "readme.txt"));
    ASSERT_EQ(::mkfifo(set.PathOn(1, "readme.txt").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(set.PathOn(2, "pipe").c_str(), 0600), 0);
    fs::create_symlink(set.PathOn(2, "fonts/serif.fon"), set.PathOn(2, "link.fon"));
    const VerifyReport report = set.Verify();
    EXPECT_TRUE(Has(report, "1:readme.txt: not a regular file")) << Lines(report);
    EXPECT_TRUE(Has(report, "1:readme.txt: cannot be read: not a regular file")) << Lines(report);
    EXPECT_TRUE(Has(report, "2:pipe: not a regular file")) << Lines(report);
    EXPECT_TRUE(Has(report, "2:pipe: not listed in the script")) << Lines(report);
    EXPECT_TRUE(Has(report, "2:link.fon: a link: a disk holds only files and folders"))
        << Lines(report);
}

} // namespace
} // namespace qs::test
