// The compressed script container on a full disk, which only a POSIX host can stage: a full
// device node, or a file size limit in a child process.
#include "common/full_device.h"
#include "common/temp_dir.h"
#include "script/container.h"
#include "script/lzhuf.h"
#include "script/script_helpers.h"
#include "util/fileio.h"

#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>

namespace qs {
namespace {

using test::TempDir;

TEST(ContainerWrite, FullDiskIsAFailure) {
    test::TempDir scratch;
    const std::string device = test::MakeFullDevice(scratch);
    if (device.empty()) {
        GTEST_SKIP() << "a full device node cannot be made here (needs root)";
    }
    const FileHandle full = FileOpen(device.c_str(), kOpenWrite);
    ASSERT_NE(full, kInvalidHandle);
    const Status written = WriteCompressedScript(full, {"[A]\r\n"});
    EXPECT_EQ(written.code, DosError::kDiskFull);
    EXPECT_FALSE(written.reason.empty());
    FileClose(full);
    EXPECT_TRUE(ProgramCodec().IsIdle());
}

// A disk that fills up in the middle of the compressed text is a failure, never a saved
// script; the stream is still finished so that the codec ends idle.
TEST(ContainerWrite, DiskFullInsideTheStreamIsAFailure) {
    TempDir dir;
    const std::string path = dir / "full.inf";
    const std::string text = ScriptText(40000);
    const auto writeOverTheLimit = [&] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const Status written = WritePieces(path, {text});
        std::_Exit(written.code == DosError::kDiskFull && !written.reason.empty() &&
                           ProgramCodec().IsIdle()
                       ? 0
                       : 1);
    };
    EXPECT_EXIT(writeOverTheLimit(), ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace qs
