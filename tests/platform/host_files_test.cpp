// The host file services as every host implementation must give them: the DOS codes of the
// common failures, listings with facts, safe replacement, private directories and their
// removal. Runs on every host; host-specific cases live beside it.
#include "common/temp_dir.h"
#include "platform/directory.h"
#include "platform/file.h"
#include "platform/remove_tree.h"
#include "platform/replace.h"
#include "platform/system.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace qs::platform {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Writing 7 bytes and seeking to the end (whence 2) reports 7. Seeking to 2 from the start leaves
// 5 bytes, so the 16-byte buffer receives exactly 5.
TEST(HostFiles, WriteSeekReadRoundTrip) {
    const TempDir dir;
    const std::string path = dir / "data.bin";
    const HostResult created = HostCreate(path.c_str(), false);
    ASSERT_TRUE(created.ok()) << created.error;
    const int fd = static_cast<int>(created.value);
    const std::string bytes("A\r\nB\0C\x1a", 7); // no text-mode translation anywhere
    EXPECT_EQ(HostWrite(fd, bytes.data(), bytes.size()).value, 7);
    EXPECT_EQ(HostSeek(fd, 0, 2).value, 7);
    EXPECT_EQ(HostSeek(fd, 2, 0).value, 2);
    char back[16]{};
    EXPECT_EQ(HostRead(fd, back, sizeof back).value, 5);
    EXPECT_EQ(std::string(back, 5), bytes.substr(2));
    HostFileInfo info;
    // The open descriptor must already report the full 7 bytes before it is closed.
    ASSERT_TRUE(HostFstat(fd, info).ok());
    EXPECT_TRUE(info.isRegular);
    EXPECT_EQ(info.size, 7U);
    EXPECT_TRUE(HostClose(fd).ok());
    // Reading the file back by path confirms that the CR LF, the NUL and the 0x1a byte reached the
    // disk unchanged.
    EXPECT_EQ(ReadFile(path), bytes);
}

TEST(HostFiles, FailuresCarryTheirDosCodes) {
    const TempDir dir;
    ASSERT_TRUE(WriteFile(dir / "there.txt", "x"));
    ASSERT_TRUE(HostMakeDirectory((dir / "sub").c_str()).ok());
    struct Case {
        const char* what;
        HostResult result;
        std::uint16_t error;
    };
    // Every call runs while the array is built, before any check. So the refused create new on
    // there.txt has already happened when its contents are read below.
    const Case cases[] = {
        {"open a missing file", HostOpen((dir / "none.txt").c_str(), 0), 2},
        {"open in a missing directory", HostOpen((dir / "none/x.txt").c_str(), 0), 3},
        {"open a directory", HostOpen((dir / "sub").c_str(), 0), 5},
        {"bad access code", HostOpen((dir / "there.txt").c_str(), 5), 12},
        {"create new over a file", HostCreateNew((dir / "there.txt").c_str(), 0644), 80},
        {"make an existing directory", HostMakeDirectory((dir / "sub").c_str()), 80},
        {"delete a missing file", HostUnlink((dir / "none.txt").c_str()), 2},
        {"delete a directory as a file", HostUnlink((dir / "sub").c_str()), 5},
        {"create in a missing directory", HostCreate((dir / "none/x.txt").c_str(), false), 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result.error, c.error) << c.what;
        // A failure reports -1 in value as well as the code, so callers may test either one.
        EXPECT_EQ(c.result.value, -1) << c.what;
    }
    EXPECT_EQ(ReadFile(dir / "there.txt"), "x") << "a refused create new changed the file";
    HostFileInfo info;
    // A stat of a missing name reports 2 and leaves exists false.
    EXPECT_EQ(HostStat((dir / "none.txt").c_str(), info).error, 2);
    EXPECT_FALSE(info.exists);
}

TEST(HostFiles, ReadOnlyMarkRefusesWritersButNotReaders) {
    const TempDir dir;
    const std::string path = dir / "locked.txt";
    ASSERT_TRUE(WriteFile(path, "keep"));
    // Mode 0444 clears every write bit, and the stat check confirms the owner write bit 0200 is
    // off before the opens are tried.
    ASSERT_TRUE(HostChmod(path.c_str(), 0444).ok());
    HostFileInfo info;
    ASSERT_TRUE(HostStat(path.c_str(), info).ok());
    EXPECT_EQ(info.permissions & 0200U, 0U);
    // Access code 1 asks for writing and is refused with 5, and so is HostCreate. Access code 0
    // reads and succeeds.
    EXPECT_EQ(HostOpen(path.c_str(), 1).error, 5);
    EXPECT_EQ(HostCreate(path.c_str(), false).error, 5);
    const HostResult reader = HostOpen(path.c_str(), 0);
    ASSERT_TRUE(reader.ok());
    EXPECT_TRUE(HostClose(static_cast<int>(reader.value)).ok());
    EXPECT_EQ(ReadFile(path), "keep");
    // A removal of the whole tree takes read-only files with it.
    EXPECT_EQ(RemoveTree(dir.path()), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.path()));
}

TEST(HostFiles, ListingGivesNamesTypesAndFactsInNameOrder) {
    const TempDir dir;
    ASSERT_TRUE(WriteFile(dir / "b.txt", "12345"));
    ASSERT_TRUE(WriteFile(dir / "a.txt", ""));
    ASSERT_TRUE(HostMakeDirectory((dir / "c").c_str()).ok());
    ASSERT_TRUE(HostSetModified((dir / "b.txt").c_str(), 946684800).ok()); // 2000-01-01
    std::vector<DirectoryEntry> entries;
    // EntryFacts::kEntry asks for size and times with each entry. Because entries are sorted by
    // name, index 1 is b.txt, carrying size 5 and the stamped time.
    const HostResult listed = ListDirectory(dir.path().c_str(), entries, EntryFacts::kEntry);
    ASSERT_TRUE(listed.ok());
    ASSERT_EQ(entries.size(), 3U);
    EXPECT_EQ(entries[0].name, "a.txt");
    EXPECT_EQ(entries[1].name, "b.txt");
    EXPECT_EQ(entries[2].name, "c");
    EXPECT_EQ(entries[1].type, EntryType::kRegular);
    EXPECT_EQ(entries[1].facts.size, 5U);
    EXPECT_EQ(entries[1].facts.modified, 946684800);
    EXPECT_EQ(entries[2].type, EntryType::kDirectory);
    EXPECT_TRUE(entries[2].facts.isDirectory);

    // Without a facts argument, a missing directory still gives the missing-path code 3.
    EXPECT_EQ(ListDirectory((dir / "none").c_str(), entries).error, 3);

    // Next is called until it returns false, and error() staying 0 afterwards shows the walk ended
    // without a failure.
    Directory walk;
    ASSERT_TRUE(walk.Open(dir.path().c_str()).ok());
    std::vector<std::string> names;
    DirectoryEntry entry;
    while (walk.Next(entry)) {
        names.push_back(entry.name);
    }
    EXPECT_EQ(walk.error(), 0);
    EXPECT_EQ(names.size(), 3U);
    Directory child;
    // Child directories and files are opened by bare names relative to the directory the walk has
    // open.
    EXPECT_TRUE(walk.OpenChild("c", child).ok());
    const HostResult file = walk.OpenFile("b.txt");
    ASSERT_TRUE(file.ok());
    EXPECT_TRUE(HostClose(static_cast<int>(file.value)).ok());
    EXPECT_FALSE(walk.OpenFile("c").ok()); // only regular files open for reading
}

TEST(HostFiles, ReplacementCommitsDiscardsAndRefuses) {
    const TempDir dir;
    const std::string target = dir / "out.txt";
    ASSERT_TRUE(WriteFile(target, "old contents"));

    {
        // Writes go to the replacement's own handle, and the target changes only on Commit.
        // Leaving scope without Commit must therefore keep the target as it was.
        Replacement dropped;
        ASSERT_TRUE(dropped.Open(target).ok());
        ASSERT_TRUE(HostWrite(dropped.handle(), "half", 4).ok());
    } // dropped without Commit: nothing changes, nothing is left behind
    EXPECT_EQ(ReadFile(target), "old contents");

    Replacement out;
    ASSERT_TRUE(out.Open(target).ok());
    EXPECT_TRUE(out.CreatesRegularFile());
    ASSERT_TRUE(HostWrite(out.handle(), "new", 3).ok());
    ASSERT_TRUE(out.Commit().ok());
    EXPECT_EQ(ReadFile(target), "new");

    Replacement fresh;
    // Commit also works when the target does not exist yet, creating it.
    ASSERT_TRUE(fresh.Open(dir / "fresh.txt").ok());
    ASSERT_TRUE(HostWrite(fresh.handle(), "made", 4).ok());
    ASSERT_TRUE(fresh.Commit().ok());
    EXPECT_EQ(ReadFile(dir / "fresh.txt"), "made");

    // A read-only target is refused at Open with 5 and keeps its contents. The write bit is given
    // back before the later steps.
    ASSERT_TRUE(HostChmod(target.c_str(), 0444).ok());
    Replacement refused;
    EXPECT_EQ(refused.Open(target).error, 5);
    EXPECT_EQ(ReadFile(target), "new");
    ASSERT_TRUE(HostChmod(target.c_str(), 0644).ok());

    Replacement nowhere;
    // A missing parent directory is refused at Open with 3.
    EXPECT_EQ(nowhere.Open(dir / "none/out.txt").error, 3);

    std::vector<DirectoryEntry> entries;
    ASSERT_TRUE(ListDirectory(dir.path().c_str(), entries).ok());
    // Only out.txt and fresh.txt should remain, so any third entry is a leftover from one of the
    // five replacements above.
    ASSERT_EQ(entries.size(), 2U) << "a scratch file was left behind";
}

TEST(HostFiles, PrivateDirectoriesAndUniqueFilesAreNew) {
    const TempDir dir;
    std::string first;
    std::string second;
    // Two calls with the same prefix must create two distinct new directories, each returned
    // through the output string.
    ASSERT_TRUE(HostMakePrivateDirectory(dir.path(), "qs", first).ok());
    ASSERT_TRUE(HostMakePrivateDirectory(dir.path(), "qs", second).ok());
    EXPECT_NE(first, second);
    HostFileInfo info;
    ASSERT_TRUE(HostStat(first.c_str(), info).ok());
    EXPECT_TRUE(info.isDirectory);
    std::string file;
    ASSERT_TRUE(HostMakeUniqueFile(first, "f", file).ok());
    EXPECT_TRUE(WriteFile(file, "x"));
    ASSERT_TRUE(HostMakeDirectory((first + "/deeper").c_str()).ok());
    EXPECT_TRUE(WriteFile(first + "/deeper/y", "y"));
    // RemoveTree returns 0 after deleting nested files and directories, and a later stat of the
    // top gives 2.
    EXPECT_EQ(RemoveTree(first), 0);
    EXPECT_EQ(HostStat(first.c_str(), info).error, 2);
    EXPECT_FALSE(HostTemporaryDirectory().empty());
}

TEST(HostFiles, RealPathAndProgramPathAreAbsolute) {
    const TempDir dir;
    ASSERT_TRUE(WriteFile(dir / "f.txt", "x"));
    // The resolved path must be absolute and name the same file, while a name that does not exist
    // resolves to an empty string.
    const std::string real = HostRealPath((dir / "f.txt").c_str());
    EXPECT_TRUE(std::filesystem::path(real).is_absolute()) << real;
    EXPECT_TRUE(std::filesystem::equivalent(real, dir / "f.txt"));
    EXPECT_TRUE(HostRealPath((dir / "none").c_str()).empty());
    // Even for a bare argument like x the program path comes back absolute, and the memory query
    // must report a nonzero total.
    EXPECT_TRUE(std::filesystem::path(HostProgramPath("x")).is_absolute());
    EXPECT_GT(HostTotalMemory(), 0U);
}

} // namespace
} // namespace qs::platform
