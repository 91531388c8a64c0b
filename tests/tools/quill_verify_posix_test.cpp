// quill verify over the floppy images quill layout makes with mtools: the images alone, and
// the folders with their images beside them.
#include "tools/quill_runner.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quilltest {
namespace {

namespace fs = std::filesystem;

using QuillVerifyImages = QuillTest;

// Skips rather than fails when mformat or mcopy is absent, because `command -v` exits non-zero if
// either name is unknown. Its output goes to a file in the test folder so the check prints nothing
// into the log.
TEST_F(QuillVerifyImages, LayoutImagesPass) {
    if (std::system(("command -v mformat mcopy >'" + (dir_ / "which.txt") + "' 2>&1").c_str()) !=
        0) {
        GTEST_SKIP() << "mtools is not installed";
    }
    fs::create_directories(dir_ / "product/sub");
    WriteBytes(dir_ / "product/readme.txt", std::string(30000, 'r'));
    // Each byte is the top byte of a linear congruential generator seeded with 11, so the 400000
    // bytes have little repetition for compression to exploit.
    std::string noise(400000, '\0');
    std::uint32_t seed = 11;
    for (char& c : noise) {
        seed = seed * 1103515245U + 12345U;
        c = static_cast<char>(seed >> 24);
    }
    WriteBytes(dir_ / "product/sub/big.dat", noise);
    WriteBytes(dir_ / "script.txt", "[APPLICATION]\r\nVERSION=2.8\r\nNAME=Tool\r\n");
    WriteBytes(dir_ / "launcher.exe", "MZ stand-in");
    const Outcome laid = dir_.Quill({"layout", dir_ / "script.txt", dir_ / "product", dir_ / "out",
                                     "--disk-size=360K", "--script-name=INSTALL", "--launcher",
                                     dir_ / "launcher.exe", "--images"});
    ASSERT_EQ(laid.status, 0) << laid.err;

    // Both calls share the script. Disks are appended in order, so the folder form checks folders
    // with the images beside them and the image form checks images alone.
    std::vector<std::string> folders = {"verify", "--with-images", dir_ / "script.txt"};
    std::vector<std::string> images = {"verify", "--images", dir_ / "script.txt"};
    // Collects disk1, disk2, and so on, stopping at the first missing number.
    for (int disk = 1; fs::is_directory(dir_ / ("out/disk" + std::to_string(disk))); ++disk) {
        folders.push_back(dir_ / ("out/disk" + std::to_string(disk)));
        images.push_back(dir_ / ("out/disk" + std::to_string(disk) + ".img"));
    }
    // Three words come before the disks, so at least 5 entries means at least two disks.
    ASSERT_GE(folders.size(), 5U) << "the big file should need a second disk";
    for (const auto& call : {folders, images}) {
        const Outcome run = dir_.Quill(call);
        EXPECT_EQ(run.status, 0) << call[1] << "\n" << run.out << run.err;
    }
}

} // namespace
} // namespace quilltest
