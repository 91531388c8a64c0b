// FAT12 geometry of the standard floppy formats: the data area is what remains of the disk
// after the boot sector, both copies of the FAT and the fixed root directory.
#include "layout/disk_format.h"

#include "util/text.h"

#include <array>
#include <charconv>

namespace qs::layout {

namespace {

// One standard FAT12 floppy layout; all counts are in 512-byte sectors except rootEntries and
// floppyKb.
struct Geometry {
    const char* name;
    std::uint32_t sectors;
    std::uint32_t sectorsPerCluster;
    std::uint32_t fatSectors; // one copy
    std::uint32_t rootEntries;
    std::uint32_t floppyKb;
};

// A sector and the smallest byte-count disk are both 512 bytes.
constexpr std::uint32_t kSectorBytes = kMinimumDiskBytes;
constexpr std::uint32_t kDirEntryBytes = 32;

constexpr std::array<Geometry, 5> kFormats{{
    {"360K", 720, 2, 2, 112, 360},
    {"720K", 1440, 2, 3, 112, 720},
    {"1.2M", 2400, 1, 7, 224, 1200},
    {"1.44M", 2880, 1, 9, 224, 1440},
    {"2.88M", 5760, 2, 9, 240, 2880},
}};

// Subtracts the boot sector, both FAT copies and the root directory, and keeps only whole
// clusters. For "360K": root is 112 * 32 / 512 = 7 sectors, data is 720 - 1 - 4 - 7 = 708 sectors,
// which is 354 clusters of 1024 bytes, or 362496 bytes.
DiskFormat FromGeometry(const Geometry& g) {
    const std::uint32_t rootSectors = g.rootEntries * kDirEntryBytes / kSectorBytes;
    const std::uint32_t dataSectors = g.sectors - 1 - 2 * g.fatSectors - rootSectors;
    const std::uint32_t clusters = dataSectors / g.sectorsPerCluster;
    DiskFormat format;
    format.name = g.name;
    format.clusterBytes = g.sectorsPerCluster * kSectorBytes;
    format.dataBytes = std::uint64_t{clusters} * format.clusterBytes;
    format.rootEntries = g.rootEntries;
    format.floppyKb = g.floppyKb;
    return format;
}

} // namespace

// Tries the named formats first, and only then a byte count.
std::optional<DiskFormat> ParseDiskSize(std::string_view text) {
    // People write sizes with a trailing B ("1.44MB") and in kilobytes ("1440K").
    std::string_view bare = text;
    // The B is dropped only after a K or an M, so "1.44MB" becomes "1.44M" and "1440KB" becomes
    // "1440K", while "1000B" keeps its B.
    if (bare.size() > 1 && (bare.back() == 'B' || bare.back() == 'b') &&
        (bare[bare.size() - 2] == 'K' || bare[bare.size() - 2] == 'k' ||
         bare[bare.size() - 2] == 'M' || bare[bare.size() - 2] == 'm')) {
        bare.remove_suffix(1);
    }
    for (const Geometry& g : kFormats) {
        if (EqualsIgnoreCase(bare, g.name) ||
            EqualsIgnoreCase(bare, std::to_string(g.floppyKb) + "K")) {
            return FromGeometry(g);
        }
    }
    std::uint64_t bytes = 0;
    // The count is parsed from the unstripped text, so any suffix, even a lone B, makes it fail.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), bytes);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() ||
        bytes < kMinimumDiskBytes) {
        return std::nullopt;
    }
    DiskFormat format;
    format.name = std::string(text) + "-byte";
    format.clusterBytes = kSectorBytes;
    // Rounded down to whole sectors: "1000" gives 512 data bytes. rootEntries and floppyKb stay 0,
    // which means an unlimited root and no image.
    format.dataBytes = bytes / kSectorBytes * kSectorBytes;
    return format;
}

// Rounds up to whole clusters: 1 byte in 512-byte clusters takes 512, 513 bytes take 1024, and 0
// takes 0.
std::uint64_t ClusterRound(std::uint64_t size, std::uint32_t clusterBytes) {
    return (size + clusterBytes - 1) / clusterBytes * clusterBytes;
}

} // namespace qs::layout
