// quill layout as a command: the plan of a dry run, the summary, and calls it refuses.
#include "tools/quill_runner.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quilltest {
namespace {

class QuillLayout : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Exists(kQuill)) {
            GTEST_SKIP() << "quill is not built";
        }
        ASSERT_TRUE(dir_.Ok());
        std::filesystem::create_directory(dir_ / "product");
        std::filesystem::create_directory(dir_ / "product/sub");
        WriteBytes(dir_ / "product/readme.txt", std::string(30000, 'r'));
        WriteBytes(dir_ / "product/sub/tool.exe", std::string(9000, 't'));
        WriteBytes(dir_ / "script.txt", "[APPLICATION]\r\nVERSION=2.8\r\nNAME=Tool\r\n");
    }
    Scratch dir_;
};

TEST_F(QuillLayout, DryRunPrintsThePlanAndWritesNothing) {
    const Outcome run = dir_.Quill({"layout", dir_ / "script.txt", dir_ / "product", dir_ / "out",
                                    "--dry-run", "--disk-size=720K"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("disk 1 (DISK1):\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("readme.tx_"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("sub/tool.ex_"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("1 disk; 2 files of 39,000 bytes"), std::string::npos) << run.out;
    EXPECT_FALSE(Exists(dir_ / "out"));
    EXPECT_EQ(ReadBytes(dir_ / "script.txt"), "[APPLICATION]\r\nVERSION=2.8\r\nNAME=Tool\r\n");
}

TEST_F(QuillLayout, RenameGivesLongNamesShortOnesAndThePlanSaysSo) {
    WriteBytes(dir_ / "product/Release Notes.html", "notes");
    const Outcome refused =
        dir_.Quill({"layout", dir_ / "script.txt", dir_ / "product", dir_ / "out", "--dry-run"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("Release Notes.html: not a DOS 8.3 name"), std::string::npos)
        << refused.err;
    const Outcome run = dir_.Quill({"layout", dir_ / "script.txt", dir_ / "product", dir_ / "out",
                                    "--dry-run", "--rename", "--compress=never"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("releas~1.htm"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("(renamed from Release Notes.html)"), std::string::npos) << run.out;
}

TEST_F(QuillLayout, WritesTheDisksAndTheScript) {
    const Outcome run = dir_.Quill({"layout", "--compress", "never", "--label-prefix=VOL",
                                    dir_ / "script.txt", dir_ / "product", dir_ / "out"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBytes(dir_ / "out/disk1/sub/tool.exe"), std::string(9000, 't'));
    const std::string script = ReadBytes(dir_ / "script.txt");
    EXPECT_NE(script.find("0=VOL1"), std::string::npos) << script;
    EXPECT_NE(script.find("tool.exe=tool.exe"), std::string::npos) << script;
    EXPECT_EQ(ReadBytes(dir_ / "out/disk1/SETUP.INF").substr(0, 4), "INF2");
}

TEST_F(QuillLayout, RefusedCallsSayWhyOnOneLine) {
    struct Row {
        std::vector<std::string> extra;
        int status;
        const char* message;
    };
    const std::vector<Row> rows = {
        {{"--disk-size", "2M"}, 2, "--disk-size takes"},
        {{"--compress=sometimes"}, 2, "--compress takes"},
        {{"--installer", "/nonexistent/setup.bin"}, 1, "/nonexistent/setup.bin: the installer"},
    };
    for (const Row& row : rows) {
        std::vector<std::string> args = {"layout", dir_ / "script.txt", dir_ / "product",
                                         dir_ / "out"};
        args.insert(args.end(), row.extra.begin(), row.extra.end());
        const Outcome run = dir_.Quill(args);
        EXPECT_EQ(run.status, row.status) << row.message;
        EXPECT_EQ(Lines(run.err).size(), 1U) << run.err;
        EXPECT_EQ(run.err.rfind("quill layout: ", 0), 0U) << run.err;
        EXPECT_NE(run.err.find(row.message), std::string::npos) << run.err;
        EXPECT_FALSE(Exists(dir_ / "out/disk1"));
    }
}

TEST_F(QuillLayout, ScriptHoldingAZeroByteIsRefusedAndLeftAlone) {
    const std::string script("[APPLICATION]\r\nVERSION=2.8\r\nNAME=Ink\0well\r\n", 43);
    WriteBytes(dir_ / "script.txt", script);
    const Outcome run = dir_.Quill({"layout", dir_ / "script.txt", dir_ / "product", dir_ / "out"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(Lines(run.err).size(), 1U) << run.err;
    EXPECT_NE(run.err.find(dir_ / "script.txt" + ": holds a zero byte at offset 36"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(Exists(dir_ / "out/disk1"));
    EXPECT_EQ(ReadBytes(dir_ / "script.txt"), script);
}

} // namespace
} // namespace quilltest
