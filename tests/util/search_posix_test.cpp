// The directory walk where only a POSIX host can make the fixture or spells the path: a
// directory an unprivileged user cannot read, a link back to an ancestor, absolute paths from
// "/".
#include "common/temp_dir.h"
#include "common/unprivileged.h"
#include "util/fileio.h"
#include "util/search.h"
#include "util/search_fixture.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qs {
namespace {

// chmod 0 takes every permission from the directory, so only an unprivileged user is kept out of
// it. That is why the walk runs through ExpectAsUnprivilegedUser.
TEST_F(SearchTree, UnreadableSubdirectoryEndsTheWalkWithItsCode) {
    MakeDir("locked");
    MakeFile("z.txt");
    ASSERT_EQ(chmod(Path("locked").c_str(), 0), 0);
    const auto walk = [this] {
        int result = 0;
        // Code 5 comes with no visits at all. "locked" sorts before "z.txt", so the walk ends
        // before the readable file is reached.
        const auto visits = Walk("*.*", kFiles, true, true, &result);
        // The directory that ended the walk is named.
        std::vector<std::string> skipped;
        SearchOptions options;
        options.skipped = [&skipped](const std::string& path, const char* why) {
            skipped.push_back(path + ": " + why);
        };
        // A second walk passes a skipped callback in SearchOptions to capture the path and reason
        // the walk reports, and it ends with the same code.
        const int again = SearchFiles(
                              Path("*.*").c_str(), kFiles, true, true,
                              [](const std::string&, const DirEntry&) { return true; }, options)
                              .code;
        // This printed line is the text passed as the last argument at the call below.
        std::fprintf(stderr, "result %d, %zu visits\n", result, visits.size());
        return result == 5 && visits.empty() && again == 5 &&
               skipped ==
                   std::vector<std::string>{Path("locked") + ": a directory that cannot be read"};
    };
    test::ExpectAsUnprivilegedUser(walk, {Path(""), Path("locked"), Path("z.txt")},
                                   "result 5, 0 visits");
}

// sub/loop points back at the root. The only visit is x.dat, with result 0, so the link is neither
// listed nor walked into.
TEST_F(SearchTree, LinkBackToAnAncestorIsNotWalkedAgain) {
    MakeDir("sub");
    MakeFile("sub/x.dat");
    ASSERT_EQ(symlink(root_.c_str(), Path("sub/loop").c_str()), 0);
    int result = 99;
    const auto visits = Walk("*.*", kFiles, true, true, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(visits, (std::vector<Visit>{{"sub", "x.dat"}}));
}

// Rows show repeated slashes collapsed, "." and ".." resolved, ".." at the root staying at "/", a
// trailing slash dropped, and case and long names kept.
TEST(ExpandFullPath, NormalisesLexically) {
    const struct {
        const char* path;
        const char* full;
    } cases[] = {
        {"/", "/"},
        {"/a/b/", "/a/b"},
        {"//a///b", "/a/b"},
        {"/a/./b/../c", "/a/c"},
        {"/../..", "/"},
        {"/Mixed/Case.TXT", "/Mixed/Case.TXT"},
        {"/a/verylongfilename.extension", "/a/verylongfilename.extension"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExpandFullPath(c.path), c.full) << c.path;
    }
    // Neither "x" nor "y" has to exist for the relative path to resolve against the current
    // directory.
    EXPECT_EQ(ExpandFullPath("x/../y"),
              ExpandFullPath(std::filesystem::current_path().generic_string() + "/y"));
}

} // namespace
} // namespace qs
