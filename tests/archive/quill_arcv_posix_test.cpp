// `quill arcv pack` killed while it writes a set of volumes over an earlier, longer set: the
// old set stays whole; a run that ends leaves the new set whole and nothing of the old one.
#include "archive/archive_helpers.h"
#include "archive/arcv.h"
#include "archive/arcv_writer.h"
#include "tools/quill_runner.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace qs {
namespace {

using testutil::Bytes;
using testutil::ReadBytes;
using testutil::SampleData;
using testutil::TempDir;
using testutil::WriteBytes;

// Starts quill with `args`, its output in a file of `dir`; the process id, or 0.
pid_t StartQuill(const std::string& dir, std::vector<std::string> args) {
    args.insert(args.begin(), quilltest::kQuill);
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& word : args) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = dir + "/quill.out";
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, quilltest::kQuill.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : 0;
}

// Whether a scratch file of the volume named `volume` is in `dir`.
bool ScratchExists(const std::string& dir, const std::string& volume) {
    const std::string prefix = "." + volume + ".qs-";
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0) {
            return true;
        }
    }
    return false;
}

// What the set of volumes at `archive` extracts to (following the writer's names), or empty
// when it does not extract.
Bytes Extracted(const std::string& archive, const std::string& out) {
    const ArcvCallback volumes = [archive](char* buffer, std::uint32_t size, const ArcvHeader&,
                                           std::uint32_t volume, std::uintptr_t) {
        if (volume == 0) {
            return 1;
        }
        const std::string next = ArcvVolumeName(archive, volume);
        if (next.size() >= size) {
            return 0;
        }
        std::copy(next.begin(), next.end(), buffer);
        buffer[next.size()] = '\0';
        return 1;
    };
    std::filesystem::remove(out);
    return ExtractArcv(archive.c_str(), out.c_str(), volumes).code == 0 ? ReadBytes(out) : Bytes{};
}

TEST(QuillArcvKilled, WhileWritingLeavesTheOldSetWholeAndAFinishedRunOnlyTheNew) {
    if (!std::filesystem::exists(quilltest::kQuill)) {
        GTEST_SKIP() << "quill is not built";
    }
    TempDir dir;
    const std::string archive = dir / "a.arc";
    const Bytes oldData = SampleData(3 << 20, 3); // 13 volumes
    const Bytes newData = SampleData(2 << 20, 4); // 9 volumes
    WriteBytes(dir / "old.bin", oldData);
    WriteBytes(dir / "new.bin", newData);
    const auto pack = [&](const std::string& input) {
        return std::vector<std::string>{"arcv", "pack", "--volume-size", "262144", input, archive};
    };
    ASSERT_EQ(quilltest::RunQuill(dir.path(), pack(dir / "old.bin")).status, 0);

    // Killed as the scratch file of each later volume appears: the volumes before it are
    // written, none is in place yet.
    for (std::size_t volume = 1; volume < 9; ++volume) {
        SCOPED_TRACE(volume);
        const std::string name = "a.arc." + std::to_string(volume + 1);
        const pid_t pid = StartQuill(dir.path(), pack(dir / "new.bin"));
        ASSERT_NE(pid, 0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!ScratchExists(dir.path(), name) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status)) << "the run ended before it was killed";
        EXPECT_EQ(Extracted(archive, dir / "out.bin"), oldData);
    }

    ASSERT_EQ(quilltest::RunQuill(dir.path(), pack(dir / "new.bin")).status, 0);
    EXPECT_EQ(Extracted(archive, dir / "out.bin"), newData);
    EXPECT_TRUE(std::filesystem::exists(ArcvVolumeName(archive, 8)));
    for (std::size_t stale = 9; stale < 13; ++stale) {
        EXPECT_FALSE(std::filesystem::exists(ArcvVolumeName(archive, stale))) << stale;
    }
}

} // namespace
} // namespace qs
