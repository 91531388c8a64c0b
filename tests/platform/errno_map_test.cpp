/*
 * Checks how host errno values become DOS error codes, including the path-aware form that tells a
 * missing file from a missing directory. It also checks how the POSIX file calls handle overlong
 * paths, sorted directory listings and exclusive creation. The path-aware cases build real entries
 * in a temporary directory, because the answer depends on what actually exists along the path.
 */
#include "common/temp_dir.h"
#include "platform/errno_map.h"
#include "platform/file_posix.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace qs::platform {
namespace {

// Several errno values share one DOS code. A value not in the table, such as 12345, falls through
// to 31, and 0 stays 0.
TEST(ErrnoMap, EveryHostErrorHasItsDosCode) {
    struct Case {
        int err;
        std::uint16_t code;
    };
    const std::vector<Case> cases = {
        {0, 0},     {ENOENT, 2},  {ENOTDIR, 3},       {EMFILE, 4}, {ENFILE, 4},  {EACCES, 5},
        {EPERM, 5}, {EROFS, 5},   {EISDIR, 5},        {EBADF, 6},  {ENOSPC, 39}, {EEXIST, 80},
        {EIO, 31},  {EINVAL, 31}, {ENAMETOOLONG, 31}, {EFBIG, 31}, {12345, 31},
    };
    for (const auto& c : cases) {
        // Tags each failure with its errno, since a failure inside the loop would otherwise point
        // only at the shared check.
        SCOPED_TRACE(c.err);
        EXPECT_EQ(DosErrorFromErrno(c.err), c.code);
    }
}

TEST(ErrnoMap, MissingFileTellsAMissingDirectoryApart) {
    test::TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    test::WriteFile(dir / "FILE", "x");
    // The parent directory exists, so a missing last name stays 2, and a trailing slash does not
    // change that.
    EXPECT_EQ(DosErrorFromErrno(ENOENT, (dir / "NOPE").c_str()), 2);
    EXPECT_EQ(DosErrorFromErrno(ENOENT, (dir / "NOPE/").c_str()), 2);
    // Here the parent NODIR is missing, so the same ENOENT becomes 3. With FILE the parent exists
    // but is a regular file, which also gives 3.
    EXPECT_EQ(DosErrorFromErrno(ENOENT, (dir / "NODIR/NOPE").c_str()), 3);
    EXPECT_EQ(DosErrorFromErrno(ENOENT, (dir / "FILE/NOPE").c_str()), 3);
    // A bare relative name, the root and the empty string offer no parent to inspect, so each
    // keeps 2.
    EXPECT_EQ(DosErrorFromErrno(ENOENT, "relative-name-without-directory"), 2);
    EXPECT_EQ(DosErrorFromErrno(ENOENT, "/"), 2);
    EXPECT_EQ(DosErrorFromErrno(ENOENT, ""), 2);
}

TEST(FilePosix, OverlongPathsFailCleanly) {
    // At 5000 characters the path is longer than the host accepts, so every call must report
    // failure, with -1 as the failed handle value.
    const std::string longPath = "/tmp/" + std::string(5000, 'a');
    HostFileInfo info;
    EXPECT_FALSE(HostStat(longPath.c_str(), info).ok());
    EXPECT_EQ(HostOpen(longPath.c_str(), 0).value, -1);
    EXPECT_EQ(HostCreate(longPath.c_str(), false).value, -1);
    EXPECT_FALSE(HostUnlink(longPath.c_str()).ok());
}

TEST(FilePosix, ListDirectorySortsAndSkipsDotEntries) {
    test::TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    test::WriteFile(dir / "b", "");
    test::WriteFile(dir / "a", "");
    std::filesystem::create_directory(dir / "c");
    std::vector<std::string> names;
    // The listing comes back sorted by name whatever the creation order, includes the
    // subdirectory, and leaves out the dot entries.
    ASSERT_TRUE(HostListDirectory(dir.path().c_str(), names).ok());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
    // A missing directory gives 3 and empties the output vector, which still held the three
    // earlier names.
    EXPECT_EQ(HostListDirectory((dir / "missing").c_str(), names).error, 3);
    EXPECT_TRUE(names.empty());
}

TEST(FilePosix, CreateNewRefusesAnExistingName) {
    test::TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    test::WriteFile(dir / "x", "old");
    // The exclusive create must fail with 80 and leave the existing bytes untouched.
    const auto result = HostCreateNew((dir / "x").c_str(), 0666);
    EXPECT_EQ(result.error, 80);
    EXPECT_EQ(test::ReadFile(dir / "x"), "old");
}

} // namespace
} // namespace qs::platform
