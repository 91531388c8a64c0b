// The replacement policy, as every writer of the kit sees it, on the targets every host has:
// one table of target kinds run against each writer, relaypad's store, stale scratch files and
// the one vocabulary of failures.
#include "common/temp_dir.h"
#include "platform/file.h"
#include "platform/replace.h"
#include "platform/replace_helpers.h"
#include "util/replace.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace qs {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// A target kind: how to make it in `dir` (the path to give the writer), and the result code a
// writer gives (0: written at that path).
struct PlainKind {
    const char* name;
    std::function<std::string(const TempDir& dir)> make;
    int code;
};

TEST(Replacement, EveryWriterAgainstPlainTargets) {
    const std::vector<PlainKind> kinds = {
        {"regular file",
         [](const TempDir& dir) {
             WriteFile(dir / "target", kOld);
             return dir / "target";
         },
         0},
        {"new file", [](const TempDir& dir) { return dir / "target"; }, 0},
        {"read-only file",
         [](const TempDir& dir) {
             WriteFile(dir / "target", kOld);
             test::MakeReadOnly(dir / "target");
             return dir / "target";
         },
         5},
        {"directory",
         [](const TempDir& dir) {
             fs::create_directory(dir / "target");
             return dir / "target";
         },
         5},
        {"missing directory", [](const TempDir& dir) { return dir / "nowhere/target"; }, 3},
    };
    for (const PlainKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        TempDir fixtures;
        for (const Writer& writer : MakeWriters(fixtures)) {
            SCOPED_TRACE(writer.name);
            TempDir dir;
            const std::string target = kind.make(dir);
            std::error_code ignored;
            const fs::file_type before = fs::symlink_status(target, ignored).type();

            const int code = writer.write(target);

            EXPECT_EQ(code, kind.code);
            const fs::file_type after = fs::symlink_status(target, ignored).type();
            if (kind.code == 0) {
                EXPECT_EQ(after, fs::file_type::regular);
                EXPECT_EQ(ReadFile(target), writer.expected);
            } else {
                EXPECT_EQ(after, before) << "a refused target changed";
                if (before == fs::file_type::regular) {
                    EXPECT_EQ(ReadFile(target), kOld);
                }
            }
            EXPECT_TRUE(ScratchFiles(dir.path()).empty()) << "a scratch file was left";
        }
    }
}

TEST(Replacement, RelaypadStoresByTheSamePolicy) {
    {
        SCOPED_TRACE("regular");
        TempDir dir;
        WriteFile(dir / "program", ProgramImage("old"));
        const Status stored = StoreNewCommand(dir / "program");
        EXPECT_TRUE(stored.ok()) << stored.Message();
        EXPECT_EQ(ReadFile(dir / "program"), ProgramImage("new command"));
        EXPECT_TRUE(ScratchFiles(dir.path()).empty());
    }
    {
        SCOPED_TRACE("read-only");
        TempDir dir;
        WriteFile(dir / "program", ProgramImage("old"));
        test::MakeReadOnly(dir / "program");
        const Status stored = StoreNewCommand(dir / "program");
        EXPECT_EQ(stored.code, 5);
        EXPECT_EQ(stored.Message(), dir / "program" + ": access denied");
        EXPECT_EQ(ReadFile(dir / "program"), ProgramImage("old"));
    }
    {
        SCOPED_TRACE("no marker");
        TempDir dir;
        WriteFile(dir / "program", kOld);
        EXPECT_FALSE(StoreNewCommand(dir / "program").ok());
        EXPECT_EQ(ReadFile(dir / "program"), kOld);
        EXPECT_TRUE(ScratchFiles(dir.path()).empty());
    }
}

// A replacement dropped without its commit leaves the target as it was and no scratch file;
// the scratch file sits beside the target, on its file system.
TEST(Replacement, ScratchFileSitsBesideTheTargetAndGoesAfterADiscard) {
    TempDir dir;
    WriteFile(dir / "target", kOld);
    {
        platform::Replacement out;
        ASSERT_TRUE(out.Open(dir / "target").ok());
        EXPECT_EQ(fs::path(out.scratchPath()).parent_path(), fs::path(dir.path()));
        EXPECT_TRUE(fs::is_regular_file(out.scratchPath()));
        ASSERT_EQ(platform::HostWrite(out.handle(), "x", 1).value, 1);
    }
    EXPECT_EQ(ReadFile(dir / "target"), kOld);
    EXPECT_TRUE(ScratchFiles(dir.path()).empty());
}

TEST(Replacement, StaleScratchFilesNeverStopALaterSave) {
    TempDir dir;
    // Leftovers of many interrupted saves, under every name an old scheme would have tried.
    for (int i = 0; i < 300; ++i) {
        WriteFile(dir / ("target.qs" + std::to_string(i) + "~"), "stale");
        WriteFile(dir / (".target.qs-" + std::to_string(100000 + i)), "stale");
    }
    for (int round = 0; round < 3; ++round) {
        const Status saved = ReplaceFileWith(dir / "target", "round " + std::to_string(round));
        EXPECT_TRUE(saved.ok()) << saved.Message();
    }
    EXPECT_EQ(ReadFile(dir / "target"), "round 2");
}

TEST(Replacement, RemovesOnlyItsOwnAbandonedScratchFiles) {
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::minutes(2);
    const struct {
        const char* name;
        bool old;
        bool removed;
    } cases[] = {
        {".target.qs-a1b2c3", true, true},      {".target.qs-A1bZ9q", true, true},
        {".target.qs-d4e5f6", false, false},    // fresh: its writer may have just begun
        {".other.qs-a1b2c3", true, false},      // another target's
        {".target.qs-old-a1b2c3", true, false}, // a set-aside copy, not a scratch file
        {".target.qs-a1b2c", true, false},      // not the scratch name's length
        {".target.qs-a1b2c3.bak", true, false}, // a name the publisher chose
        {"target.qs-a1b2c3", true, false},      // not hidden: not ours
        {".target.qs-a1_2c3", true, false},     // not a random part
        {".target.bak.qs-a1b2c3", true, false}, // the scratch of target.bak
    };
    TempDir dir;
    WriteFile(dir / "target", kOld);
    for (const auto& c : cases) {
        WriteFile(dir / c.name, "stale");
        if (c.old) {
            fs::last_write_time(dir / c.name, longAgo);
        }
    }
    fs::create_directory(dir / ".target.qs-d1r3ct");
    std::error_code unaged; // not every host sets a directory's time this way
    fs::last_write_time(dir / ".target.qs-d1r3ct", longAgo, unaged);

    // A writer of the same target that is still at work, its scratch file untouched a while.
    platform::Replacement live;
    ASSERT_TRUE(live.Open(dir / "target").ok());
    std::error_code aged;
    fs::last_write_time(live.scratchPath(), longAgo, aged);

    const Status saved = ReplaceFileWith(dir / "target", "new");
    ASSERT_TRUE(saved.ok()) << saved.Message();
    EXPECT_EQ(ReadFile(dir / "target"), "new");
    for (const auto& c : cases) {
        EXPECT_EQ(fs::exists(dir / c.name), !c.removed) << c.name;
    }
    EXPECT_TRUE(fs::is_directory(dir / ".target.qs-d1r3ct")) << "a directory was removed";
    EXPECT_TRUE(fs::exists(live.scratchPath())) << "a live writer's scratch file was removed";
    ASSERT_EQ(platform::HostWrite(live.handle(), "live", 4).value, 4);
    EXPECT_TRUE(live.Commit().ok());
    EXPECT_EQ(ReadFile(dir / "target"), "live");
}

TEST(Replacement, EveryWriterRemovesAnAbandonedScratchFileOfItsTarget) {
    TempDir fixtures;
    for (const Writer& writer : MakeWriters(fixtures)) {
        SCOPED_TRACE(writer.name);
        TempDir dir;
        WriteFile(dir / "target", kOld);
        WriteFile(dir / ".target.qs-k1ll3d", "left by a killed run");
        fs::last_write_time(dir / ".target.qs-k1ll3d",
                            fs::file_time_type::clock::now() - std::chrono::minutes(5));
        EXPECT_EQ(writer.write(dir / "target"), 0);
        EXPECT_EQ(ReadFile(dir / "target"), writer.expected);
        EXPECT_TRUE(ScratchFiles(dir.path()).empty());
    }
    // relaypad's copy of its own program.
    TempDir dir;
    WriteFile(dir / "program", ProgramImage("old"));
    WriteFile(dir / ".program.qs-k1ll3d", ProgramImage("half"));
    fs::last_write_time(dir / ".program.qs-k1ll3d",
                        fs::file_time_type::clock::now() - std::chrono::minutes(5));
    const Status stored = StoreNewCommand(dir / "program");
    EXPECT_TRUE(stored.ok()) << stored.Message();
    EXPECT_EQ(ReadFile(dir / "program"), ProgramImage("new command"));
    EXPECT_TRUE(ScratchFiles(dir.path()).empty());
}

TEST(DescribeDosError, OneVocabularyForEveryCode) {
    RegisterArcvErrorTexts();
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {2, "file not found"},
        {3, "path not found"},
        {5, "access denied"},
        {39, "disk full"},
        {80, "file exists"},
        {-1, "stopped"},
        {902, "Incorrect file checksum"},
        {77, "DOS error 77"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DescribeDosError(c.code), c.text);
    }
    EXPECT_EQ(DescribeArcvResult(2), "error 2: file not found");
    EXPECT_EQ(DescribeArcvResult(902), "error 902: Incorrect file checksum");
    EXPECT_EQ(DescribeArcvResult(30), "error 30: extracted size differs from the stored size");
    EXPECT_EQ(FailedWith(0).code, 31) << "a failure must never read as success";
    EXPECT_EQ(FailedWith(5, "x: locked").Message(), "x: locked");
    EXPECT_EQ(FailedWith(5).Message(), "access denied");
}

} // namespace
} // namespace qs
