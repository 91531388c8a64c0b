// `quill arcv` end to end: exit statuses, the info lines and the one-line failures.
#include "archive/archive_helpers.h"
#include "archive/arcv.h"
#include "platform/path.h"
#include "tools/quill_runner.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace qs {
namespace {

using testutil::Bytes;
using testutil::ReadBytes;
using testutil::TempDir;
using testutil::Text;
using testutil::WriteBytes;

// The trailing slash lets fixture file names be appended directly to this path.
const std::string kData = QUILLSET_TEST_DATA "/archive/";

using QuillRun = quilltest::Outcome;

// Each run starts in the test's own temporary directory, so relative outputs land there.
QuillRun Quill(const TempDir& dir, const std::vector<std::string>& args) {
    return quilltest::RunQuill(dir.path(), args);
}

// Skips every test when the quill binary is absent; each test gets its own fixture and so a fresh
// `dir_`.
class QuillArcv : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(quilltest::kQuill)) {
            GTEST_SKIP() << "quill is not built";
        }
    }
    TempDir dir_;
};

TEST_F(QuillArcv, InfoPrintsOneKeyValueLinePerField) {
    const QuillRun run = Quill(dir_, {"arcv", "info", kData + "abc.arv"});
    EXPECT_EQ(run.status, 0);
    // The whole standard output is compared, so an added, reordered or reformatted field fails the
    // test.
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
    // 50000 bytes with a 9000-byte volume size must split into several volumes.
    QuillRun run = Quill(dir_, {"arcv", "pack", "--compress", "--chunk-size", "4000",
                                "--volume-size", "9000", dir_ / "in.bin", archive});
    ASSERT_EQ(run.status, 0) << run.err;
    // Only the second volume's default name, `archive + ".2"`, is checked here.
    ASSERT_TRUE(std::filesystem::exists(archive + ".2"));

    // Default volume names, then volumes given in order under other names.
    run = Quill(dir_, {"arcv", "extract", archive, dir_ / "out1"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBytes(dir_ / "out1"), data);

    std::vector<std::string> withNext = {"arcv", "extract", archive, dir_ / "out2"};
    // Moves each numbered volume from 2 upward to `diskN` and adds `--next diskN` in the same
    // order, stopping at the first missing number.
    for (int v = 2; std::filesystem::exists(archive + "." + std::to_string(v)); ++v) {
        const std::string moved = dir_ / ("disk" + std::to_string(v));
        std::filesystem::rename(archive + "." + std::to_string(v), moved);
        withNext.insert(withNext.end(), {"--next", moved});
    }
    run = Quill(dir_, withNext);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBytes(dir_ / "out2"), data);

    // The volumes have been renamed, so extraction by default names must now fail with status 1 at
    // `.2`.
    run = Quill(dir_, {"arcv", "extract", archive, dir_ / "out3"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "quill arcv extract: " + platform::HostSpelling(archive) +
                           ".2: file not found (the archive continues there; name its volumes "
                           "with --next)\n");
    // Naming only the second volume fails at volume 3, so this expected text requires the pack to
    // have produced at least three volumes.
    run = Quill(dir_, {"arcv", "extract", archive, dir_ / "out4", "--next", dir_ / "disk2"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "quill arcv extract: " + platform::HostSpelling(archive) +
                           ": the archive continues in volume 3, which was not given (add --next "
                           "VOLUME for it)\n");
}

TEST_F(QuillArcv, FailuresNameTheFileAndTheRegisteredText) {
    Bytes bad = ReadBytes(kData + "abc.arv");
    // XOR with 0xFF flips every bit, so the byte always differs from the original.
    bad[bad.size() - 28] ^= 0xFF; // inside the checksum field
    WriteBytes(dir_ / "bad.arv", bad);
    WriteBytes(dir_ / "text.txt", Text("not an archive at all, just some words in a file"));
    // A copy: should the check regress, the extraction overwrites it, never the fixture.
    const Bytes good = ReadBytes(kData + "abc.arv");
    WriteBytes(dir_ / "abc.arv", good);
    // Cases with an empty `err` check only the status and that some error text was printed.
    const struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {"checksum",
         {"arcv", "extract", dir_ / "bad.arv", dir_ / "o"},
         1,
         "quill arcv extract: " + platform::HostSpelling(dir_ / "bad.arv") +
             ": error 902: Incorrect file checksum\n"},
        {"not an archive",
         {"arcv", "info", dir_ / "text.txt"},
         1,
         "quill arcv info: " + platform::HostSpelling(dir_ / "text.txt") +
             ": error 900: Not an ARCV file\n"},
        {"missing",
         {"arcv", "info", dir_ / "none.arv"},
         1,
         "quill arcv info: " + platform::HostSpelling(dir_ / "none.arv") + ": file not found\n"},
        {"output is the archive", {"arcv", "extract", dir_ / "abc.arv", dir_ / "abc.arv"}, 2, ""},
        {"bad number", {"arcv", "pack", "--volume-size", "ten", "a", "b"}, 2, ""},
        {"no subcommand", {"arcv"}, 2, ""},
    };
    // All cases run in one test and share `dir_`; `SCOPED_TRACE` names the failing case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QuillRun run = Quill(dir_, c.args);
        EXPECT_EQ(run.status, c.status);
        if (!c.err.empty()) {
            EXPECT_EQ(run.err, c.err);
        } else {
            EXPECT_NE(run.err, "");
        }
    }
    // Verifies the "output is the archive" case left the copied archive byte for byte unchanged.
    EXPECT_EQ(ReadBytes(dir_ / "abc.arv"), good);
}

} // namespace
} // namespace qs
