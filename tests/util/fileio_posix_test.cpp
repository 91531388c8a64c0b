// The file layer where only a POSIX host can make the fixture: device nodes, file size limits
// in a child process, symbolic links.
#include "common/full_device.h"
#include "common/temp_dir.h"
#include "util/fileio.h"
#include "util/fileio_fixture.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>

namespace qs {
namespace {

using test::WriteFile;

// A name longer than the host allows is a general failure, not a missing file.
TEST_F(FileIo, OverlongPathIsAGeneralFailure) {
    LastFileError = 0;
    EXPECT_EQ(FileOpen((dir / std::string(5000, 'a')).c_str(), kOpenRead), kInvalidHandle);
    EXPECT_EQ(LastFileError, DosError::kGeneralFailure);
}

// A link to a read-only file goes whatever its target allows: the link, not the file.
TEST_F(FileIo, DeleteOfALinkToAReadOnlyFileRemovesTheLink) {
    WriteFile(dir / "RO.TXT", "kept");
    FileSetAttributes((dir / "RO.TXT").c_str(), 0x01);
    ASSERT_EQ(LastFileError, 0);
    std::filesystem::create_symlink(dir / "RO.TXT", dir / "LINK");
    LastFileError = 0;
    EXPECT_EQ(FileDelete((dir / "LINK").c_str()), 0);
    EXPECT_EQ(LastFileError, 0);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir / "LINK")));
    EXPECT_TRUE(std::filesystem::exists(dir / "RO.TXT"));
}

TEST_F(FileIo, WriteToAFullDeviceIsDiskFull) {
    test::TempDir scratch;
    const std::string device = test::MakeFullDevice(scratch);
    if (device.empty()) {
        GTEST_SKIP() << "a full device node cannot be made here (needs root)";
    }
    const FileHandle h = FileOpen(device.c_str(), kOpenWrite);
    ASSERT_NE(h, kInvalidHandle);
    EXPECT_EQ(FileWrite(h, "data", 4), -1);
    EXPECT_EQ(LastFileError, DosError::kDiskFull);
    FileClose(h);
}

// A write that stores only part of its bytes must fail, never report the part as success.
TEST_F(FileIo, PartialWriteIsDiskFull) {
    const std::string path = dir / "LIMITED.BIN";
    const auto writeOverTheLimit = [&path] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{10, 10};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const FileHandle h = FileCreate(path.c_str(), 0);
        const std::string data(100, 'x');
        const auto written = FileWrite(h, data.data(), 100);
        std::_Exit(written == -1 && LastFileError == DosError::kDiskFull ? 0 : 1);
    };
    EXPECT_EXIT(writeOverTheLimit(), ::testing::ExitedWithCode(0), "");
}

// A copy onto a disk that fills up stops with 39. The disk is a file size limit in a child.
TEST_F(FileCopy, CopyOntoAFullDiskIsDiskFull) {
    WriteFile(dir / "SRC", std::string(100, 'z'));
    const std::string target = dir / "TARGET";
    const auto copyOverTheLimit = [&] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{10, 10};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const FileHandle in = FileOpen((dir / "SRC").c_str(), kOpenRead);
        const FileHandle out = FileCreate(target.c_str(), 0);
        const int result =
            FileCopyBlocks(in, out, 100, [](const std::uint8_t*, std::uint32_t) { return true; });
        std::_Exit(result == DosError::kDiskFull ? 0 : 1);
    };
    EXPECT_EXIT(copyOverTheLimit(), ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace qs
