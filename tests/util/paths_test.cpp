/*
 * Table-driven tests of the path helpers in util/paths.h: joining, stripping a separator,
 * splitting a path into directory, file name, base name and extension, changing or defaulting an
 * extension, and shortening a path to a character count or a measured width. Each row holds an
 * input and the expected result. JoinPath changes its first argument in place, as the size check
 * on joined shows, so each row hands it a fresh copy. The other helpers that take a std::string
 * path get a copy per row the same way.
 */
#include "util/paths.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace qs {
namespace {

// One row for the tables that take a path and one more string: the path, the argument (a name to
// append or an extension) and the expected result.
struct Pair {
    std::string in;
    std::string arg;
    std::string out;
};

// The rows pin down the separator rules. No separator is doubled ("C:\\" + "\\FILE"). An empty
// directory drops the argument's leading backslash. A bare drive gets a backslash ("C:" + "X"
// gives "C:\\X"). An empty argument still leaves a trailing separator ("DIR" gives "DIR\\"). A
// host path gets '/'.
TEST(Paths, JoinPath) {
    const std::vector<Pair> cases = {
        {"C:\\", "\\FILE", "C:\\FILE"},
        {"", "\\FILE", "FILE"},
        {"C:", "X", "C:\\X"},
        {"C:\\DIR", "A.TXT", "C:\\DIR\\A.TXT"},
        {"DIR\\", "A", "DIR\\A"},
        {"DIR", "", "DIR\\"},
        {"", "", ""},
        {"/home/u", "a.inf", "/home/u/a.inf"},
        {"/home/u/", "/a", "/home/u/a"},
        {"C:\\A/B", "x", "C:\\A/B\\x"},
    };
    for (const auto& c : cases) {
        std::string dir = c.in;
        // The message names the failing row, because the loop alone does not show which one
        // failed.
        EXPECT_EQ(JoinPath(dir, c.arg), c.out) << c.in << " + " << c.arg;
    }
}

// Rows show that a root keeps its separator ("C:\\", "\\", "/") and that only one trailing
// separator goes, so "AB\\\\" becomes "AB\\". A trailing '/' is removed as well.
TEST(Paths, StripTrailingBackslash) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"C:\\", "C:\\"},    {"\\", "\\"},       {"C:\\A\\", "C:\\A"}, {"C:\\DIR\\", "C:\\DIR"},
        {"AB\\", "AB"},      {"", ""},           {"C:", "C:"},         {"/", "/"},
        {"/home/", "/home"}, {"AB\\\\", "AB\\"},
    };
    for (const auto& [in, out] : cases) {
        std::string path = in;
        EXPECT_EQ(StripTrailingBackslash(path), out) << in;
    }
}

// On every row FileNamePart agrees with GetFileName and ExtensionPart with GetExtension. The
// extension begins at the first dot of the file name, so "A.B.C" gives ".B.C". The base name keeps
// at most 8 characters ("LONGFILE"). A '?' that appears only in a directory name does not count as
// a wildcard.
TEST(Paths, PartsOfAPath) {
    struct Case {
        std::string path;
        std::string directory;
        std::string fileName;
        std::string baseName;
        std::string extension;
        bool wild;
    };
    const std::vector<Case> cases = {
        {"C:\\DIR\\FILE.TXT", "C:\\DIR\\", "FILE.TXT", "FILE", ".TXT", false},
        {"C:\\DIR.X\\FILE", "C:\\DIR.X\\", "FILE", "FILE", "", false},
        {"C:FILE.TXT", "C:", "FILE.TXT", "FILE", ".TXT", false},
        {"FILE", "", "FILE", "FILE", "", false},
        {"A.B.C", "", "A.B.C", "A", ".B.C", false},
        {"C:\\DIR\\", "C:\\DIR\\", "", "", "", false},
        {"LONGFILENAME.TXT", "", "LONGFILENAME.TXT", "LONGFILE", ".TXT", false},
        {"C:\\*.INF", "C:\\", "*.INF", "*", ".INF", true},
        {"C:\\D?R\\X.TXT", "C:\\D?R\\", "X.TXT", "X", ".TXT", false},
        {"FILE.", "", "FILE.", "FILE", ".", false},
        {"/home/u/setup.inf", "/home/u/", "setup.inf", "setup", ".inf", false},
        {"", "", "", "", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(GetDirectory(c.path), c.directory);
        EXPECT_EQ(GetFileName(c.path), c.fileName);
        EXPECT_EQ(FileNamePart(c.path), c.fileName);
        EXPECT_EQ(GetBaseName(c.path), c.baseName);
        EXPECT_EQ(GetExtension(c.path), c.extension);
        EXPECT_EQ(ExtensionPart(c.path), c.extension);
        EXPECT_EQ(HasWildcards(c.path), c.wild);
    }
    // The directory part is a DOS directory: never longer than 67 characters.
    const std::string deep = "C:\\" + std::string(100, 'D') + "\\F.TXT";
    // deep is 3 + 100 + 1 + 5 = 109 characters, with its directory part running through the
    // backslash at index 103. GetDirectory cuts that directory to its first 67 characters.
    EXPECT_EQ(GetDirectory(deep), deep.substr(0, 67));
    // DirectoryPart keeps all 104 characters up to and including the last backslash.
    EXPECT_EQ(DirectoryPart(deep), deep.substr(0, 104));
}

// A script's own path splits at backslashes only; a host path's '/' separates too.
TEST(Paths, DirectoryPartBySeparators) {
    struct Case {
        std::string_view path;
        std::string_view either; // PathSeparators::DosOrHost
        std::string_view dosOnly;
    };
    const Case cases[] = {
        {"C:\\APP\\SUB/RUN.EXE", "C:\\APP\\SUB/", "C:\\APP\\"},
        {"C:TOOLS/RUN.EXE", "C:TOOLS/", "C:"},
        {"/home/user/setup.inf", "/home/user/", ""},
        {"C:\\", "C:\\", "C:\\"},
        {"RUN.EXE", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path));
        // Without a second argument DirectoryPart splits at '/' as well. A drive prefix with no
        // backslash stays as the whole directory: "C:TOOLS/RUN.EXE" gives "C:" with DosOnly.
        EXPECT_EQ(DirectoryPart(c.path), c.either);
        EXPECT_EQ(DirectoryPart(c.path, PathSeparators::DosOnly), c.dosOnly);
    }
}

// ChangeExtension replaces everything from the first dot ("A.B.C" gives "A.X") and does not double
// a dot the new extension already has. It leaves a path with no file name unchanged, and an empty
// extension leaves a bare dot. DefaultExtension adds one only when the name has no dot at all, and
// "FILE." counts as having one.
TEST(Paths, ChangeAndDefaultExtension) {
    const std::vector<Pair> change = {
        {"FILE.TXT", "INF", "FILE.INF"},
        {"FILE", ".INF", "FILE.INF"},
        {"A.B.C", "X", "A.X"},
        {"C:\\DIR\\", "INF", "C:\\DIR\\"},
        {"C:", "INF", "C:"},
        {"", "INF", ""},
        {"C:\\DIR.X\\F", "INF", "C:\\DIR.X\\F.INF"},
        {"FILE.TXT", "", "FILE."},
    };
    for (const auto& c : change) {
        std::string path = c.in;
        EXPECT_EQ(ChangeExtension(path, c.arg), c.out) << c.in;
    }
    const std::vector<Pair> defaults = {
        {"FILE", "INF", "FILE.INF"},
        {"FILE.TXT", "INF", "FILE.TXT"},
        {"FILE.", "INF", "FILE."},
        {"C:\\DIR\\", "INF", "C:\\DIR\\"},
        {"C:\\A.B\\FILE", ".INF", "C:\\A.B\\FILE.INF"},
    };
    for (const auto& c : defaults) {
        std::string path = c.in;
        EXPECT_EQ(DefaultExtension(path, c.arg), c.out) << c.in;
    }
}

// longPath is 33 characters. "C:\\...\\FOO.DRV" is 3 + 3 + 1 + 7 = 14, which fits 14 exactly but
// not 13. Adding "DRIVERS\\" makes 22, which fits 25, while the "SYSTEM" form needs 29 and does
// not. Any negative maximum gives an empty string.
TEST(Paths, ShortenPath) {
    struct Case {
        std::string path;
        int maximum;
        std::string out;
    };
    const std::string longPath = "C:\\WINDOWS\\SYSTEM\\DRIVERS\\FOO.DRV";
    const std::vector<Case> cases = {
        {longPath, 20, "C:\\...\\FOO.DRV"},
        {longPath, 25, "C:\\...\\DRIVERS\\FOO.DRV"},
        {longPath, 33, longPath},
        {longPath, 100, longPath},
        {longPath, 14, "C:\\...\\FOO.DRV"},
        {longPath, 13, ""}, // even the last part does not fit
        {longPath, -1, ""},
        {"C:\\DIR\\", 10, "C:\\DIR"}, // fits once the trailing backslash is gone
        {"NOSEPARATORS.TXT", 5, ""},
        {"\\A\\B\\C.TXT", 9, "...\\C.TXT"}, // an empty prefix gives "..." alone
        {"/home/user/docs/setup.inf", 20, ".../docs/setup.inf"},
        {"C:\\ONE\\TWO", 8, ""}, // the part after the first separator is never tried
        {"", 0, ""},
        {"", -5, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShortenPath(c.path, c.maximum), c.out) << c.path << " / " << c.maximum;
    }
}

TEST(Paths, ShortenPathToWidthTakesTheLongestFormThatFits) {
    const std::string path = "C:\\WINDOWS\\SYSTEM\\DRIVERS\\FOO.DRV";
    int calls = 0;
    const auto eightPixelsEach = [&calls](std::string_view text) {
        ++calls;
        return static_cast<int>(text.size()) * 8;
    };
    EXPECT_EQ(ShortenPathToWidth(path, 1000, eightPixelsEach), path);
    // The measure makes every character 8 pixels wide, so these widths mirror the character counts
    // of the ShortenPath rows.
    EXPECT_EQ(ShortenPathToWidth(path, 25 * 8, eightPixelsEach), "C:\\...\\DRIVERS\\FOO.DRV");
    EXPECT_EQ(ShortenPathToWidth(path, 20 * 8, eightPixelsEach), "C:\\...\\FOO.DRV");
    calls = 0;
    EXPECT_EQ(ShortenPathToWidth(path, 0, eightPixelsEach), "");
    // For this 33-character path, the width search may measure at most 34 times before giving up.
    EXPECT_LE(calls, static_cast<int>(path.size()) + 1);
    EXPECT_EQ(ShortenPathToWidth(path, 10, nullptr), path); // nothing to measure with
}

TEST(Paths, OverlongAndOddInputsStaySafe) {
    const std::string huge = "C:\\" + std::string(100000, 'a') + "\\" + std::string(5000, 'b');
    // huge is 3 + 100000 + 1 + 5000 = 105004 characters.
    EXPECT_EQ(ShortenPath(huge, 10), "");
    // The 5000-character last part plus "C:\\...\\" is 5007 characters, which fits 6000. Adding
    // the 100000-character part would not.
    EXPECT_EQ(ShortenPath(huge, 6000), "C:\\...\\" + std::string(5000, 'b'));
    std::string joined = huge;
    JoinPath(joined, std::string(3000, 'c'));
    EXPECT_EQ(joined.size(), huge.size() + 1 + 3000);
    // The explicit length keeps the embedded NUL, which a plain C string would end at.
    const std::string withNul = std::string("C:\\A\0B\\F.T", 10);
    EXPECT_EQ(GetFileName(withNul), "F.T"); // a NUL is an ordinary character here
    // The first dot is at index 0, so the base name before it is empty.
    EXPECT_EQ(GetBaseName(std::string(50, '.')), "");
}

} // namespace
} // namespace qs
