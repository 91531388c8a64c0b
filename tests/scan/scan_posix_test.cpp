// The Scan Disks engine on trees only a POSIX host can make: paths beyond the path limit
// reached directory by directory, and files an unprivileged user cannot read.
#include "common/unprivileged.h"
#include "scan/scan_helpers.h"

#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qs {
namespace {

// Names a POSIX file system holds and others refuse: control characters, a backslash, a
// directory name ending in a blank.
TEST(ScanDisks, HostileNamesOnlyAPosixHostCanHoldAreRefusedAndNamed) {
    ExpectHostileNamesRefused({
        {"plain.txt", false, "", nullptr},
        {"cr\rlf\n[PM ITEMS]\nEvil=0 x.txt", false, "", "the name holds a control character"},
        {"tab\t.txt", false, "", "the name holds a control character"},
        {"back\\slash.txt", false, "", "the name holds \"\\\""},
        {"bad\ndir/f.txt", false, "", "the directory name holds a control character"},
        {"blank /f.txt", false, "", "the directory name ends in a blank"},
        {"ok dir/f.txt", false, "", nullptr},
    });
}

// A tree deeper than the host's path limit: the walk opens every file relative to its
// directory, so a file whose full path is beyond the host's path limit is read like any other.
TEST(ScanDisks, FileBeyondThePathLimitIsReadThroughItsDirectory) {
    TempDir dir;
    WriteBytes(dir / "disk/top.txt", Text("top"));
    const std::string level(200, 'd');
    // Each level is reached from the one above, so no call needs the whole path.
    std::vector<int> levels{::open((dir / "disk").c_str(), O_RDONLY | O_DIRECTORY)};
    ASSERT_GE(levels.back(), 0);
    for (int i = 0; i < 25; ++i) { // about 5,000 characters, beyond PATH_MAX
        ASSERT_EQ(::mkdirat(levels.back(), level.c_str(), 0755), 0);
        levels.push_back(::openat(levels.back(), level.c_str(), O_RDONLY | O_DIRECTORY));
        ASSERT_GE(levels.back(), 0);
    }
    const int file = ::openat(levels.back(), "deep.txt", O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(file, 0);
    ASSERT_EQ(::write(file, "x", 1), 1);
    ::close(file);
    // Taken down from the bottom when the test ends.
    struct Cleanup {
        std::vector<int>& fds;
        const std::string& name;
        ~Cleanup() {
            ::unlinkat(fds.back(), "deep.txt", 0);
            for (std::size_t i = fds.size() - 1; i > 0; --i) {
                ::close(fds[i]);
                ::unlinkat(fds[i - 1], name.c_str(), AT_REMOVEDIR);
            }
            ::close(fds.front());
        }
    } cleanup{levels, level};

    std::vector<std::string> refused;
    std::vector<int> errors;
    ScanCallbacks callbacks;
    callbacks.refused = [&](const std::string& path, const std::string&) {
        refused.push_back(path);
    };
    callbacks.diskError = [&](int, int code) { errors.push_back(code); };
    InstallProject project;
    Scan(project, Options(), {{"One", dir / "disk"}}, callbacks);
    EXPECT_TRUE(refused.empty());
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Files(project), (std::vector<Seen>{{"deep.txt", "deep.txt", 1, 0, false, 1},
                                                 {"top.txt", "top.txt", 0, 0, false, 3}}));
}

// A file the archive probe cannot read is not recorded as a plain file of its raw size.
TEST(ScanDisks, UnreadableFileIsRefusedNotRecordedAsPlain) {
    TempDir dir;
    WriteBytes(dir / "disk/ok.txt", Text("ok"));
    WriteArchive(dir / "disk/setup.ex_", "SETUP.EXE", 100);
    ASSERT_EQ(::chmod((dir / "disk/setup.ex_").c_str(), 0), 0);
    const auto scan = [&dir] {
        std::vector<std::string> refused;
        ScanCallbacks callbacks;
        callbacks.refused = [&](const std::string& path, const std::string& reason) {
            refused.push_back(path + ": " + reason);
        };
        InstallProject project;
        Scan(project, Options(), {{"One", dir / "disk"}}, callbacks);
        const bool right =
            refused == std::vector<std::string>{dir / "disk/setup.ex_" +
                                                ": the file cannot be read (access denied)"} &&
            Files(project) == std::vector<Seen>{{"ok.txt", "ok.txt", 0, 0, false, 2}};
        std::fprintf(stderr, "%zu refused, %d recorded\n", refused.size(), project.Files.Count());
        return right;
    };
    test::ExpectAsUnprivilegedUser(
        scan, {dir.path(), dir / "disk", dir / "disk/setup.ex_", dir / "disk/ok.txt"},
        "1 refused, 1 recorded");
}

} // namespace
} // namespace qs
