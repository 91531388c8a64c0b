// quill's saves check and serialise the project once: the reason of a refused save comes from
// the save itself, not from a second serialisation beforehand.
#include "tools/quill_runner.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quilltest {
namespace {

// Set for the spawned quill, which inherits this process's environment through posix_spawn.
constexpr const char* kWalksVariable = "QUILL_REPORT_WALKS";

class QuillSaveWalks : public QuillTest {
protected:
    void SetUp() override {
        QuillTest::SetUp();
        ::setenv(kWalksVariable, "1", 1);
    }
    // Unset after each test so later tests in the same process run quill without the walks report.
    void TearDown() override { ::unsetenv(kWalksVariable); }
};

// The line quill adds at its end, or empty.
std::string WalksLine(const std::string& err) {
    // rfind takes the last occurrence, and the substring runs to the end, trailing newline
    // included.
    const std::size_t at = err.rfind("project walks: ");
    return at == std::string::npos ? std::string() : err.substr(at);
}

TEST_F(QuillSaveWalks, EachSaveChecksAndSerialisesOnce) {
    ASSERT_EQ(dir_.Quill({"import", kExample, dir_ / "ex.inf"}).status, 0);
    std::filesystem::create_directory(dir_ / "disk");
    WriteBytes(dir_ / "disk/a.txt", "a");
    std::filesystem::create_directory(dir_ / "big");
    // 1500 entries make the scanned project too long for the container, so this save must be
    // refused.
    for (int i = 0; i < 1500; ++i) {
        WriteBytes(dir_ / ("big/file" + std::to_string(i) + ".txt"), "x");
    }
    const struct {
        const char* what;
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {"import, a compressed save", {"import", kExample, dir_ / "a.inf"}, 0},
        {"export, a plain save", {"export", dir_ / "ex.inf", dir_ / "a.txt"}, 0},
        {"scan, compressed", {"scan", "--disk", "D=" + (dir_ / "disk"), "-o", dir_ / "s.inf"}, 0},
        {"scan, too long for the container",
         {"scan", "--disk", "D=" + (dir_ / "big"), "-o", dir_ / "big.inf"},
         1},
        {"import onto a missing folder", {"import", kExample, dir_ / "no/such/a.inf"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome run = dir_.Quill(c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        // Refused saves must also report one check and one write, which shows the reason for
        // refusal came from that single pass.
        EXPECT_EQ(WalksLine(run.err), "project walks: checked 1, written 1\n") << run.err;
    }
}

} // namespace
} // namespace quilltest
