// `quill scan` end to end: disks from the command line, a script in and out, failures.
#include "archive/archive_helpers.h"
#include "archive/arcv_writer.h"
#include "platform/path.h"
#include "project/project.h"
#include "project/script_io.h"
#include "scan/quill_scan_fixture.h"
#include "tools/quill_runner.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

namespace qs {
namespace {

// A path as quill names it in its messages.
std::string Shown(const std::string& path) {
    // Expected messages are built through this, so the case table below matches the path spelling
    // quill prints on each host.
    return platform::HostSpelling(path);
}

// Two labelled disks are scanned into a script that is written compressed by default. That script
// is then edited, saved as text and fed back with --from, to check that an update-only run keeps
// what was set in it.
TEST_F(QuillScan, WritesTheScannedListsCompressedOrAsText) {
    const std::vector<std::string> disks = {"--disk", "Disk 1=" + dir_ / "d1", "--disk",
                                            "Disk 2=" + dir_ / "d2"};
    const quilltest::Outcome first = Quill(Args({{"scan"}, disks, {"-o", dir_ / "out.inf"}}));
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.err, ""); // quiet when not on a terminal
    // A compressed script starts with these four bytes; the second run passes --text instead.
    EXPECT_EQ(ReadFile(dir_ / "out.inf").substr(0, 4), "INF2");

    InstallProject project;
    // The last argument matches how the file was written: true here for the compressed output,
    // false for the text files below.
    ASSERT_TRUE(LoadProject(project, dir_ / "out.inf", true).ok());
    ASSERT_EQ(project.Disks.Count(), 2);
    EXPECT_EQ(project.Disks.At(1).Label, "Disk 2");
    EXPECT_EQ(project.Directories, (std::vector<std::string>{"fonts"}));
    ASSERT_EQ(project.Files.Count(), 3);
    EXPECT_EQ(project.Files.At(0).SourceName, "a.ttf");
    // Directory numbers count from 1 into Directories, so 1 is "fonts"; files in the disk root
    // carry 0.
    EXPECT_EQ(project.Files.At(0).Directory, 1);
    EXPECT_EQ(project.Files.At(1).SourceName, "readme.txt");
    // The archive is listed under the name stored inside it, with its unpacked size. Disk numbers
    // count from 0, so 1 is the second disk given.
    EXPECT_EQ(project.Files.At(2).Name, "SETUP.EXE");
    EXPECT_TRUE(project.Files.At(2).Archive);
    EXPECT_EQ(project.Files.At(2).Size, 700);
    EXPECT_EQ(project.Files.At(2).Disk, 1);

    // Update only from that script, written as text, with the own files included.
    project.Files.At(1).Overhead = 99;
    ASSERT_TRUE(SaveProject(project, dir_ / "edited.txt", false).ok());
    // This file is new on disk 1 and must not appear: update-only records only files the script
    // already lists, so the count stays at 3.
    WriteBytes(dir_ / "d1/new.txt", Text("new"));
    const quilltest::Outcome update =
        Quill(Args({{"scan"},
                    disks,
                    {"--from", dir_ / "edited.txt", "--update-only", "--include-own-files",
                     "--text", "-o", dir_ / "updated.txt"}}));
    ASSERT_EQ(update.status, 0) << update.err;
    InstallProject updated;
    ASSERT_TRUE(LoadProject(updated, dir_ / "updated.txt", false).ok());
    ASSERT_EQ(updated.Files.Count(), 3);
    EXPECT_EQ(updated.Files.At(1).SourceName, "readme.txt");
    // The overhead set by hand in the edited script survives the rescan.
    EXPECT_EQ(updated.Files.At(1).Overhead, 99);
}

// Status 1 marks a run that failed on the file system, status 2 a wrong command line. Each case
// checks only that the error text contains the expected piece.
TEST_F(QuillScan, FailuresAndWrongCalls) {
    const struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string errContains;
    } cases[] = {
        {"missing disk",
         {"scan", "--disk", "X=" + dir_ / "nowhere", "-o", dir_ / "o.inf"},
         1,
         "quill scan: " + Shown(dir_ / "nowhere") +
             ": path not found\nquill scan: " + Shown(dir_ / "o.inf") +
             ": not written: 1 disk was not scanned completely (--keep-partial writes what was "
             "scanned)\n"},
        {"no disk", {"scan", "-o", dir_ / "o.inf"}, 2, "--disk"},
        {"no output", {"scan", "--disk", "X=" + dir_ / "d1"}, 2, "--output OUT.INF is required"},
        {"label without path", {"scan", "--disk", "X", "-o", dir_ / "o.inf"}, 2, "LABEL=PATH"},
        {"two methods",
         {"scan", "--disk", "X=" + dir_ / "d1", "--rebuild", "--update-only", "-o", dir_ / "o.inf"},
         2,
         "exclude each other"},
        {"unreadable script",
         {"scan", "--disk", "X=" + dir_ / "d1", "--from", dir_ / "none.inf", "-o", dir_ / "o.inf"},
         1,
         "quill scan: " + Shown(dir_ / "none.inf") + ": file not found\n"},
        {"unwritable output",
         {"scan", "--disk", "X=" + dir_ / "d1", "-o", dir_ / "no/dir/o.inf"},
         1,
         "quill scan: " + Shown(dir_ / "no/dir/o.inf") + ": path not found\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const quilltest::Outcome run = Quill(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.errContains), std::string::npos) << run.err;
    }
}

} // namespace
} // namespace qs
