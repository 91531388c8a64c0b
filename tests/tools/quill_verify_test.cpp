// quill verify end to end: a one-disk set made with quill's own archive packer, checked from
// folders and from an image; the lines it prints, its summary and its exit status.
#include "platform/path.h"
#include "tools/quill_runner.h"
#include "verify/fat_writer.h"

#include <cctype>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quilltest {
namespace {

namespace fs = std::filesystem;

// Each FILES line maps a name to the lowercase host name SetUp writes. The sizes 5 and 3000 match
// "hello" and the 3000 bytes of data.bin.
const std::string kScript = "[APPLICATION]\r\n"
                            "VERSION=2.8\r\n"
                            "NAME=Demo\r\n"
                            "\r\n"
                            "[DISKS]\r\n"
                            "0=DISK1\r\n"
                            "\r\n"
                            "[FILES]\r\n"
                            "README.TXT=readme.txt         5        0 A  0  0   0 N  A\r\n"
                            "DATA.BIN=data.bi_         3000        0 A  0  0   0 C  A\r\n";

// Builds one disk folder holding LAUNCH.EXE, LAUNCH.INF, readme.txt and the packed data.bi_. That
// is why every clean call passes `--script-name LAUNCH`.
class QuillVerify : public QuillTest {
protected:
    void SetUp() override {
        QuillTest::SetUp();
        // The base SetUp may skip the test, and then no files are made.
        if (IsSkipped()) {
            return;
        }
        script_ = dir_ / "demo.inf";
        disk_ = dir_ / "disk1";
        fs::create_directories(disk_);
        WriteBytes(script_, kScript);
        WriteBytes(disk_ + "/LAUNCH.EXE", "MZ");
        WriteBytes(disk_ + "/LAUNCH.INF", kScript);
        WriteBytes(disk_ + "/readme.txt", "hello");
        WriteBytes(dir_ / "data.bin", std::string(3000, 'd'));
        // Packs with quill's own arcv into the name the DATA.BIN line gives. The unpacked data.bin
        // stays outside disk1, so verify never sees it as an unlisted file.
        const Outcome packed =
            dir_.Quill({"arcv", "pack", "--compress", dir_ / "data.bin", disk_ + "/data.bi_"});
        ASSERT_EQ(packed.status, 0) << packed.err;
    }

    // The disk folder as a 1.44M image labelled `label`.
    std::string Image(const std::string& label) {
        std::vector<qs::test::ImageEntry> entries;
        // Entries carry upper-case 8.3 names. README.TXT and DATA.BI_ are read from the lowercase
        // names they were written under, while the launcher files were written upper case.
        for (const char* name : {"LAUNCH.EXE", "LAUNCH.INF", "README.TXT", "DATA.BI_"}) {
            std::string host = name;
            if (host == "README.TXT" || host == "DATA.BI_") {
                for (char& c : host) {
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                }
            }
            entries.push_back({name, ReadBytes(disk_ + "/" + host)});
        }
        const qs::test::FatImage image =
            qs::test::MakeFatImage(qs::test::Geometry("1.44M"), label, entries);
        // Each call overwrites the same disk1.img.
        std::string path = dir_ / "disk1.img";
        WriteBytes(path, std::string(image.bytes.begin(), image.bytes.end()));
        return path;
    }

    std::string script_;
    std::string disk_;
};

TEST_F(QuillVerify, CleanSetPrintsTheSummaryAndExitsZero) {
    // The launcher and its script are not counted, so "2 files" are the two FILES entries.
    const Outcome run = dir_.Quill({"verify", "--script-name", "LAUNCH", script_, disk_});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, qs::platform::HostSpelling(script_) +
                           ": 1 disk, 2 files checked; no problems found\n");
    EXPECT_EQ(run.err, ""); // no progress lines off a terminal

    const Outcome images =
        dir_.Quill({"verify", "--images", "--script-name=LAUNCH", script_, Image("DISK1")});
    EXPECT_EQ(images.status, 0) << images.err << images.out;
}

TEST_F(QuillVerify, ProblemsAreOneLineEachThenTheSummary) {
    // One listed file goes missing and one unlisted file appears. That is two problems, each a
    // line on stdout prefixed by the disk number. The summary moves to stderr behind "quill
    // verify: ", with exit status 1.
    fs::remove(disk_ + "/readme.txt");
    WriteBytes(disk_ + "/extra.txt", "x");
    const Outcome run = dir_.Quill({"verify", "--script-name", "LAUNCH", script_, disk_});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(Lines(run.out), (std::vector<std::string>{
                                  "1:readme.txt: missing (FILES lists README.TXT here)",
                                  "1:extra.txt: not listed in the script",
                              }));
    EXPECT_EQ(run.err, "quill verify: " + qs::platform::HostSpelling(script_) +
                           ": 1 disk, 2 files checked; 2 problems found\n");
}

// Without --script-name the launcher is INSTALL.EXE with INSTALL.INF beside it.
TEST_F(QuillVerify, LauncherIsInstallByDefault) {
    // With no launcher named, INSTALL.EXE and INSTALL.INF are looked for. Each is missing, and the
    // LAUNCH files present are then unlisted, giving four lines.
    const Outcome run = dir_.Quill({"verify", script_, disk_});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(Lines(run.out), (std::vector<std::string>{
                                  "1:INSTALL.EXE: launcher missing",
                                  "1:INSTALL.INF: script missing (the launcher hands it to "
                                  "the installer)",
                                  "1:LAUNCH.EXE: not listed in the script",
                                  "1:LAUNCH.INF: not listed in the script",
                              }));
}

TEST_F(QuillVerify, ImageLabelAndStructureAreChecked) {
    const std::string image = Image("OTHER");
    const std::string shown = qs::platform::HostSpelling(image);
    std::string bytes = ReadBytes(image);
    // 512 skips the one reserved sector and 9 * 512 skips the first FAT, assuming nine-sector FATs
    // in the 1.44M layout.
    bytes[512 + 9 * 512] = static_cast<char>(0xF8); // the second FAT's media byte
    WriteBytes(image, bytes);
    const Outcome run =
        dir_.Quill({"verify", "--images", "--script-name", "LAUNCH", script_, image});
    EXPECT_EQ(run.status, 1);
    // The label is checked against the DISKS entry for disk 1, and both problems are reported on
    // their own lines.
    EXPECT_EQ(Lines(run.out), (std::vector<std::string>{
                                  "1:" + shown + ": FAT copy 2 differs from the first",
                                  "1:" + shown + ": volume label \"OTHER\"; DISKS says \"DISK1\"",
                              }));
}

TEST_F(QuillVerify, WrongCallsExitTwo) {
    // Usage errors: no disks, no script, a script name with a slash or an extension, an unknown
    // option, and `--images` together with `--with-images`. Each must exit 2 and print nothing to
    // stdout.
    const std::vector<std::vector<std::string>> calls = {
        {"verify"},
        {"verify", script_},
        {"verify", "--script-name", "A/B", script_, disk_},
        {"verify", "--script-name", "LAUNCH.EXE", script_, disk_},
        {"verify", "--no-such-option", script_, disk_},
        {"verify", "--images", "--with-images", script_, disk_},
    };
    for (const auto& call : calls) {
        const Outcome run = dir_.Quill(call);
        // The call's size tells the calls apart in a failure message.
        EXPECT_EQ(run.status, 2) << call.size() << ": " << run.err;
        EXPECT_EQ(run.out, "");
    }
}

} // namespace
} // namespace quilltest

namespace quilltest {
namespace {

// What quill layout writes is a set quill verify passes: nested folders, a file that needs
// compressing, and one larger than a 360K disk, split over the next disks.
TEST_F(QuillTest, LayoutOutputPasses) {
    fs::create_directories(dir_ / "product/sub");
    WriteBytes(dir_ / "product/readme.txt", std::string(30000, 'r'));
    WriteBytes(dir_ / "product/sub/tool.exe", std::string(9000, 't'));
    // Seed 7 over 500000 bytes; the same generator as the image test, with a larger file.
    std::string noise(500000, '\0');
    std::uint32_t seed = 7;
    for (char& c : noise) {
        seed = seed * 1103515245U + 12345U;
        c = static_cast<char>(seed >> 24);
    }
    WriteBytes(dir_ / "product/big.dat", noise);
    WriteBytes(dir_ / "script.txt", "[APPLICATION]\r\nVERSION=2.8\r\nNAME=Tool\r\n");
    WriteBytes(dir_ / "launcher.exe", "MZ stand-in");
    WriteBytes(dir_ / "installer.exe", "MZ installer stand-in");
    const Outcome laid = dir_.Quill({"layout", dir_ / "script.txt", dir_ / "product", dir_ / "out",
                                     "--disk-size=360K", "--script-name=INSTALL", "--launcher",
                                     dir_ / "launcher.exe", "--installer", dir_ / "installer.exe"});
    ASSERT_EQ(laid.status, 0) << laid.err;
    // Only folders are given here, with no images.
    std::vector<std::string> args = {"verify", dir_ / "script.txt"};
    for (int disk = 1; fs::is_directory(dir_ / ("out/disk" + std::to_string(disk))); ++disk) {
        args.push_back(dir_ / ("out/disk" + std::to_string(disk)));
    }
    // The script takes one entry, so 4 entries means three disks.
    ASSERT_GE(args.size(), 4U) << "the big file should need a second and third disk";
    const Outcome run = dir_.Quill(args);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
}

} // namespace
} // namespace quilltest
