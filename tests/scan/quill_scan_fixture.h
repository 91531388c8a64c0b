// `quill scan` runs in a scratch folder holding two small disks.
#pragma once

#include "archive/archive_helpers.h"
#include "archive/arcv_writer.h"
#include "common/temp_dir.h"
#include "tools/quill_runner.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

namespace qs {

using test::ReadFile;
using testutil::TempDir;
using testutil::Text;
using testutil::WriteBytes;

// The words of several parts of a command line, in order.
inline std::vector<std::string> Args(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> args;
    for (const auto& part : parts) {
        args.insert(args.end(), part.begin(), part.end());
    }
    return args;
}

class QuillScan : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(quilltest::kQuill)) {
            GTEST_SKIP() << "quill is not built";
        }
        WriteBytes(dir_ / "d1/INSTALL.EXE", Text("own"));
        WriteBytes(dir_ / "d1/readme.txt", Text("hello"));
        WriteBytes(dir_ / "d1/Fonts/a.ttf", Text("font"));
        ArcvHeader header = MakeArcvHeader();
        header.StoredName = "SETUP.EXE";
        std::filesystem::create_directories(dir_ / "d2");
        ASSERT_EQ(
            WriteArcvFromMemory(testutil::SampleData(700), header, dir_ / "d2/setup.ex_", {}).code,
            0);
    }
    // quill run with the arguments, its streams kept in the scratch folder.
    quilltest::Outcome Quill(const std::vector<std::string>& args) const {
        return quilltest::RunQuill(dir_.path(), args);
    }

    TempDir dir_;
};

} // namespace qs
