// The fixture of the tests that run every writing command of quill against one kind of target.
#pragma once

#include "tools/quill_runner.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quilltest {

class QuillTargets : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Exists(kQuill)) {
            GTEST_SKIP() << "quill is not built";
        }
        ASSERT_TRUE(dir_.Ok());
        ASSERT_EQ(dir_.Quill({"import", kExample, dir_ / "ex.inf"}).status, 0);
        WriteBytes(dir_ / "abc.txt", "abc");
        ASSERT_EQ(dir_.Quill({"lzhuf", "encode", dir_ / "abc.txt", dir_ / "abc.lzh"}).status, 0);
        ASSERT_EQ(dir_.Quill({"arcv", "pack", "--compress", kExample, dir_ / "ex.arv"}).status, 0);
        std::filesystem::create_directory(dir_ / "disk");
        WriteBytes(dir_ / "disk/a.txt", "a");
        std::filesystem::create_directory(dir_ / "t"); // the targets
    }

    // Each writing command, with OUT standing for its target.
    std::vector<std::vector<std::string>> Writers() {
        return {
            {"lzhuf", "encode", kExample, "OUT"},
            {"lzhuf", "decode", dir_ / "abc.lzh", "OUT"},
            {"inf2", "pack", kExample, "OUT"},
            {"inf2", "unpack", dir_ / "ex.inf", "OUT"},
            {"export", dir_ / "ex.inf", "OUT"},
            {"import", kExample, "OUT"},
            {"arcv", "extract", dir_ / "ex.arv", "OUT"},
            {"arcv", "pack", kExample, "OUT"},
            {"scan", "--disk", "D=" + (dir_ / "disk"), "--text", "-o", "OUT"},
        };
    }

    static std::vector<std::string> With(std::vector<std::string> args, const std::string& out) {
        for (std::string& word : args) {
            if (word == "OUT") {
                word = out;
            }
        }
        return args;
    }

    // What `writer` puts into a new file, which every other target must receive; empty (with
    // the failure reported) when it made none. The new file is removed again.
    std::string FreshOutput(const std::vector<std::string>& writer) {
        const std::string fresh = dir_ / "t/fresh";
        const Outcome run = dir_.Quill(With(writer, fresh));
        EXPECT_EQ(run.status, 0) << run.err;
        std::string bytes = ReadBytes(fresh);
        std::filesystem::remove(fresh);
        return bytes;
    }

    Scratch dir_;
};

} // namespace quilltest
