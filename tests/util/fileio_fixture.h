// The scratch folder the file layer's tests share (a file, a read-only file and a directory),
// and block copies between two of its files.
#pragma once

#include "common/temp_dir.h"
#include "util/fileio.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace qs {

// Each test gets a fresh TempDir holding DATA.TXT ("hello world", 11 bytes), readonly.txt ("keep")
// and an empty SUB directory.
class FileIo : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty path means no scratch folder. ASSERT ends SetUp before anything is written, and
        // a fatal failure in SetUp skips the test body.
        ASSERT_FALSE(dir.path().empty());
        test::WriteFile(dir / "DATA.TXT", "hello world");
        test::WriteFile(dir / "readonly.txt", "keep");
        // std::filesystem::permissions replaces by default, so readonly.txt ends with read bits
        // only and no write bit for anyone.
        std::filesystem::permissions(dir / "readonly.txt", std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::group_read |
                                                               std::filesystem::perms::others_read);
        std::filesystem::create_directory(dir / "SUB");
    }

    test::TempDir dir;
};

// calls records the byte count passed to each callback in order, result is what FileCopyBlocks
// returned, and target is DST read back after both handles closed.
struct CopyRun {
    std::vector<std::uint32_t> calls;
    int result = 0;
    std::string target;
};

class FileCopy : public FileIo {
protected:
    // stopAtCall is 1-based. The callback returns false on that call, and the default -1 never
    // equals a call count. DST is recreated on each call, so runs do not leak into one another.
    CopyRun Copy(std::int32_t count, int stopAtCall = -1) {
        CopyRun run;
        const FileHandle in = FileOpen((dir / "SRC").c_str(), kOpenRead);
        const FileHandle out = FileCreate((dir / "DST").c_str(), 0);
        run.result = FileCopyBlocks(in, out, count, [&](const std::uint8_t*, std::uint32_t n) {
            run.calls.push_back(n);
            return static_cast<int>(run.calls.size()) != stopAtCall;
        });
        FileClose(in);
        FileClose(out);
        run.target = test::ReadFile(dir / "DST");
        return run;
    }
};

} // namespace qs
