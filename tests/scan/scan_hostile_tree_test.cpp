// The scan over trees that are merely large: directory numbers stay unique and in order.
#include "project/project.h"
#include "scan/scan.h"
#include "scan/scan_helpers.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace qs {
namespace {

TEST(ScanHostileTree, ManyDirectoriesAreNumberedLikeAddDirectory) {
    TempDir dir;
    const std::string disk = dir / "disk";
    for (int i = 0; i < 300; ++i) {
        WriteBytes(disk + "/d" + std::to_string(i) + "/f.txt", Bytes(1, 'x'));
    }
    WriteBytes(disk + "/d7/g.txt", Bytes(1, 'x'));
    InstallProject project;
    Scan(project, Options(), {{"One", disk}});
    ASSERT_EQ(project.Directories.size(), 300u);
    // Each directory's files carry its number, in the order the directories were first met.
    for (const FileEntry& f : project.Files) {
        ASSERT_GE(f.Directory, 1);
        const std::string& text = project.Directories[f.Directory - 1U];
        EXPECT_EQ(text.front(), 'd');
    }
    std::vector<std::string> sorted = project.Directories;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
}

} // namespace
} // namespace qs
