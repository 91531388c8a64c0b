// The replacement policy, as every writer of the kit sees it, on the targets only a POSIX host
// has: one table of target kinds (links, FIFOs, device nodes, modes kept), run against each
// writer, a small full file system, owners. The fixtures need POSIX calls of their own; they
// are made only inside the test's scratch folder.
#include "common/fifo_reader.h"
#include "common/small_file_system.h"
#include "common/temp_dir.h"
#include "platform/replace.h"
#include "platform/replace_helpers.h"
#include "util/fileio.h"
#include "util/replace.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace qs {
namespace {

namespace fs = std::filesystem;
using test::FifoReader;
using test::ReadFile;
using test::SmallFileSystem;
using test::TempDir;
using test::WriteFile;

// Uses lstat, so a symlink is described as the link itself rather than what it points to. nullopt
// means the name could not be examined, typically because it does not exist.
std::optional<struct stat> Lstat(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return info;
}

// kWritten means a regular file ends up holding the writer's bytes. kWrittenInPlace means the
// existing node is written through and kept. kRefused means the writer returns the row's code and
// leaves the target as it was.
enum class Expect { kWritten, kWrittenInPlace, kRefused };

struct Kind {
    const char* name;
    // Makes the target in `dir`; returns the path to give the writer, or empty to skip the row
    // (with `why` set).
    std::function<std::string(const TempDir& dir, std::string& why)> make;
    Expect expect;
    int code = 0;            // when refused
    std::string writtenAt{}; // where the bytes land, relative to dir (empty: the path given)
};

// Every row builds its target afresh in a new TempDir for each writer, so one writer's result
// cannot leak into the next. The writers' fixtures live in a separate directory made once per row.
TEST(Replacement, EveryWriterAgainstEveryKindOfTarget) {
    const std::vector<Kind> kinds = {
        {"regular file",
         [](const TempDir& dir, std::string&) {
             // The 0640 set next differs from a new file's usual mode, so the mode check after
             // writing can tell a kept mode from a fresh one.
             WriteFile(dir / "target", kOld);
             ::chmod((dir / "target").c_str(), 0640);
             return dir / "target";
         },
         Expect::kWritten},
        {"new file", [](const TempDir& dir, std::string&) { return dir / "target"; },
         Expect::kWritten},
        {"set-user-id, set-group-id and sticky file",
         [](const TempDir& dir, std::string&) {
             // All twelve mode bits are compared after writing (07777), so the set-user-id,
             // set-group-id and sticky bits must each survive the replacement.
             WriteFile(dir / "target", kOld);
             ::chmod((dir / "target").c_str(), 07750);
             return dir / "target";
         },
         Expect::kWritten},
        {"set-group-id file",
         [](const TempDir& dir, std::string&) {
             WriteFile(dir / "target", kOld);
             ::chmod((dir / "target").c_str(), 02640);
             return dir / "target";
         },
         Expect::kWritten},
        {"read-only file",
         [](const TempDir& dir, std::string&) {
             // Without write permission, every writer must refuse with 5 and leave kOld in place.
             WriteFile(dir / "target", kOld);
             ::chmod((dir / "target").c_str(), 0444);
             return dir / "target";
         },
         Expect::kRefused, 5},
        {"symlink",
         [](const TempDir& dir, std::string&) {
             WriteFile(dir / "real", kOld);
             ::chmod((dir / "real").c_str(), 0640);
             // The link is relative, so the bytes must land in real beside it, and the name target
             // must still be a link afterwards.
             fs::create_symlink("real", dir / "target");
             return dir / "target";
         },
         Expect::kWritten, 0, "real"},
        {"symlink to a symlink",
         [](const TempDir& dir, std::string&) {
             fs::create_directory(dir / "sub");
             WriteFile(dir / "sub/real", kOld);
             fs::create_symlink("real", dir / "sub/link");
             // The outer link is absolute and points at another link, so the bytes must land two
             // levels down in sub/real.
             fs::create_symlink(dir / "sub/link", dir / "target");
             return dir / "target";
         },
         Expect::kWritten, 0, "sub/real"},
        {"dangling symlink",
         [](const TempDir& dir, std::string&) {
             // The link names a file that does not exist yet. The writer must create made with a
             // new file's mode.
             fs::create_symlink("made", dir / "target");
             return dir / "target";
         },
         Expect::kWritten, 0, "made"},
        {"symlink loop",
         [](const TempDir& dir, std::string&) {
             // A link to itself cannot be resolved, and every writer must refuse it with 31.
             fs::create_symlink("target", dir / "target");
             return dir / "target";
         },
         Expect::kRefused, 31},
        {"FIFO with a reader",
         [](const TempDir& dir, std::string&) {
             ::mkfifo((dir / "target").c_str(), 0600);
             // The loop attaches a FifoReader to this FIFO before writing, so it is expected to be
             // written through rather than replaced.
             return dir / "target";
         },
         Expect::kWrittenInPlace},
        {"FIFO without a reader",
         [](const TempDir& dir, std::string&) {
             ::mkfifo((dir / "lonely").c_str(), 0600);
             // With no reader attached, every writer must return 31 and leave the FIFO in place.
             return dir / "lonely";
         },
         Expect::kRefused, 31},
        {"character device",
         [](const TempDir& dir, std::string& why) {
             // A null device (1,3), made in the scratch folder only.
             if (::mknod((dir / "target").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
                 // An empty return makes the loop print a skip line for this row instead of
                 // failing it.
                 why = "device nodes cannot be made here";
                 return std::string();
             }
             return dir / "target";
         },
         Expect::kWrittenInPlace},
        {"directory",
         [](const TempDir& dir, std::string&) {
             // A directory at the target name is refused with 5 and must still be there
             // afterwards.
             fs::create_directory(dir / "target");
             return dir / "target";
         },
         Expect::kRefused, 5},
        {"missing directory",
         [](const TempDir& dir, std::string&) { return dir / "nowhere/target"; }, Expect::kRefused,
         3},
    };

    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        TempDir fixtures;
        // MakeWriters runs once per row, rebuilding every writer's reference output in that row's
        // fresh fixtures directory.
        for (const Writer& writer : MakeWriters(fixtures)) {
            SCOPED_TRACE(writer.name);
            TempDir dir;
            std::string why;
            const std::string target = kind.make(dir, why);
            if (target.empty()) {
                std::printf("[  SKIP    ] %s: %s\n", kind.name, why.c_str());
                continue;
            }
            // For link rows the bytes must appear in the resolved file named relative to dir;
            // otherwise they go to the target itself.
            const std::string landing = kind.writtenAt.empty() ? target : dir / kind.writtenAt;
            // Both snapshots are taken before the write, so the checks below can compare type,
            // inode and mode bits with what was there.
            const auto before = Lstat(target);
            const auto landingBefore = Lstat(landing);
            std::optional<FifoReader> reader;
            // Only FIFO rows expected in place get a reader, and it must be ready before the
            // writer opens the FIFO.
            if (kind.expect == Expect::kWrittenInPlace && before && S_ISFIFO(before->st_mode)) {
                reader.emplace(target);
                ASSERT_TRUE(reader->ready());
            }

            const int code = writer.write(target);

            const auto after = Lstat(target);
            switch (kind.expect) {
            case Expect::kWritten: {
                EXPECT_EQ(code, 0);
                EXPECT_EQ(ReadFile(landing), writer.expected);
                const auto landed = Lstat(landing);
                ASSERT_TRUE(landed.has_value());
                EXPECT_TRUE(S_ISREG(landed->st_mode));
                // An existing landing file must keep its permission bits. A new one must get 0666
                // minus the umask, for example 0644 under a umask of 022.
                if (landingBefore) {
                    EXPECT_EQ(landed->st_mode & 07777, landingBefore->st_mode & 07777)
                        << "the mode of the replaced file was not kept";
                } else {
                    // The umask can only be read by setting it, so it is set to 0 and restored at
                    // once.
                    const mode_t mask = ::umask(0);
                    ::umask(mask);
                    EXPECT_EQ(landed->st_mode & 07777, 0666 & ~mask) << "not a new file's mode";
                }
                // For link targets the given name must still be a link afterwards, showing that
                // the file behind it was replaced and not the link.
                if (before && S_ISLNK(before->st_mode)) {
                    ASSERT_TRUE(after.has_value());
                    EXPECT_TRUE(S_ISLNK(after->st_mode)) << "the link was replaced";
                }
                break;
            }
            case Expect::kWrittenInPlace:
                EXPECT_EQ(code, 0);
                ASSERT_TRUE(after.has_value());
                // The same mode and inode prove the node itself was neither replaced nor
                // re-created.
                EXPECT_EQ(after->st_mode, before->st_mode) << "the node was replaced or changed";
                EXPECT_EQ(after->st_ino, before->st_ino);
                // Writing may touch a FIFO's time, but no stored date is put on a node.
                EXPECT_GE(after->st_mtime, before->st_mtime) << "a date was set on a node";
                if (reader) {
                    // Only a FIFO row has a reader, and it must have received exactly the writer's
                    // bytes.
                    EXPECT_EQ(reader->Received(), writer.expected);
                }
                break;
            case Expect::kRefused:
                // A refusal returns the row's code. An existing target keeps its mode, its inode
                // and, for a regular file, its old bytes, and a target that was absent stays
                // absent.
                EXPECT_EQ(code, kind.code);
                if (before) {
                    ASSERT_TRUE(after.has_value());
                    EXPECT_EQ(after->st_mode, before->st_mode);
                    EXPECT_EQ(after->st_ino, before->st_ino);
                    if (S_ISREG(before->st_mode)) {
                        EXPECT_EQ(ReadFile(target), kOld);
                    }
                } else {
                    EXPECT_FALSE(after.has_value());
                }
                break;
            }
            reader.reset();
            // Scratch files are recognised by ".qs-" in their names. The sub directory is checked
            // too, because the two-level link row resolves into it.
            EXPECT_TRUE(ScratchFiles(dir.path()).empty()) << "a scratch file was left";
            EXPECT_TRUE(ScratchFiles(dir / "sub").empty()) << "a scratch file was left";
        }
    }
}

// Every writer must return 39 on a filled file system, leaving the old bytes and no scratch file.
TEST(Replacement, AFullDiskFailsEveryWriterAndKeepsTheOldFile) {
    TempDir fixtures;
    for (const Writer& writer : MakeWriters(fixtures)) {
        SCOPED_TRACE(writer.name);
        TempDir dir;
        // Mounting needs root. If it fails, the whole test is skipped at the first writer.
        SmallFileSystem small(dir / "small");
        if (!small.mounted()) {
            GTEST_SKIP() << "no small file system can be mounted here (needs root)";
        }
        const std::string target = dir / "small/target";
        WriteFile(target, kOld);
        // Fill uses up the remaining space after kOld was written, so any writer that needs room
        // for a new copy runs out.
        ASSERT_TRUE(small.Fill());
        // The archive extraction writer turns its stopped result with a full-disk reason into 39
        // inside the helper, so every writer is held to the same code.
        EXPECT_EQ(writer.write(target), 39);
        EXPECT_EQ(ReadFile(target), kOld);
        EXPECT_TRUE(ScratchFiles(dir / "small").empty()) << "a scratch file was left";
    }
}

// relaypad's store through a link keeps the link and the program's mode; a full disk keeps the
// old program.
TEST(Replacement, RelaypadStoresThroughALinkAndOnAFullDisk) {
    {
        SCOPED_TRACE("regular, through a link");
        TempDir dir;
        WriteFile(dir / "program", ProgramImage("old"));
        ::chmod((dir / "program").c_str(), 0750);
        // The store is given the link, but the program file behind it must receive the new command
        // block while keeping mode 0750 and the link.
        fs::create_symlink("program", dir / "link");
        const Status stored = StoreNewCommand(dir / "link");
        EXPECT_TRUE(stored.ok()) << stored.Message();
        EXPECT_EQ(ReadFile(dir / "program"), ProgramImage("new command"));
        EXPECT_TRUE(fs::is_symlink(dir / "link"));
        EXPECT_EQ(Lstat(dir / "program")->st_mode & 07777, 0750u);
        EXPECT_TRUE(ScratchFiles(dir.path()).empty());
    }
    {
        SCOPED_TRACE("full disk");
        TempDir dir;
        SmallFileSystem small(dir / "small");
        // Unlike the test above, this section passes quietly when no small file system can be
        // mounted, instead of skipping.
        if (small.mounted()) {
            WriteFile(dir / "small/program", ProgramImage("old"));
            ASSERT_TRUE(small.Fill());
            EXPECT_EQ(StoreNewCommand(dir / "small/program").code, 39);
            EXPECT_EQ(ReadFile(dir / "small/program"), ProgramImage("old"));
        }
    }
}

// Right after Open, before any write, the scratch file must already be mode 0600, and it must sit
// in the target's own directory.
TEST(Replacement, ScratchFileIsPrivateFromTheStartAndGoneAfterADiscard) {
    TempDir dir;
    WriteFile(dir / "target", kOld);
    ::chmod((dir / "target").c_str(), 0644);
    {
        platform::Replacement out;
        ASSERT_TRUE(out.Open(dir / "target").ok());
        const auto scratch = Lstat(out.scratchPath());
        ASSERT_TRUE(scratch.has_value());
        EXPECT_EQ(scratch->st_mode & 07777, 0600u) << "scratch file readable by others";
        EXPECT_EQ(fs::path(out.scratchPath()).parent_path(), fs::path(dir.path()));
        // One byte is written so the discard has real content to drop.
        ASSERT_EQ(::write(out.handle(), "x", 1), 1);
    } // dropped without Commit
    EXPECT_EQ(ReadFile(dir / "target"), kOld);
    EXPECT_TRUE(ScratchFiles(dir.path()).empty());
}

TEST(Replacement, KeepsTheOwnerWhereThePlatformAllowsIt) {
    // Giving a file to another owner needs root, so the test is skipped for anyone else.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only a privileged user can give a file away";
    }
    TempDir dir;
    WriteFile(dir / "target", kOld);
    // Both ids differ from the running user's, so finding them after the replacement shows the
    // owner and group were carried over.
    ASSERT_EQ(::chown((dir / "target").c_str(), 4321, 4322), 0);
    ASSERT_TRUE(ReplaceFileWith(dir / "target", "new").ok());
    const auto info = Lstat(dir / "target");
    EXPECT_EQ(info->st_uid, 4321u);
    EXPECT_EQ(info->st_gid, 4322u);
}

TEST(Replacement, ALinkToAnOwnDescriptorIsWrittenInPlace) {
    // The shape of /dev/stdout: a link to /proc/self/fd/N. Here N is a pipe of the test.
    TempDir dir;
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    // Following the link leads to the pipe's write end. The writer must write through it rather
    // than replace it, and the link must remain a link.
    fs::create_symlink("/proc/self/fd/" + std::to_string(pipeEnds[1]), dir / "out");
    const Status written = ReplaceFileWith(dir / "out", "through the pipe");
    EXPECT_TRUE(written.ok()) << written.Message();
    ::close(pipeEnds[1]);
    char buffer[64] = {};
    const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
    ::close(pipeEnds[0]);
    // A failed read returning -1 becomes an empty string, so the comparison fails instead of
    // building a string with a negative length.
    EXPECT_EQ(std::string(buffer, got > 0 ? static_cast<std::size_t>(got) : 0), "through the pipe");
    EXPECT_TRUE(fs::is_symlink(dir / "out"));
}

} // namespace
} // namespace qs
