// How quill answers where only a POSIX host can stage the situation: scripts through a FIFO,
// and outputs on a small full file system.
#include "common/small_file_system.h"
#include "tools/quill_runner.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quilltest {
namespace {

// The same fixture in every file whose cases are split by host.
using QuillMessages = QuillTest;

// Feeds `bytes` into the FIFO at `path` once a reader opened it; gives up after a few seconds
// so that a command that never reads cannot hang the test.
void FeedFifo(const std::string& path, const std::string& bytes) {
    int fd = -1;
    for (int tries = 0; tries < 500 && fd < 0; ++tries) {
        fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd < 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ASSERT_GE(fd, 0) << "nobody opened the FIFO";
    ::fcntl(fd, F_SETFL, 0);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote <= 0) {
            break;
        }
        done += static_cast<std::size_t>(wrote);
    }
    ::close(fd);
}

TEST_F(QuillMessages, ScriptsArriveThroughAPipeOnce) {
    ASSERT_EQ(dir_.Quill({"import", kExample, dir_ / "ex.inf"}).status, 0);
    const std::string compressed = ReadBytes(dir_ / "ex.inf");
    const std::string plain = ReadBytes(kExample);
    const std::string fifo = dir_ / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct Case {
        std::vector<std::string> args;
        const std::string& bytes;
    } cases[] = {
        {{"export", fifo, dir_ / "ex.txt"}, compressed},
        {{"check", fifo}, compressed},
        {{"check", "--text", fifo}, plain},
        {{"import", fifo, dir_ / "again.inf"}, plain},
        {{"inf2", "unpack", fifo, dir_ / "doc.txt"}, compressed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const Outcome run = dir_.Quill(c.args, std::nullopt, [&] { FeedFifo(fifo, c.bytes); });
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
    }
    EXPECT_EQ(ReadBytes(dir_ / "ex.txt"), plain);
    EXPECT_EQ(ReadBytes(dir_ / "again.inf"), compressed);
}

TEST_F(QuillMessages, AFullDiskNamesTheOutput) {
    const qs::test::SmallFileSystem disk(dir_ / "small");
    if (!disk.mounted()) {
        GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno) << ")";
    }
    // Filled to the last byte, so that every output meets a full disk at its first write.
    ASSERT_TRUE(disk.Fill());

    ASSERT_EQ(dir_.Quill({"import", kExample, dir_ / "ex.inf"}).status, 0);
    std::filesystem::create_directory(dir_ / "disk");
    WriteBytes(dir_ / "disk/a.txt", "a");
    const std::string out = dir_ / "small/out";
    const std::vector<std::string> cases[] = {
        {"arcv", "extract", kAbc, out},   {"lzhuf", "encode", kExample, out},
        {"arcv", "pack", kExample, out},  {"inf2", "unpack", dir_ / "ex.inf", out},
        {"inf2", "pack", kExample, out},  {"import", kExample, out},
        {"export", dir_ / "ex.inf", out}, {"scan", "--disk", "D=" + (dir_ / "disk"), "-o", out},
    };
    for (const std::vector<std::string>& args : cases) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        const Outcome run = dir_.Quill(args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "quill " + CommandWords(args) + ": " + out + ": disk full\n");
        EXPECT_FALSE(Exists(out));
    }
}

} // namespace
} // namespace quilltest
