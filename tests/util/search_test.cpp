#include "common/temp_dir.h"
#include "util/fileio.h"
#include "util/search.h"
#include "util/search_fixture.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace qs {
namespace {

TEST_F(SearchTree, WalksFilesOfEveryDirectoryInNameOrder) {
    MakeSampleTree();
    int result = 99;
    const auto visits = Walk("*.*", kFiles, true, true, &result);
    EXPECT_EQ(result, 0);
    const std::vector<Visit> expected = {{".", ".hidden"},
                                         {".", "A.INF"},
                                         {".", "b.txt"},
                                         {"sub/deeper", "y.txt"},
                                         {"sub", "x.dat"}};
    EXPECT_EQ(visits, expected);
}

TEST_F(SearchTree, DirectoriesComeBeforeOrAfterTheirContents) {
    MakeDir("sub");
    MakeFile("sub/x.dat");
    MakeFile("z.txt");
    const struct {
        bool parentsFirst;
        std::vector<Visit> expected;
    } cases[] = {
        {true, {{".", "sub"}, {"sub", "."}, {"sub", ".."}, {"sub", "x.dat"}, {".", "z.txt"}}},
        {false, {{"sub", "."}, {"sub", ".."}, {"sub", "x.dat"}, {".", "sub"}, {".", "z.txt"}}},
    };
    for (const auto& c : cases) {
        int result = 99;
        // The start directory's own "." and ".." are not listed: they come first, before "sub".
        auto visits = Walk("*.*", kFilesAndDirs, true, c.parentsFirst, &result);
        ASSERT_GE(visits.size(), 2u);
        EXPECT_EQ(visits[0], Visit(".", "."));
        EXPECT_EQ(visits[1], Visit(".", ".."));
        visits.erase(visits.begin(), visits.begin() + 2);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(visits, c.expected) << "parents first " << c.parentsFirst;
    }
}

TEST_F(SearchTree, CallbackStopEndsTheWholeWalk) {
    MakeSampleTree();
    const struct {
        int stopAt; // 1-based call that answers false
        int calls;
    } cases[] = {{1, 1}, {4, 4}, {5, 5}};
    for (const auto& c : cases) {
        int calls = 0;
        const int result =
            SearchFiles(Path("*.*").c_str(), kFiles, true, true,
                        [&](const std::string&, const DirEntry&) { return ++calls != c.stopAt; })
                .code;
        EXPECT_EQ(result, -1) << "stop at " << c.stopAt;
        EXPECT_EQ(calls, c.calls);
    }
}

TEST_F(SearchTree, MaskIgnoresCaseAndAppliesInEveryDirectory) {
    MakeSampleTree();
    const auto visits = Walk("*.TXT", kFiles, true, true);
    const std::vector<Visit> expected = {{".", "b.txt"}, {"sub/deeper", "y.txt"}};
    EXPECT_EQ(visits, expected);
}

TEST_F(SearchTree, AttributesChooseTheKindsOfEntries) {
    MakeSampleTree();
    // Without hidden, the dot file is left out; without recurse nothing below is visited.
    auto visits = Walk("*.*", FileAttr::kArchive, false, true);
    EXPECT_EQ(visits, (std::vector<Visit>{{".", "A.INF"}, {".", "b.txt"}}));
    // Directories only when asked for; ".." has an extension part of its own, so "*" skips it.
    visits = Walk("*", FileAttr::kDirectory, false, true);
    EXPECT_EQ(visits, (std::vector<Visit>{{".", "."}, {".", "empty"}, {".", "sub"}}));
}

TEST_F(SearchTree, EntryCarriesAttributesSizeAndDate) {
    MakeFile("ro.dat", "hello");
    test::MakeReadOnly(Path("ro.dat"));
    MakeDir("dir");
    std::vector<DirEntry> entries;
    ASSERT_EQ(SearchFiles(Path("*.*").c_str(), kFilesAndDirs, false, true,
                          [&](const std::string&, const DirEntry& entry) {
                              entries.push_back(entry);
                              return true;
                          })
                  .code,
              0);
    ASSERT_EQ(entries.size(), 4u); // . .. dir ro.dat
    const DirEntry& dir = entries[2];
    const DirEntry& file = entries[3];
    EXPECT_EQ(dir.name, "dir");
    EXPECT_EQ(dir.attributes, FileAttr::kDirectory);
    EXPECT_EQ(file.name, "ro.dat");
    EXPECT_EQ(file.attributes, FileAttr::kArchive | FileAttr::kReadOnly);
    EXPECT_EQ(file.size, 5u);
    struct stat info {};
    ASSERT_EQ(stat(Path("ro.dat").c_str(), &info), 0);
    EXPECT_EQ(file.dosDateTime, DosDateTimeFromHost(info.st_mtime));
}

TEST_F(SearchTree, FailedScansGiveDosCodes) {
    MakeSampleTree();
    int result = 0;
    EXPECT_TRUE(Walk("missing/*.*", kFiles, true, true, &result).empty());
    EXPECT_EQ(result, 3);
    // No entry of the asked kinds at all.
    Walk("empty/*.*", kFiles, false, true, &result);
    EXPECT_EQ(result, 2);
    // Entries exist but none matches: the walk is complete.
    Walk("*.zzz", kFiles, false, true, &result);
    EXPECT_EQ(result, 0);
}

TEST_F(SearchTree, SubdirectoryGoneBeforeItsWalkEndsTheWalkWithItsCode) {
    MakeFile("a.txt");
    MakeDir("sub");
    MakeFile("z.txt");
    std::vector<std::string> seen;
    const int result = SearchFiles(Path("*.*").c_str(), kFiles, true, true,
                                   [&](const std::string&, const DirEntry& entry) {
                                       seen.push_back(entry.name);
                                       std::filesystem::remove(Path("sub"));
                                       return true;
                                   })
                           .code;
    EXPECT_EQ(result, 3);
    EXPECT_EQ(seen, std::vector<std::string>{"a.txt"}); // z.txt comes after the failed walk
}

TEST(MatchFileName, DosWildcardRules) {
    const struct {
        const char* name;
        const char* pattern;
        bool match;
    } cases[] = {
        {"README.TXT", "*.*", true},
        {"README", "*.*", true},
        {"README", "*", true},
        {"README.TXT", "*", false},
        {"README", "*.", true},
        {"README.TXT", "*.", false},
        {"setup.inf", "*.INF", true},
        {"SETUP.INF", "setup.inf", true},
        {"READS.ME", "READ?.ME", true},
        {"README.ME", "READ?.ME", false},
        {"READ.ME", "READ?.ME", true}, // '?' also takes the blank padding
        {"AXYZB.DAT", "A*B.DAT", true},
        {"AXYZ.DAT", "A*B.DAT", true}, // '*' ends the part: A*B is A*
        {"FILE.TXT", "FILE.T*", true},
        {"FILE.DOC", "FILE.T*", false},
        {"FILE.TXT", "F???.TXT", true},
        {"FILE.TXT", "F??.TXT", false},
        {"LONGNAMEX.TXT", "LONGNAME.TXT", true}, // only 8 characters take part
        {"A.TXTX", "A.TXT", true},               // only the dot and 3 characters
        {"[abc].txt", "[ABC].TXT", true},        // only A..Z fold
        {".", "*.*", true},
        {"..", "*", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MatchFileName(c.name, c.pattern), c.match) << c.name << " vs " << c.pattern;
    }
}

// The places where a matcher most easily slips by one: the 8th character of a name, the last
// character of an extension, and the ends of the A to Z fold. Every row holds a wildcard, so the
// same table also runs through the file layer's pattern lookup (FileSize).
struct BoundaryRow {
    const char* name;
    const char* pattern;
    bool match;
};
const BoundaryRow kBoundaryRows[] = {
    {"SETUP.INF", "*.INX", false},
    {"SETUP.INX", "*.INF", false},
    {"SETUP.INF", "*.INF", true},
    {"SETUP001.EXE", "SETUP002.*", false},
    {"SETUP002.EXE", "SETUP001.*", false},
    {"SETUP001.EXE", "SETUP001.*", true},
    {"SETUP001.EXE", "SETUP00?.EXE", true},
    {"ZIP.TXT", "zip.tx?", true},
    {"zip.txt", "ZIP.*", true},
    {"ZZZZZZZZ.ZZZ", "zzzzzzz?.zzz", true},
    {"AIP.TXT", "zip.*", false},
    {"@.TXT", "`.*", false},
    {"[.TXT", "{.*", false},
    // A "*" ends the comparison of its part; the extension begins at the first dot.
    {"abxyz.txt", "ab*q.txt", true},
    {"abxyz.txt", "ab*.t*q", true},
    {"abxyz.txt", "ac*.txt", false},
    {"readme.txt", "*", false},
    {"readme", "*.", true},
    {"readme", "*.*", true},
    {"a.b.c", "a.b", false},
    {"a.b.c", "a.b.c", true},
    {"a.b.c", "*.c", false},
    {"readme.me", "read?.me", false},
    {"reads.me", "read?.me", true},
};

TEST(MatchFileName, BoundaryRows) {
    for (const BoundaryRow& row : kBoundaryRows) {
        EXPECT_EQ(MatchFileName(row.name, row.pattern), row.match)
            << row.name << " vs " << row.pattern;
    }
}

// FileSize and SearchFiles find a file by the same matcher: they agree on every row.
TEST(FileSizePattern, BoundaryRows) {
    for (const BoundaryRow& row : kBoundaryRows) {
        SCOPED_TRACE(std::string(row.name) + " vs " + row.pattern);
        test::TempDir dir;
        ASSERT_TRUE(test::WriteFile(dir / row.name, "four"));
        EXPECT_EQ(FileSize((dir / row.pattern).c_str()), row.match ? 4U : 0U);
        int found = 0;
        const int result =
            SearchFiles((dir / row.pattern).c_str(), FileAttr::kArchive, false, true,
                        [&found](const std::string&, const DirEntry&) { return ++found > 0; })
                .code;
        EXPECT_EQ(found, row.match ? 1 : 0);
        EXPECT_EQ(result, 0);
    }
}

// A relative path is taken from the current directory, and a trailing separator is dropped,
// whatever the host's spelling.
TEST(ExpandFullPath, ResolvesFromTheCurrentDirectoryWithoutATrailingSeparator) {
    const std::string cwd = std::filesystem::current_path().generic_string();
    EXPECT_EQ(ExpandFullPath("x/../y"), ExpandFullPath(cwd + "/y"));
    EXPECT_EQ(ExpandFullPath("x/./y/"), ExpandFullPath(cwd + "/x/y"));
    const std::string full = ExpandFullPath("x/y/");
    ASSERT_FALSE(full.empty());
    EXPECT_NE(full.back(), '/');
    EXPECT_NE(full.back(), '\\');
}

TEST_F(SearchTree, PathKindResultsAndCodes) {
    MakeSampleTree();
    const struct {
        std::string path;
        int kind;
        std::uint16_t error;
    } cases[] = {
        {"/", 1, 0},
        {Path("sub"), 1, 0},
        {Path("sub/"), 1, 0},
        {Path("b.txt"), 0, 0},
        {Path("*.inf"), 0, 0},
        {Path("s?b"), 0, 0}, // a pattern names files, even when it finds a directory
        {Path("nothing.txt"), -1, 2},
        {Path("nothing/"), -1, 3},
        {Path("nothing/file.txt"), -1, 3},
        {Path("*.zzz"), -1, 2},
        {Path("nothing/*.*"), -1, 3},
    };
    for (const auto& c : cases) {
        LastFileError = 77;
        EXPECT_EQ(PathKind(c.path.c_str()), c.kind) << c.path;
        EXPECT_EQ(LastFileError, c.error) << c.path;
    }
}

TEST(DosDateTime, PacksLocalTimeAndClampsTheRange) {
    std::tm local{};
    local.tm_year = 1994 - 1900;
    local.tm_mon = 5; // June
    local.tm_mday = 17;
    local.tm_hour = 13;
    local.tm_min = 45;
    local.tm_sec = 31;
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    const std::uint32_t date = (14u << 9) | (6u << 5) | 17u;
    const std::uint32_t time = (13u << 11) | (45u << 5) | 15u;
    EXPECT_EQ(DosDateTimeFromHost(when), date << 16 | time);
    EXPECT_EQ(DosDateTimeFromHost(0), 0x00210000u); // 1970 is before DOS time began
}

} // namespace
} // namespace qs
