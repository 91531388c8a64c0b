// `quill scan` on trees only a POSIX host can make: names with control characters, a directory
// an unprivileged user cannot read.
#include "archive/archive_helpers.h"
#include "common/unprivileged.h"
#include "project/project.h"
#include "project/script_io.h"
#include "scan/quill_scan_fixture.h"
#include "tools/quill_runner.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace qs {
namespace {

// A directory the scan cannot read is named before its disk's failure (run as an unprivileged
// user, as root reads every directory).
TEST_F(QuillScan, UnreadableDirectoryIsNamed) {
    WriteBytes(dir_ / "d3/a.txt", Text("a"));
    WriteBytes(dir_ / "d3/locked/b.txt", Text("b"));
    ASSERT_EQ(::chmod((dir_ / "d3/locked").c_str(), 0), 0);
    const std::vector<std::string> command = {"scan",   "--disk", "A=" + dir_ / "d3",
                                              "--text", "-o",     dir_ / "out3.txt"};
    const auto run = [&] {
        const quilltest::Outcome scan = Quill(command);
        const std::string& err = scan.err;
        std::fprintf(stderr, "status %d\n%s", scan.status, err.c_str());
        return scan.status == 1 &&
               err.find(dir_ / "d3/locked" + ": a directory that cannot be read\n") !=
                   std::string::npos &&
               err.find(dir_ / "d3" + ": access denied") != std::string::npos;
    };
    test::ExpectAsUnprivilegedUser(
        run,
        {dir_.path(), dir_ / "d3", dir_ / "d3/a.txt", dir_ / "d3/locked", dir_ / "d3/locked/b.txt"},
        "status 1");
}

// Files whose names would not survive in the script are named and left out; the scan fails
// (and writes nothing) unless the caller accepts that. A control character in a file name is
// the worst of them; only a POSIX file system holds one.
TEST_F(QuillScan, HostileNamesAreNamedAndFailTheScanUnlessSkipped) {
    WriteBytes(dir_ / "d1/[x].txt", Text("x"));
    WriteBytes(dir_ / "d1/evil\r\n[PM ITEMS].txt", Text("y"));
    const std::vector<std::string> disk = {"--disk", "Disk 1=" + dir_ / "d1"};
    const struct {
        const char* option;
        int status;
    } cases[] = {{nullptr, 1}, {"--skip-bad-names", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option != nullptr ? c.option : "no option");
        const std::string out = dir_ / "hostile.txt";
        std::vector<std::string> option;
        if (c.option != nullptr) {
            option.emplace_back(c.option);
        }
        const quilltest::Outcome run = Quill(Args({{"scan"}, disk, option, {"--text", "-o", out}}));
        EXPECT_EQ(run.status, c.status);
        const std::string& err = run.err;
        EXPECT_NE(err.find("d1/[x].txt: the name begins with \"[\""), std::string::npos) << err;
        EXPECT_NE(err.find("d1/evil\\r\\n[PM ITEMS].txt: the name holds a control"),
                  std::string::npos)
            << err;
        if (c.status != 0) {
            // A disk with files left out is not complete: nothing is written.
            EXPECT_FALSE(std::filesystem::exists(out));
            continue;
        }
        InstallProject project;
        ASSERT_TRUE(LoadProject(project, out, false).ok());
        EXPECT_EQ(project.Files.Count(), 2); // readme.txt and fonts\a.ttf
    }
}

} // namespace
} // namespace qs
