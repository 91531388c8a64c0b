// quill lzhuf and quill inf2 on what only a POSIX host has: modes kept over a replacement, and
// outputs named through symbolic links.
#include "tools/quill_runner.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quilltest {
namespace {

// The same fixture in every file whose cases are split by host.
using QuillCodec = QuillTest;

// An empty script packed over a file keeps that file's mode.
TEST_F(QuillCodec, Inf2EmptyScriptKeepsTheModeOfTheFileItReplaces) {
    WriteBytes(dir_ / "empty.txt", "; nothing here\r\n   \r\n");
    WriteBytes(dir_ / "old.inf", "old");
    ::chmod((dir_ / "old.inf").c_str(), 0640);
    const Outcome run = dir_.Quill({"inf2", "pack", dir_ / "empty.txt", dir_ / "old.inf"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBytes(dir_ / "old.inf").substr(0, 6), std::string("INF2\x02\x00", 6));
    struct stat info {};
    ASSERT_EQ(::stat((dir_ / "old.inf").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640U);
}

TEST_F(QuillCodec, LzhufOutputKeepsTheModeOfTheFileItReplaces) {
    WriteBytes(dir_ / "in.txt", "abc");
    WriteBytes(dir_ / "old.lzh", "old");
    ::chmod((dir_ / "old.lzh").c_str(), 0640);
    ASSERT_EQ(dir_.Quill({"lzhuf", "encode", dir_ / "in.txt", dir_ / "old.lzh"}).status, 0);
    struct stat info {};
    ASSERT_EQ(::stat((dir_ / "old.lzh").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640U);

    // A new file gets the ordinary mode for new files, not a private temporary one.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    ASSERT_EQ(dir_.Quill({"lzhuf", "encode", dir_ / "in.txt", dir_ / "new.lzh"}).status, 0);
    ASSERT_EQ(::stat((dir_ / "new.lzh").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0666U & ~mask);
}

TEST_F(QuillCodec, LzhufOutputThroughALinkReplacesTheFileItNames) {
    WriteBytes(dir_ / "in.txt", "abc");
    WriteBytes(dir_ / "real.lzh", "old");
    ASSERT_EQ(::symlink((dir_ / "real.lzh").c_str(), (dir_ / "link.lzh").c_str()), 0);

    // A stream that fails leaves the named file as it was.
    WriteBytes(dir_ / "cut.lzh", std::string("\x23\x24", 2));
    EXPECT_EQ(dir_.Quill({"lzhuf", "decode", dir_ / "cut.lzh", dir_ / "link.lzh"}).status, 1);
    EXPECT_EQ(ReadBytes(dir_ / "real.lzh"), "old");

    ASSERT_EQ(dir_.Quill({"lzhuf", "encode", dir_ / "in.txt", dir_ / "link.lzh"}).status, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(dir_ / "link.lzh"));
    EXPECT_EQ(Hex(ReadBytes(dir_ / "real.lzh")), "23 24 25 C2");
}

} // namespace
} // namespace quilltest
