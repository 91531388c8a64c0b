// Every command of quill that writes a file, against the targets every host has: a new file is
// made, and a file already there is replaced whole without a scratch file left beside it.
#include "tools/quill_runner.h"
#include "tools/quill_targets_fixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quilltest {
namespace {

TEST_F(QuillTargets, EveryWriterMakesANewFileAndReplacesAnOldOne) {
    for (const std::vector<std::string>& writer : Writers()) {
        SCOPED_TRACE(writer[0] + " " + writer[1]);
        const std::string expected = FreshOutput(writer);
        ASSERT_FALSE(expected.empty());

        const std::string file = dir_ / "t/file";
        WriteBytes(file, "old");
        const Outcome run = dir_.Quill(With(writer, file));
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(ReadBytes(file) == expected);
        EXPECT_EQ(dir_.Strays({"file"}, "t"), std::vector<std::string>{}) << "left behind";
        std::filesystem::remove(file);
    }
}

} // namespace
} // namespace quilltest
