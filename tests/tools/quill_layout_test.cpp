// quill layout as a command: the plan of a dry run, the summary, the release it commits whole,
// and the calls it refuses, each with one line and nothing created.
#include "platform/file_lock.h"
#include "platform/path.h"
#include "tools/quill_runner.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quilltest {
namespace {

// The plain-text script every layout starts from, with CRLF line ends. Several cases compare the
// file with this text afterwards to show that a dry run or a refused call left it unchanged.
const char* const kToolScript = "[APPLICATION]\r\nVERSION=2.8\r\nNAME=Tool\r\n";

// Each case gets a fresh scratch folder holding product/readme.txt (30000 bytes),
// product/sub/tool.exe (9000 bytes) and script.txt. Cases then add what they need and call the
// quill binary through Layout or dir_.Quill.
class QuillLayout : public ::testing::Test {
protected:
    // Skips the case rather than failing it when the quill binary is absent, so the suite can
    // still run on a partial build.
    void SetUp() override {
        if (!Exists(kQuill)) {
            GTEST_SKIP() << "quill is not built";
        }
        ASSERT_TRUE(dir_.Ok());
        std::filesystem::create_directory(dir_ / "product");
        std::filesystem::create_directory(dir_ / "product/sub");
        WriteBytes(dir_ / "product/readme.txt", std::string(30000, 'r'));
        WriteBytes(dir_ / "product/sub/tool.exe", std::string(9000, 't'));
        WriteBytes(dir_ / "script.txt", kToolScript);
    }
    // Builds "layout SCRIPT PRODUCT OUTPUT" from the fixture's files and appends the extra words
    // after the three positional arguments. OUTPUT is a name inside the scratch folder and
    // defaults to "out".
    Outcome Layout(std::vector<std::string> extra, const std::string& output = "out") {
        std::vector<std::string> args = {"layout", dir_ / "script.txt", dir_ / "product",
                                         dir_ / output};
        args.insert(args.end(), extra.begin(), extra.end());
        return dir_.Quill(args);
    }
    Scratch dir_;
};

// The planned sizes add up as 30000 + 9000 = 39,000 bytes, which fit on one 720K disk.
TEST_F(QuillLayout, DryRunPrintsThePlanAndWritesNothing) {
    // The sizes people write for the same floppy give the same plan.
    for (const char* size : {"720K", "720KB", "720k"}) {
        // Tags each failure with the spelling being tried, since all three share the same
        // expectations.
        SCOPED_TRACE(size);
        const Outcome run = Layout({"--dry-run", std::string("--disk-size=") + size});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("disk 1 (DISK1):\n"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("INSTALL.INF"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("readme.tx_"), std::string::npos) << run.out;
        // The plan lists the nested file with the host's path separator, so the expected text is
        // converted the same way before searching.
        EXPECT_NE(run.out.find(qs::platform::HostSpelling("sub/tool.ex_")), std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find("1 disk; 2 files of 39,000 bytes"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("bytes left on the last disk\n"), std::string::npos) << run.out;
        // A dry run must not create the output folder or touch the script it was given.
        EXPECT_FALSE(Exists(dir_ / "out"));
        EXPECT_EQ(ReadBytes(dir_ / "script.txt"), kToolScript);
    }
    // This loop gives the value as a separate word instead of "--disk-size=VALUE", so both option
    // forms are exercised. Every spelling of 1.44M must report the same free space.
    for (const char* size : {"1.44M", "1.44MB", "1440K", "1440kb"}) {
        const Outcome run = Layout({"--dry-run", "--disk-size", size});
        EXPECT_EQ(run.status, 0) << size << ": " << run.err;
        EXPECT_NE(run.out.find("1,453,568 bytes left"), std::string::npos) << size << run.out;
    }
}

// A long name is refused unless --rename is given. With it the name is shortened, shown in the
// plan, reported on standard output and recorded in RENAMED.TXT on the output.
TEST_F(QuillLayout, RenameGivesLongNamesShortOnesAndListsThem) {
    WriteBytes(dir_ / "product/Release Notes.html", "notes");
    // Without --rename the dry run fails with exit status 1 and names the offending file.
    const Outcome refused = Layout({"--dry-run"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("Release Notes.html: not a DOS 8.3 name"), std::string::npos)
        << refused.err;
    // --compress=never keeps the short name exactly as releas~1.htm. With compression the stored
    // name would end in an underscore, like readme.tx_.
    const Outcome dry = Layout({"--dry-run", "--rename", "--compress=never"});
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_NE(dry.out.find("releas~1.htm"), std::string::npos) << dry.out;
    EXPECT_NE(dry.out.find("(renamed from Release Notes.html)"), std::string::npos) << dry.out;
    const Outcome run = Layout({"--rename", "--compress=never"});
    EXPECT_EQ(run.status, 0) << run.err;
    // On standard output the tab separators appear as the two characters backslash and t, while
    // RENAMED.TXT holds real tabs.
    EXPECT_NE(run.out.find("Release Notes.html\\treleas~1.htm\\t1\\t"), std::string::npos)
        << run.out;
    // RENAMED.TXT has CRLF line ends, so after splitting on line feeds each line keeps its
    // trailing carriage return. The expected rows include it.
    const auto listed = Lines(ReadBytes(dir_ / "out/RENAMED.TXT"));
    ASSERT_EQ(listed.size(), 2U);
    EXPECT_EQ(listed[0], "long name\tshort name\tdisk\tdirectory\r");
    // The columns are long name, short name, disk number and directory. The directory column is
    // empty because the file sits at the top of the product.
    EXPECT_EQ(listed[1], "Release Notes.html\treleas~1.htm\t1\t\r");
    EXPECT_EQ(ReadBytes(dir_ / "out/disk1/releas~1.htm"), "notes");
}

// A real run with no compression, a custom label prefix and a custom name for the script stored on
// the disks.
TEST_F(QuillLayout, WritesTheDisksAndTheScript) {
    const Outcome run =
        Layout({"--compress", "never", "--label-prefix=vol", "--script-name=setup.inf"});
    EXPECT_EQ(run.status, 0) << run.err;
    // Without compression the nested file is copied byte for byte under its own name.
    EXPECT_EQ(ReadBytes(dir_ / "out/disk1/sub/tool.exe"), std::string(9000, 't'));
    // The run writes the script it was given back to its source path. The checks below read what
    // it added: the upper-cased volume label from the prefix, and the file entry.
    const std::string script = ReadBytes(dir_ / "script.txt");
    EXPECT_NE(script.find("0=VOL1"), std::string::npos) << script;
    EXPECT_NE(script.find("tool.exe=tool.exe"), std::string::npos) << script;
    // The --script-name value names only the copy on the disk and does not appear in the source
    // script.
    EXPECT_EQ(script.find("setup"), std::string::npos) << script;
    // The script copy on disk 1 is stored in compressed form, which begins with INF2, and under an
    // upper-cased name.
    EXPECT_EQ(ReadBytes(dir_ / "out/disk1/SETUP.INF").substr(0, 4), "INF2");
    // Nothing but the release is left beside OUTPUT: no lock, no staging folder.
    EXPECT_EQ(dir_.Strays({"product", "script.txt", "out"}), std::vector<std::string>{});
}

// An output folder made only of earlier layout output may be replaced whole with --force. It is
// refused without --force, and also refused with it once a file no layout writes is present.
TEST_F(QuillLayout, ForceReplacesAnEarlierReleaseWholeAndNothingElse) {
    // An earlier, larger release: five disks and an image.
    for (const char* name : {"disk1", "disk2", "disk3", "disk4", "disk5"}) {
        std::filesystem::create_directories(dir_ / ("out/" + std::string(name)));
        WriteBytes(dir_ / ("out/" + std::string(name) + "/old.dat"), "old");
    }
    WriteBytes(dir_ / "out/disk3.img", "old image");
    // With no --force, a non-empty output makes the run fail with status 1.
    const Outcome refused = Layout({});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("not empty (--force replaces an earlier release)"),
              std::string::npos)
        << refused.err;
    const Outcome run = Layout({"--force"});
    EXPECT_EQ(run.status, 0) << run.err;
    // After the forced run only disk1 is left: disk2 to disk5, disk3.img and every old.dat are
    // gone, not merged with the new release.
    EXPECT_EQ(dir_.Strays({}, "out"), std::vector<std::string>{"disk1"});
    EXPECT_FALSE(Exists(dir_ / "out/disk1/old.dat"));

    // A folder holding anything a layout did not make is never replaced.
    WriteBytes(dir_ / "out/keep.txt", "mine");
    // keep.txt makes the folder foreign, so even --force refuses it and the file keeps its
    // contents.
    const Outcome foreign = Layout({"--force"});
    EXPECT_EQ(foreign.status, 1);
    EXPECT_NE(foreign.err.find("holds keep.txt, which no layout made"), std::string::npos)
        << foreign.err;
    EXPECT_EQ(ReadBytes(dir_ / "out/keep.txt"), "mine");
}

// A staging folder named after this output is removed. Folders with the same prefix but a
// different suffix, or belonging to another output, are left untouched.
TEST_F(QuillLayout, StaleStagingOfAKilledRunIsRemovedAndNothingElse) {
    // The stale staging folder imitates what a killed run leaves behind: a release tree with a
    // disk folder inside it.
    std::filesystem::create_directories(dir_ / ".out.quill-layout-Ab12Cd/release/disk1");
    std::filesystem::create_directories(dir_ / ".out.quill-layout-notmine");
    std::filesystem::create_directories(dir_ / ".other.quill-layout-Ab12Cd");
    const Outcome run = Layout({});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(Exists(dir_ / ".out.quill-layout-Ab12Cd"));
    EXPECT_TRUE(Exists(dir_ / ".out.quill-layout-notmine"));
    EXPECT_TRUE(Exists(dir_ / ".other.quill-layout-Ab12Cd"));
}

TEST_F(QuillLayout, AScriptOlderThanItsReleaseIsSaid) {
    // A first layout has to succeed so that "out" holds a real release before the pending marker
    // is planted.
    ASSERT_EQ(Layout({}).status, 0);
    // As a run killed after the commit leaves it.
    WriteBytes(dir_ / "out/.quill-script-pending", "");
    // The rerun still succeeds with status 0. It prints a note on standard error and clears the
    // marker.
    const Outcome run = Layout({"--force"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("quill layout: note: the last layout into"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("script given is older than the release there"), std::string::npos)
        << run.err;
    EXPECT_FALSE(Exists(dir_ / "out/.quill-script-pending"));
}

// Holding the lock file beside the output makes a second layout refuse. The refusal names the
// holder's text and creates nothing, and the same call succeeds once the lock is released.
TEST_F(QuillLayout, ASecondLayoutIntoTheSameOutputIsRefusedWhileTheFirstRuns) {
    qs::platform::FileLock lock;
    bool held = false;
    std::string holder;
    // The holder string is what the refusal message is expected to quote back.
    ASSERT_TRUE(
        lock.Acquire(dir_ / ".out.quill-layout.lock", "quill layout, process 4242", held, holder)
            .ok());
    const Outcome run = Layout({});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("out: another layout is writing it (quill layout, process 4242)"),
              std::string::npos)
        << run.err;
    // The refused run must not even start the output folder.
    EXPECT_FALSE(Exists(dir_ / "out"));
    lock.Release();
    // The lock is released explicitly, so the same call has to succeed right after.
    EXPECT_EQ(Layout({}).status, 0);
}

// Each row is one refused call. Every refusal must print exactly one line that starts "quill
// layout: ", give the expected status (2 for a bad option value, 1 otherwise) and create neither
// the output nor anything inside the product.
TEST_F(QuillLayout, RefusedCallsSayWhyOnOneLineAndCreateNothing) {
    std::filesystem::create_directories(dir_ / "big");
    // 1,100,000 uncompressed bytes on 10000-byte disks need at least 110 disks, which exceeds the
    // 99-disk limit in the "big" row.
    WriteBytes(dir_ / "big/huge.dat", std::string(1100000, 'h'));
    // The empty install.exe stays in the product for every row, so each row must fail on its own
    // reason before the product's names are checked.
    WriteBytes(dir_ / "product/install.exe", "");
    // The script is placed inside "rel" so that naming rel as the output puts the script inside
    // the output.
    std::filesystem::create_directories(dir_ / "rel");
    WriteBytes(dir_ / "rel/script.txt", kToolScript);
    struct Row {
        std::vector<std::string> args; // after "layout"
        int status;
        std::string message;
    };
    const std::string script = dir_ / "script.txt";
    const std::string product = dir_ / "product";
    // An output two levels below a folder that does not exist, so the check on "new" after each
    // row shows that no parent folders were created.
    const std::string out = dir_ / "new/deeper/out";
    const std::vector<Row> rows = {
        {{script, product, out, "--disk-size", "2M"}, 2, "--disk-size takes"},
        {{script, product, out, "--disk-size", "100"}, 2, "a byte count of at least 512"},
        {{script, product, out, "--compress=sometimes"}, 2, "--compress takes"},
        {{dir_ / "none.txt", product, out}, 1, "none.txt: file not found"},
        {{product, product, out}, 1, "product: is a directory"},
        {{script, product, out, "--installer", dir_ / "nonexistent.bin"},
         1,
         "nonexistent.bin: the installer: file not found"},
        {{script, product, out, "--launcher", product}, 1, "product: the launcher: is a directory"},
        {{script, product, out, "--script-name", "../../../../ESCAPED"},
         1,
         "--script-name '../../../../ESCAPED': not a DOS name"},
        {{script, product, out, "--label-prefix", "Product Disk "},
         1,
         "PRODUCT DISK 1, is longer than the 11 characters of a volume label"},
        {{script, dir_ / "big", out, "--disk-size", "10000", "--compress=never"},
         1,
         "needs more than 99 disks of 10000-byte; use a larger --disk-size"},
        {{script, product, product + "/inner"}, 1, "lies inside the source"},
        {{script, product, product}, 1, "is the source"},
        {{script, product, dir_.operator/("")}, 1, "the source lies inside the output"},
        {{dir_ / "rel/script.txt", product, dir_ / "rel"}, 1, "the script lies inside the output"},
    };
    // Each row is prefixed with "layout" here, because the rows hold only the words after it.
    for (const Row& row : rows) {
        std::vector<std::string> args = {"layout"};
        args.insert(args.end(), row.args.begin(), row.args.end());
        const Outcome run = dir_.Quill(args);
        EXPECT_EQ(run.status, row.status) << row.message;
        EXPECT_EQ(Lines(run.err).size(), 1U) << run.err;
        // rfind with position 0 can only match at the start, so this checks that the message
        // begins with the prefix.
        EXPECT_EQ(run.err.rfind("quill layout: ", 0), 0U) << run.err;
        EXPECT_NE(run.err.find(row.message), std::string::npos) << run.err;
        EXPECT_FALSE(Exists(dir_ / "new")) << row.message;
        // The rows whose output is product/inner must not leave that folder behind inside the
        // source.
        EXPECT_FALSE(Exists(product + "/inner")) << row.message;
    }
    // The installer's own names are not product names: the product's install.exe is refused
    // (it is the last row because it is in the product for all the others).
    const Outcome own = dir_.Quill({"layout", script, product, out});
    EXPECT_EQ(own.status, 1);
    EXPECT_NE(own.err.find("install.exe: named like one of the installer's own files"),
              std::string::npos)
        << own.err;
    EXPECT_FALSE(Exists(dir_ / "new"));
}

TEST_F(QuillLayout, ScriptHoldingAZeroByteIsRefusedAndLeftAlone) {
    // The explicit length 43 keeps the zero byte and what follows it. Construction from a plain C
    // string would stop at the zero. The offset works out as 15 ("[APPLICATION]\r\n") + 13
    // ("VERSION=2.8\r\n") + 8 ("NAME=Ink") = 36.
    const std::string script("[APPLICATION]\r\nVERSION=2.8\r\nNAME=Ink\0well\r\n", 43);
    WriteBytes(dir_ / "script.txt", script);
    const Outcome run = dir_.Quill({"layout", dir_ / "script.txt", dir_ / "product", dir_ / "out"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(Lines(run.err).size(), 1U) << run.err;
    // The path in the message is spelled as the host spells it, followed by the byte offset.
    EXPECT_NE(run.err.find(qs::platform::HostSpelling(dir_ / "script.txt") +
                           ": holds a zero byte at offset 36"),
              std::string::npos)
        << run.err;
    // The refused call lays out no disk, and the script file keeps its bytes, zero byte included.
    EXPECT_FALSE(Exists(dir_ / "out/disk1"));
    EXPECT_EQ(ReadBytes(dir_ / "script.txt"), script);
}

} // namespace
} // namespace quilltest
