// The FAT12 reader: images of every standard format read back whole, and each kind of
// structural damage is named.
#include "verify/fat12.h"
#include "verify/fat_writer.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace qs::test {
namespace {

using verify::DiskFile;
using verify::DiskView;

// Joins every reader note as a "path: reason" line. An empty string means the reader found nothing
// wrong, and a failure message shows every note.
std::string Notes(const DiskView& disk) {
    std::string lines;
    for (const verify::DiskNote& note : disk.Notes()) {
        lines += note.path + ": " + note.reason + "\n";
    }
    return lines;
}

// Reads the file through the reader's own stream and returns text in angle brackets when the file
// is missing or cannot be opened. 700 is not a multiple of 512, so the pieces straddle sector
// boundaries.
std::string Contents(const DiskView& disk, const std::string& path) {
    const DiskFile* file = disk.Find(path);
    if (file == nullptr) {
        return "<missing>";
    }
    std::string reason;
    const auto source = disk.Open(*file, reason);
    if (!source) {
        return "<unreadable: " + reason + ">";
    }
    std::string bytes;
    std::uint8_t buffer[700];
    for (std::int64_t got = 0; (got = source->Read(buffer, sizeof buffer)) > 0;) {
        bytes.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(got));
    }
    return bytes;
}

// By operator precedence this is seed + ((i * 7) % 251), so each seed gives its own repeating
// bytes.
std::string Pattern(std::size_t size, char seed) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>(seed + i * 7 % 251);
    }
    return bytes;
}

// Sizes around the cluster boundaries of both cluster sizes, an empty file and nested folders.
std::vector<ImageEntry> SampleEntries() {
    // The sizes 1500, 1024 and 1025 straddle both cluster sizes, 512 and 1024. EMPTY.TXT gets no
    // cluster. SUB\DEEP is never listed, so the writer has to make it on the way.
    return {{"A.TXT", Pattern(1500, 'a')},        {"EMPTY.TXT", ""},
            {"ONE.BIN", Pattern(512, 'o')},       {"SUB\\B.DAT", Pattern(1024, 'b')},
            {"SUB\\DEEP\\C", Pattern(1025, 'c')}, {"EMPTYDIR", "", true}};
}

TEST(Fat12, EveryStandardFormatReadsBackWhole) {
    for (const char* format : {"360K", "720K", "1.2M", "1.44M", "2.88M"}) {
        SCOPED_TRACE(format);
        const FatImage image = MakeFatImage(Geometry(format), "PRODUCT 1", SampleEntries());
        const auto disk = verify::ReadImageDisk(image.bytes);
        EXPECT_EQ(Notes(*disk), "");
        EXPECT_TRUE(disk->HasLabel());
        EXPECT_EQ(disk->Label(), "PRODUCT 1");
        for (const ImageEntry& entry : SampleEntries()) {
            const DiskFile* file = disk->Find(entry.path);
            ASSERT_NE(file, nullptr) << entry.path;
            EXPECT_EQ(file->directory, entry.directory) << entry.path;
            if (!entry.directory) {
                EXPECT_EQ(file->size, entry.bytes.size()) << entry.path;
                EXPECT_EQ(Contents(*disk, entry.path), entry.bytes) << entry.path;
            }
        }
        EXPECT_NE(disk->Find("sub\\deep"), nullptr); // folders made on the way, any case
        // Eight files: the six sample entries plus the folders SUB and SUB\DEEP. The label, "."
        // and ".." are not counted.
        EXPECT_EQ(disk->Files().size(), 8U);
        // The image size alone has to identify the format.
        ASSERT_NE(verify::FloppyFormatOfSize(image.bytes.size()), nullptr);
        EXPECT_STREQ(verify::FloppyFormatOfSize(image.bytes.size())->name, format);
    }
}

TEST(Fat12, VolumeWithoutLabel) {
    // An empty label makes the writer put "NO NAME" in the boot sector and no label entry in the
    // root.
    const FatImage image = MakeFatImage(Geometry("720K"), "", {{"A.TXT", "a"}});
    const auto disk = verify::ReadImageDisk(image.bytes);
    EXPECT_EQ(Notes(*disk), "");
    EXPECT_FALSE(disk->HasLabel());
}

// One structural fault: a name for the trace, a function that applies it to a fresh image, and
// text that must appear among the reader's notes.
struct Damage {
    const char* name;
    void (*damage)(FatImage& image);
    const char* note; // words of one of the notes
};

// Follows the FAT from the file's first cluster until an entry reaches 0xFF8 or above, the FAT12
// end-of-chain range. The result lets a damage redirect only the chain's tail.
std::uint16_t LastCluster(const FatImage& image, const std::string& path) {
    std::uint16_t cluster = image.firstCluster.at(path);
    while (image.FatEntry(cluster) < 0xFF8) {
        cluster = image.FatEntry(cluster);
    }
    return cluster;
}

// Where a new entry of the root goes: the first slot after the entries in use.
std::size_t FreeRootSlot(const FatImage& image) {
    // This relies on the writer filling the root from its start with no gaps, so the first entry
    // with a zero first byte is past the used ones.
    std::size_t at = image.rootOffset;
    while (image.bytes[at] != 0) {
        at += 32;
    }
    return at;
}

const std::vector<Damage>& Damages() {
    static const std::vector<Damage> damages = {
        {"FAT copies differ",
         [](FatImage& image) { image.SetFatEntry(LastCluster(image, "A.TXT"), 0xFF8, 1); },
         "FAT copy 2 differs from the first"},
        {"chain leaving the volume",
         [](FatImage& image) { image.SetFatEntry(LastCluster(image, "A.TXT"), 0xFF0); },
         "its cluster chain leaves the volume (cluster 4080)"},
        {"cross-linked chains",
         [](FatImage& image) {
             // Pointing A.TXT's tail at B.DAT's first cluster makes the two chains share clusters.
             // The expected note names A.TXT as the other owner.
             image.SetFatEntry(LastCluster(image, "A.TXT"), image.firstCluster.at("SUB\\B.DAT"));
         },
         "cross-linked with A.TXT"},
        {"chain in a loop",
         [](FatImage& image) {
             // The tail points back at the head, so following the chain never reaches an end.
             image.SetFatEntry(LastCluster(image, "A.TXT"), image.firstCluster.at("A.TXT"));
         },
         "its cluster chain runs in a loop"},
        {"chain running into a free cluster",
         [](FatImage& image) { image.SetFatEntry(image.firstCluster.at("A.TXT"), 0); },
         "runs into a free cluster"},
        {"size larger than the chain",
         [](FatImage& image) { image.SetLong(image.entryOffset.at("A.TXT") + 28, 3000); },
         "3000 bytes in a chain of 3 clusters (6 needed)"},
        {"lost cluster", [](FatImage& image) { image.SetFatEntry(2000, 0xFFF); },
         "1 cluster is in use but belong to no file"},
        {"long-name entry",
         [](FatImage& image) {
             // 0x0F in the attribute byte marks a long-name entry. A nonzero first byte keeps the
             // slot from reading as the end of the folder.
             const std::size_t free = FreeRootSlot(image);
             image.bytes[free] = 0x41;
             image.bytes[free + 11] = 0x0F;
         },
         "a long-name entry in the root folder"},
        {"lower-case short name",
         [](FatImage& image) { image.bytes[image.entryOffset.at("A.TXT")] = 'a'; },
         "lower-case letters in a short name"},
        {"boot sector label differs from the root's",
         [](FatImage& image) { image.bytes[43] = 'X'; },
         "the boot sector's label \"XRODUCT 1\" differs from the root's \"PRODUCT 1\""},
        {"volume label in lower case",
         [](FatImage& image) {
             // The boot label and the root's first entry, which holds the label, are changed
             // alike. That way only the character rule is tested, not a mismatch between them.
             image.bytes[43] = 'p';
             image.bytes[image.rootOffset] = 'p';
         },
         "the volume label holds lower-case letters"},
        {"volume label with a character no name may hold",
         [](FatImage& image) {
             image.bytes[43] = '*';
             image.bytes[image.rootOffset] = '*';
         },
         "the volume label holds a character DOS does not allow"},
        {"media byte of another format", [](FatImage& image) { image.bytes[21] = 0xF9; },
         "media byte 249 (a 1.44M floppy has 240)"},
        {"geometry of another format", [](FatImage& image) { image.SetWord(24, 9); },
         "9 sectors per track and 2 heads (a 1.44M floppy has 18 and 2)"},
        {"no boot signature", [](FatImage& image) { image.bytes[511] = 0; }, "no 55 AA signature"},
        {"size of no floppy", [](FatImage& image) { image.bytes.resize(image.bytes.size() + 512); },
         "not the size of a 360K, 720K, 1.2M, 1.44M or 2.88M floppy"},
        {"two entries of one name",
         [](FatImage& image) {
             // Copies EMPTY.TXT's entry into a free root slot, so one name appears twice. Its
             // first cluster is 0, so no chain is shared and only the duplicate is at fault.
             const std::size_t free = FreeRootSlot(image);
             std::copy_n(image.bytes.begin() +
                             static_cast<std::ptrdiff_t>(image.entryOffset.at("EMPTY.TXT")),
                         32, image.bytes.begin() + static_cast<std::ptrdiff_t>(free));
         },
         "a second entry of this name in the root folder"},
    };
    return damages;
}

TEST(Fat12, EachDamageIsNamed) {
    for (const Damage& damage : Damages()) {
        SCOPED_TRACE(damage.name);
        // Each damage gets a fresh image so that faults never mix.
        FatImage image = MakeFatImage(Geometry("1.44M"), "PRODUCT 1", SampleEntries());
        damage.damage(image);
        const auto disk = verify::ReadImageDisk(image.bytes);
        EXPECT_NE(Notes(*disk).find(damage.note), std::string::npos) << Notes(*disk);
    }
}

// A boot sector whose parameters describe no FAT volume is read no further.
TEST(Fat12, UnreadableBootSectorStopsTheRead) {
    FatImage image = MakeFatImage(Geometry("1.44M"), "PRODUCT 1", SampleEntries());
    image.bytes[13] = 3; // sectors per cluster: not a power of two
    const auto disk = verify::ReadImageDisk(image.bytes);
    EXPECT_NE(Notes(*disk).find("not a FAT volume's parameters"), std::string::npos)
        << Notes(*disk);
    // No files are listed once the boot sector is rejected.
    EXPECT_TRUE(disk->Files().empty());

    // 100 bytes is less than one 512-byte sector.
    const auto tiny = verify::ReadImageDisk(std::vector<std::uint8_t>(100, 0));
    EXPECT_NE(Notes(*tiny).find("too short for a boot sector"), std::string::npos);
}

// Whatever the boot sector, FATs and folders hold, the reader stays inside the image and every
// file it lists either reads to its size or says why not.
TEST(Fat12, DamagedStructuresNeverLeadOutsideTheImage) {
    const FatImage good = MakeFatImage(Geometry("720K"), "PRODUCT 1", SampleEntries());
    // The boot sector, the FATs, the root and the first clusters: where the structure lives.
    const std::size_t structure = good.rootOffset + 112 * 32 + 4 * good.ClusterBytes();
    // The fixed seed makes every run apply the same 300 rounds of damage.
    std::mt19937 random(2026);
    for (int round = 0; round < 300; ++round) {
        std::vector<std::uint8_t> bytes = good.bytes;
        const int changes = 1 + static_cast<int>(random() % 40);
        for (int i = 0; i < changes; ++i) {
            // Each round changes 1 to 40 random bytes inside the structure to random values.
            bytes[random() % structure] = static_cast<std::uint8_t>(random());
        }
        const auto disk = verify::ReadImageDisk(bytes);
        // Every listed file must either fail to open with a reason, or read exactly its listed
        // size, however damaged its chain.
        for (const DiskFile& file : disk->Files()) {
            if (file.directory) {
                continue;
            }
            std::string reason;
            const auto source = disk->Open(file, reason);
            if (!source) {
                EXPECT_FALSE(reason.empty());
                continue;
            }
            std::uint64_t total = 0;
            std::uint8_t buffer[4096];
            for (std::int64_t got = 0; (got = source->Read(buffer, sizeof buffer)) > 0;) {
                total += static_cast<std::uint64_t>(got);
            }
            EXPECT_EQ(total, file.size) << file.path;
        }
    }
}

} // namespace
} // namespace qs::test
