// `quill arcv` end to end: exit statuses, the info lines and the one-line failures.
#include "archive/archive_helpers.h"
#include "archive/arcv.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

namespace qs {
namespace {

using testutil::Bytes;
using testutil::ReadBytes;
using testutil::TempDir;
using testutil::Text;
using testutil::WriteBytes;

const std::string kQuill = QUILLSET_BINARY_DIR "/tools/quill";
const std::string kData = QUILLSET_TEST_DATA "/archive/";

struct QuillRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs quill with the arguments (already quoted for the shell).
QuillRun Quill(const TempDir& dir, const std::string& arguments) {
    const std::string errPath = dir / "stderr.txt";
    const std::string command = "'" + kQuill + "' " + arguments + " 2>'" + errPath + "'";
    QuillRun run;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        run.out.append(buffer, got);
    }
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const Bytes err = ReadBytes(errPath);
    run.err.assign(err.begin(), err.end());
    return run;
}

std::string Quote(const std::string& path) {
    return "'" + path + "'";
}

class QuillArcv : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kQuill)) {
            GTEST_SKIP() << "quill is not built";
        }
    }
    TempDir dir_;
};

TEST_F(QuillArcv, InfoPrintsOneKeyValueLinePerField) {
    const QuillRun run = Quill(dir_, "arcv info " + Quote(kData + "abc.arv"));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "name: ABC.TXT\n"
                       "size: 3\n"
                       "flags: 0x00000000\n"
                       "compressed: no\n"
                       "attributes: 0x21\n"
                       "datetime: 0x586F53CA (2024-03-15 10:30:20)\n"
                       "checksum: 0xCADBBE3D\n");
    EXPECT_EQ(run.err, "");
}

TEST_F(QuillArcv, PackSplitsAndExtractFollowsTheVolumes) {
    const Bytes data = testutil::SampleData(50000, 21);
    WriteBytes(dir_ / "in.bin", data);
    const std::string archive = dir_ / "in.arv";
    QuillRun run = Quill(dir_, "arcv pack --compress --chunk-size 4000 --volume-size 9000 " +
                                   Quote(dir_ / "in.bin") + " " + Quote(archive));
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_TRUE(std::filesystem::exists(archive + ".2"));

    // Default volume names, then volumes given in order under other names.
    run = Quill(dir_, "arcv extract " + Quote(archive) + " " + Quote(dir_ / "out1"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBytes(dir_ / "out1"), data);

    std::string next;
    for (int v = 2; std::filesystem::exists(archive + "." + std::to_string(v)); ++v) {
        const std::string moved = dir_ / ("disk" + std::to_string(v));
        std::filesystem::rename(archive + "." + std::to_string(v), moved);
        next += " --next " + Quote(moved);
    }
    run = Quill(dir_, "arcv extract " + Quote(archive) + " " + Quote(dir_ / "out2") + next);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBytes(dir_ / "out2"), data);

    run = Quill(dir_, "arcv extract " + Quote(archive) + " " + Quote(dir_ / "out3"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "quill arcv: " + archive +
                           ".2: file not found (the archive continues there; name its volumes "
                           "with --next)\n");
    run = Quill(dir_, "arcv extract " + Quote(archive) + " " + Quote(dir_ / "out4") + " --next " +
                          Quote(dir_ / "disk2"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "quill arcv: " + archive +
                           ": the archive continues in volume 3, which was not given (add --next "
                           "VOLUME for it)\n");
}

TEST_F(QuillArcv, FailuresNameTheFileAndTheRegisteredText) {
    Bytes bad = ReadBytes(kData + "abc.arv");
    bad[bad.size() - 28] ^= 0xFF; // inside the checksum field
    WriteBytes(dir_ / "bad.arv", bad);
    WriteBytes(dir_ / "text.txt", Text("not an archive at all, just some words in a file"));
    // A copy: should the check regress, the extraction overwrites it, never the fixture.
    const Bytes good = ReadBytes(kData + "abc.arv");
    WriteBytes(dir_ / "abc.arv", good);
    const struct Case {
        const char* name;
        std::string arguments;
        int status;
        std::string err;
    } cases[] = {
        {"checksum", "arcv extract " + Quote(dir_ / "bad.arv") + " " + Quote(dir_ / "o"), 1,
         "quill arcv: " + dir_ / "bad.arv" + ": error 902: Incorrect file checksum\n"},
        {"not an archive", "arcv info " + Quote(dir_ / "text.txt"), 1,
         "quill arcv: " + dir_ / "text.txt" + ": error 900: Not an ARCV file\n"},
        {"missing", "arcv info " + Quote(dir_ / "none.arv"), 1,
         "quill arcv: " + dir_ / "none.arv" + ": file not found\n"},
        {"output is the archive",
         "arcv extract " + Quote(dir_ / "abc.arv") + " " + Quote(dir_ / "abc.arv"), 2, ""},
        {"bad number", "arcv pack --volume-size ten a b", 2, ""},
        {"no subcommand", "arcv", 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QuillRun run = Quill(dir_, c.arguments);
        EXPECT_EQ(run.status, c.status);
        if (!c.err.empty()) {
            EXPECT_EQ(run.err, c.err);
        } else {
            EXPECT_NE(run.err, "");
        }
    }
    EXPECT_EQ(ReadBytes(dir_ / "abc.arv"), good);
}

} // namespace
} // namespace qs
