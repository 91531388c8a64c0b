// How host errors map to DOS codes, and listings of what only a POSIX host has (FIFOs, links).
#include "common/temp_dir.h"
#include "platform/directory.h"
#include "platform/file.h"
#include "platform/posix/errno_map.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace qs::platform {
namespace {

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
        SCOPED_TRACE(c.err);
        EXPECT_EQ(DosErrorFromErrno(c.err), c.code);
    }
}

TEST(ErrnoMap, MissingFileTellsAMissingDirectoryApart) {
    test::TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    test::WriteFile(dir / "FILE", "x");
    EXPECT_EQ(DosErrorFromErrno(ENOENT, (dir / "NOPE").c_str()), 2);
    EXPECT_EQ(DosErrorFromErrno(ENOENT, (dir / "NOPE/").c_str()), 2);
    EXPECT_EQ(DosErrorFromErrno(ENOENT, (dir / "NODIR/NOPE").c_str()), 3);
    EXPECT_EQ(DosErrorFromErrno(ENOENT, (dir / "FILE/NOPE").c_str()), 3);
    EXPECT_EQ(DosErrorFromErrno(ENOENT, "relative-name-without-directory"), 2);
    EXPECT_EQ(DosErrorFromErrno(ENOENT, "/"), 2);
    EXPECT_EQ(DosErrorFromErrno(ENOENT, ""), 2);
}

TEST(FilePosix, OverlongPathsFailCleanly) {
    const std::string longPath = "/tmp/" + std::string(5000, 'a');
    HostFileInfo info;
    EXPECT_FALSE(HostStat(longPath.c_str(), info).ok());
    EXPECT_EQ(HostOpen(longPath.c_str(), 0).value, -1);
    EXPECT_EQ(HostCreate(longPath.c_str(), false).value, -1);
    EXPECT_FALSE(HostUnlink(longPath.c_str()).ok());
}

TEST(Directory, ListsInNameOrderWithTypesAndFacts) {
    test::TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    test::WriteFile(dir / "b", "four");
    test::WriteFile(dir / "a", "");
    std::filesystem::create_directory(dir / "c");
    std::filesystem::create_symlink("b", dir / "d");
    std::filesystem::create_symlink("nowhere", dir / "e");
    ASSERT_EQ(::mkfifo((dir / "f").c_str(), 0600), 0);
    std::vector<DirectoryEntry> entries;
    ASSERT_TRUE(ListDirectory(dir.path().c_str(), entries, EntryFacts::kTarget).ok());
    const struct {
        const char* name;
        EntryType type;      // as the directory says
        EntryType factsType; // what it leads to
        std::uint64_t size;
    } expected[] = {
        {"a", EntryType::kRegular, EntryType::kRegular, 0},
        {"b", EntryType::kRegular, EntryType::kRegular, 4},
        {"c", EntryType::kDirectory, EntryType::kDirectory, 0},
        {"d", EntryType::kSymlink, EntryType::kRegular, 4},
        {"e", EntryType::kSymlink, EntryType::kUnknown, 0}, // dangling: no facts
        {"f", EntryType::kFifo, EntryType::kFifo, 0},
    };
    ASSERT_EQ(entries.size(), std::size(expected));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(entries[i].name, expected[i].name);
        EXPECT_EQ(entries[i].type, expected[i].type);
        EXPECT_EQ(entries[i].facts.type, expected[i].factsType);
        if (expected[i].factsType == EntryType::kRegular) {
            EXPECT_EQ(entries[i].facts.size, expected[i].size);
        }
    }
    EXPECT_EQ(ListDirectory((dir / "missing").c_str(), entries).error, 3);
    EXPECT_TRUE(entries.empty());
}

// Binds a Unix socket at `path`; the socket itself is closed again, its entry stays.
bool MakeSocketEntry(const std::string& path) {
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) {
        return false;
    }
    address.sun_family = AF_UNIX;
    std::copy(path.begin(), path.end(), address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) {
        return false;
    }
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

// Every kind of entry the host can make in a scratch folder, against the kind each way of
// looking reports: the listing's own type, the entry's facts, what a link leads to, and one
// look at a single entry. Device nodes are only made here, never opened.
TEST(Directory, ReportsTheKindOfEveryEntry) {
    test::TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    test::WriteFile(dir / "regular", "x");
    std::filesystem::create_directory(dir / "directory");
    std::filesystem::create_symlink("regular", dir / "link");
    std::filesystem::create_symlink("directory", dir / "link-to-directory");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    ASSERT_TRUE(MakeSocketEntry(dir / "socket"));
    // Devices need the right to make them (root outside a restricted container).
    const bool devices =
        ::mknod((dir / "char-device").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0 &&
        ::mknod((dir / "block-device").c_str(), S_IFBLK | 0600, makedev(7, 200)) == 0;
    if (devices) {
        std::filesystem::create_symlink("block-device", dir / "link-to-block");
    }

    struct Kind {
        const char* name;
        EntryType entry;  // the entry itself
        EntryType target; // what it leads to
    };
    std::vector<Kind> kinds = {
        {"directory", EntryType::kDirectory, EntryType::kDirectory},
        {"fifo", EntryType::kFifo, EntryType::kFifo},
        {"link", EntryType::kSymlink, EntryType::kRegular},
        {"link-to-directory", EntryType::kSymlink, EntryType::kDirectory},
        {"regular", EntryType::kRegular, EntryType::kRegular},
        {"socket", EntryType::kSocket, EntryType::kSocket},
    };
    if (devices) {
        kinds.push_back({"block-device", EntryType::kBlockDevice, EntryType::kBlockDevice});
        kinds.push_back({"char-device", EntryType::kCharDevice, EntryType::kCharDevice});
        kinds.push_back({"link-to-block", EntryType::kSymlink, EntryType::kBlockDevice});
    } else {
        std::fprintf(stderr, "device nodes cannot be made here: their rows are left out\n");
    }
    // The listing comes in name order.
    std::sort(kinds.begin(), kinds.end(),
              [](const Kind& a, const Kind& b) { return std::string(a.name) < b.name; });

    for (const EntryFacts facts : {EntryFacts::kNone, EntryFacts::kEntry, EntryFacts::kTarget}) {
        SCOPED_TRACE(static_cast<int>(facts));
        std::vector<DirectoryEntry> entries;
        ASSERT_TRUE(ListDirectory(dir.path().c_str(), entries, facts).ok());
        ASSERT_EQ(entries.size(), kinds.size());
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            SCOPED_TRACE(kinds[i].name);
            EXPECT_EQ(entries[i].name, kinds[i].name);
            // Where the file system does not say, the listing leaves it to the facts.
            if (entries[i].type != EntryType::kUnknown) {
                EXPECT_EQ(entries[i].type, kinds[i].entry);
            }
            if (facts == EntryFacts::kNone) {
                EXPECT_FALSE(entries[i].facts.exists);
            } else {
                EXPECT_TRUE(entries[i].facts.exists);
                EXPECT_EQ(entries[i].facts.type,
                          facts == EntryFacts::kEntry ? kinds[i].entry : kinds[i].target);
            }
        }
    }

    Directory directory;
    ASSERT_TRUE(directory.Open(dir.path().c_str()).ok());
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        for (const bool follow : {false, true}) {
            const EntryType expected = follow ? kind.target : kind.entry;
            HostFileInfo info;
            ASSERT_TRUE(directory.EntryFactsOf(kind.name, info, follow).ok());
            EXPECT_EQ(info.type, expected);
            HostFileInfo byPath;
            ASSERT_TRUE(HostStat((dir / kind.name).c_str(), byPath, follow).ok());
            EXPECT_EQ(byPath.type, expected);
            EXPECT_EQ(byPath.isDirectory, expected == EntryType::kDirectory);
            EXPECT_EQ(byPath.isRegular, expected == EntryType::kRegular);
            EXPECT_EQ(byPath.isSymlink, expected == EntryType::kSymlink);
        }
    }
}

TEST(Directory, OpensOnlyRegularFilesAndNeverWaits) {
    test::TempDir dir;
    test::WriteFile(dir / "file", "x");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink("file", dir / "link");
    Directory directory;
    ASSERT_TRUE(directory.Open(dir.path().c_str()).ok());
    for (const char* name : {"file", "link"}) {
        const HostResult opened = directory.OpenFile(name);
        EXPECT_TRUE(opened.ok()) << name;
        if (opened.ok()) {
            (void)HostClose(static_cast<int>(opened.value));
        }
    }
    // A FIFO without a writer would block a plain open for reading forever.
    EXPECT_EQ(directory.OpenFile("pipe").error, 5);
    EXPECT_EQ(directory.OpenFile("missing").error, 2);

    // Without the second look: a link that took a file's place is refused, and a FIFO opens
    // and reads nothing at once instead of waiting for a writer.
    const HostResult checked = directory.OpenCheckedFile("file");
    ASSERT_TRUE(checked.ok());
    (void)HostClose(static_cast<int>(checked.value));
    EXPECT_FALSE(directory.OpenCheckedFile("link").ok());
    const HostResult pipe = directory.OpenCheckedFile("pipe");
    ASSERT_TRUE(pipe.ok());
    char byte = 0;
    EXPECT_EQ(HostReadOnce(static_cast<int>(pipe.value), &byte, 1).value, 0);
    (void)HostClose(static_cast<int>(pipe.value));
}

} // namespace
} // namespace qs::platform
