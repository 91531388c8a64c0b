// The release check over FAT12 images of the disks: the contents are judged as a folder's,
// and the images' own structure and volume labels too.
#include "platform/path.h"
#include "verify/disk_set.h"
#include "verify/fat_writer.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace qs::test {
namespace {

namespace fs = std::filesystem;

bool Has(const VerifyReport& report, std::size_t disk, const std::string& words) {
    for (const VerifyProblem& problem : report.problems) {
        if (problem.disk == disk && problem.reason.find(words) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST(VerifyImages, GoodSetPasses) {
    DiskSet set;
    const VerifyReport report = set.VerifyImages(set.WriteImages());
    EXPECT_TRUE(report.ok()) << Lines(report);
    EXPECT_EQ(report.filesChecked, 4U);
}

// Each image of the good set damaged one way: disk 2's image, unless the case says otherwise.
struct ImageDamage {
    const char* name;
    std::vector<std::string> labels; // empty: the DISKS labels
    void (*damage)(std::string& image);
    std::size_t disk;
    const char* reason;
};

TEST(VerifyImages, EachDamageIsReportedByName) {
    const std::vector<ImageDamage> damages = {
        {"label changed",
         {"DISK1", "DISKX"},
         nullptr,
         2,
         "volume label \"DISKX\"; DISKS says \"DISK2\""},
        {"no label", {"DISK1", ""}, nullptr, 2, "has no volume label; DISKS says \"DISK2\""},
        {"FAT copies differ",
         {},
         [](std::string& image) {
             image[512 + 9 * 512 + 3] = static_cast<char>(image[512 + 9 * 512 + 3] ^ 0x0F);
         },
         2,
         "FAT copy 2 differs from the first"},
        {"boot label differs from the root's",
         {},
         [](std::string& image) { image[47] = 'X'; },
         2,
         "the boot sector's label \"DISKX\""},
        {"byte flipped in an archive volume inside the image",
         {},
         [](std::string& image) {
             // The volume of big.da_ is the first file of disk 2's root: its data begin the
             // data area; byte 100 is inside its chunk's payload.
             const std::size_t data = 512 * (1 + 2 * 9) + 224 * 32;
             image[data + 100] = static_cast<char>(image[data + 100] ^ 0x5A);
         },
         1,
         "checksum does not match"},
        {"cut short",
         {},
         [](std::string& image) { image.resize(image.size() - 1000); },
         2,
         "not the size of a 360K"},
    };
    for (const ImageDamage& damage : damages) {
        SCOPED_TRACE(damage.name);
        DiskSet set;
        const std::vector<std::string> images = set.WriteImages(damage.labels);
        if (damage.damage != nullptr) {
            std::string bytes = ReadFile(images[1]);
            damage.damage(bytes);
            ASSERT_TRUE(WriteFile(images[1], bytes));
        }
        const VerifyReport report = set.VerifyImages(images);
        EXPECT_TRUE(Has(report, damage.disk, damage.reason)) << Lines(report);
    }
}

// The image is read, not the folder beside it: a file missing from the image is missing.
TEST(VerifyImages, ContentsComeFromTheImage) {
    DiskSet set;
    fs::remove(set.PathOn(1, "readme.txt"));
    const std::vector<std::string> images = set.WriteImages();
    ASSERT_TRUE(WriteFile(set.PathOn(1, "readme.txt"), DiskSet::ReadmeText()));
    EXPECT_TRUE(set.Verify().ok());
    const VerifyReport report = set.VerifyImages(images);
    ASSERT_EQ(report.problems.size(), 1U) << Lines(report);
    EXPECT_EQ(DescribeVerifyProblem(report.problems[0]),
              "1:readme.txt: missing (FILES lists README.TXT here)");
}

TEST(VerifyImages, ImageThatCannotBeReadIsNamed) {
    DiskSet set;
    std::vector<std::string> images = set.WriteImages();
    images[1] = set.Root() + "/absent.img";
    const VerifyReport report = set.VerifyImages(images);
    EXPECT_TRUE(Has(report, 2, "cannot be read: file not found")) << Lines(report);
}

} // namespace
} // namespace qs::test

namespace qs::test {
namespace {

VerifyReport VerifyWithImages(const DiskSet& set) {
    VerifyRequest request;
    request.scriptPath = set.Script();
    request.disks = {set.Disk(1), set.Disk(2) + "/"};
    request.withImages = true;
    return VerifyDiskSet(request);
}

// Folders and the images a layout writes beside them: each image holds exactly its folder.
TEST(VerifyWithImages, GoodSetPasses) {
    DiskSet set;
    (void)set.WriteImages();
    const VerifyReport report = VerifyWithImages(set);
    EXPECT_TRUE(report.ok()) << Lines(report);
}

TEST(VerifyWithImages, ImageAndFolderThatDifferAreNamed) {
    struct Case {
        const char* name;
        void (*change)(DiskSet& set); // after the images were made
        std::vector<std::string> labels;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"file changed in the folder",
         [](DiskSet& set) {
             std::string bytes = ReadFile(set.PathOn(2, "fonts/serif.fon"));
             bytes[2000] = 'G';
             ASSERT_TRUE(WriteFile(set.PathOn(2, "fonts/serif.fon"), bytes));
         },
         {},
         {"2:fonts\\serif.fon: differs from the copy on disk2.img from byte 2000 on"}},
        {"file only in the folder",
         [](DiskSet& set) { ASSERT_TRUE(WriteFile(set.PathOn(1, "notes.txt"), "notes")); },
         {},
         {"1:notes.txt: missing from disk1.img", "1:notes.txt: not listed in the script"}},
        {"file only on the image",
         [](DiskSet& set) { std::filesystem::remove(set.PathOn(1, "readme.txt")); },
         {},
         {"1:README.TXT: on disk1.img but not in the folder",
          "1:readme.txt: missing (FILES lists README.TXT here)"}},
        {"label of the image differs from DISKS",
         nullptr,
         {"DISK1", "DISK9"},
         {"2:" + std::string("disk2.img") + ": volume label \"DISK9\"; DISKS says \"DISK2\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DiskSet set;
        (void)set.WriteImages(c.labels);
        if (c.change != nullptr) {
            c.change(set);
        }
        const VerifyReport report = VerifyWithImages(set);
        std::vector<std::string> lines;
        for (const VerifyProblem& problem : report.problems) {
            std::string line = DescribeVerifyProblem(problem);
            // The image's own folder is the scratch folder; only its name matters here.
            if (const auto at = line.find(platform::HostSpelling(set.Root() + "/"));
                at != std::string::npos) {
                line.erase(at, set.Root().size() + 1);
            }
            lines.push_back(line);
        }
        EXPECT_EQ(lines, c.lines);
    }
}

} // namespace
} // namespace qs::test
