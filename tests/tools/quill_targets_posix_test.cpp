// Every command of quill that writes a file, against every kind of target only a POSIX host
// has: a file is replaced whole with its mode kept, a link stays a link, a FIFO and a device are
// written in place and stay what they are.
#include "common/fifo_reader.h"
#include "tools/quill_runner.h"
#include "tools/quill_targets_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace quilltest {
namespace {

TEST_F(QuillTargets, EveryWriterAgainstEveryKindOfTarget) {
    for (const std::vector<std::string>& writer : Writers()) {
        SCOPED_TRACE(writer[0] + " " + writer[1]);
        const std::string expected = FreshOutput(writer);
        ASSERT_FALSE(expected.empty());

        // A regular file: replaced, its mode kept.
        const std::string file = dir_ / "t/file";
        WriteBytes(file, "old");
        ::chmod(file.c_str(), 0640);
        Outcome run = dir_.Quill(With(writer, file));
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(ReadBytes(file) == expected);
        struct stat info {};
        ASSERT_EQ(::stat(file.c_str(), &info), 0);
        if (writer[1] != "extract") { // extraction gives the file its stored attributes
            EXPECT_EQ(info.st_mode & 07777, 0640U);
        }

        // A link stays a link; the file it names is replaced; a dangling one gets its file.
        const std::string real = dir_ / "t/real";
        const std::string link = dir_ / "t/link";
        WriteBytes(real, "old");
        ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
        run = dir_.Quill(With(writer, link));
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_TRUE(ReadBytes(real) == expected);
        ::unlink(real.c_str());
        run = dir_.Quill(With(writer, link));
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_TRUE(ReadBytes(real) == expected) << "a dangling link gets its file";

        // A FIFO with a reader: written in place, and still a FIFO.
        const std::string fifo = dir_ / "t/fifo";
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        {
            qs::test::FifoReader reader(fifo);
            ASSERT_TRUE(reader.ready());
            run = dir_.Quill(With(writer, fifo));
            const std::string received = reader.Received();
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_TRUE(received == expected) << received.size() << " bytes received";
        }
        ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
        EXPECT_TRUE(S_ISFIFO(info.st_mode));

        // A character device (the null device's numbers, made here): written in place, and
        // neither replaced nor given a file's mode or time.
        const std::string device = dir_ / "t/device";
        if (::mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0) {
            run = dir_.Quill(With(writer, device));
            EXPECT_EQ(run.status, 0) << run.err;
            ASSERT_EQ(::lstat(device.c_str(), &info), 0);
            EXPECT_TRUE(S_ISCHR(info.st_mode));
            EXPECT_EQ(info.st_mode & 07777, 0600U);
        }
        EXPECT_EQ(dir_.Strays({"file", "real", "link", "fifo", "device"}, "t"),
                  std::vector<std::string>{})
            << "left behind";
        for (const char* name : {"file", "real", "link", "fifo", "device"}) {
            ::unlink((dir_ / "t/" + std::string(name)).c_str());
        }
    }
}

TEST_F(QuillTargets, AFifoWithoutAReaderIsRefusedAtOnce) {
    const std::string fifo = dir_ / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::vector<std::string>& writer : Writers()) {
        SCOPED_TRACE(writer[0] + " " + writer[1]);
        const Outcome run = dir_.Quill(With(writer, fifo));
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(Lines(run.err).size(), 1U) << run.err;
        EXPECT_NE(run.err.find("quill " + CommandWords(writer) + ": " + fifo + ": "),
                  std::string::npos)
            << run.err;
    }
}

} // namespace
} // namespace quilltest
