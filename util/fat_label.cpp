#include "util/fat_label.h"

#include "platform/file.h"
#include "util/fileio.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace qs {

namespace {

constexpr std::size_t kSector = 512;
constexpr std::size_t kEntry = 32;
constexpr std::uint8_t kLabelAttribute = 0x08;
constexpr std::uint8_t kLongNameAttributes = 0x0F;
// The most root-directory bytes read: a hard disk's 512 entries, or one FAT32 cluster of 64K.
constexpr std::size_t kMostRootBytes = 0x10000;

unsigned Word(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8U);
}

std::uint32_t Long(const std::vector<std::uint8_t>& b, std::size_t at) {
    return Word(b, at) | (static_cast<std::uint32_t>(Word(b, at + 2)) << 16U);
}

// An eleven-character label field without its trailing blanks.
std::string Field(const std::uint8_t* bytes) {
    std::string text(reinterpret_cast<const char*>(bytes), 11);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) {
        text.pop_back();
    }
    return text;
}

bool ReadAt(FileHandle file, std::uint64_t offset, std::vector<std::uint8_t>& bytes) {
    if (offset > 0x7FFFFFFFU || FileSeek(file, static_cast<std::int32_t>(offset), kSeekSet) < 0) {
        return false;
    }
    const std::int32_t got = FileRead(file, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    if (got < 0) {
        return false;
    }
    bytes.resize(static_cast<std::size_t>(got));
    return true;
}

// The volume-label entry among the directory entries in `bytes`, if any.
std::string LabelEntry(const std::vector<std::uint8_t>& bytes) {
    for (std::size_t at = 0; at + kEntry <= bytes.size(); at += kEntry) {
        const std::uint8_t first = bytes[at];
        if (first == 0) {
            break; // no entry follows
        }
        const std::uint8_t attributes = bytes[at + 11];
        if (first != 0xE5 && attributes != kLongNameAttributes &&
            (attributes & kLabelAttribute) != 0) {
            return Field(&bytes[at]);
        }
    }
    return {};
}

} // namespace

std::string FatVolumeLabel(const std::string& device) {
    platform::HostFileInfo facts;
    // Only what can hold a file system is opened: a FIFO or a terminal would wait.
    if (!platform::HostStat(device.c_str(), facts).ok() ||
        (facts.type != platform::EntryType::kRegular &&
         facts.type != platform::EntryType::kBlockDevice)) {
        return {};
    }
    const FileHandle file = FileOpen(device.c_str(), kOpenRead);
    if (file == kInvalidHandle) {
        return {};
    }
    std::string label;
    std::vector<std::uint8_t> boot(kSector);
    if (ReadAt(file, 0, boot) && boot.size() == kSector) {
        const unsigned sectorBytes = Word(boot, 11);
        const unsigned clusterSectors = boot[13];
        const unsigned reserved = Word(boot, 14);
        const unsigned fats = boot[16];
        const unsigned rootEntries = Word(boot, 17);
        const unsigned fatSectors16 = Word(boot, 22);
        const bool sane = (sectorBytes == 512 || sectorBytes == 1024 || sectorBytes == 2048 ||
                           sectorBytes == 4096) &&
                          clusterSectors != 0 && (clusterSectors & (clusterSectors - 1)) == 0 &&
                          reserved != 0 && (fats == 1 || fats == 2);
        if (sane) {
            // FAT12 and FAT16 keep the root directory after the FATs; FAT32 in a cluster chain,
            // of which the first cluster is read. The boot sector's own label is the older one
            // (FORMAT writes both; LABEL changes only the entry), so the entry comes first.
            const bool fat32 = fatSectors16 == 0 && rootEntries == 0;
            std::uint64_t rootSector = 0;
            std::size_t rootBytes = 0;
            std::size_t labelAt = 43;
            if (fat32) {
                const std::uint64_t dataSector = reserved + std::uint64_t{fats} * Long(boot, 36);
                const std::uint32_t rootCluster = Long(boot, 44);
                rootSector = dataSector + std::uint64_t{clusterSectors} * (rootCluster - 2U);
                rootBytes = std::size_t{clusterSectors} * sectorBytes;
                labelAt = 71;
            } else {
                rootSector = reserved + std::uint64_t{fats} * fatSectors16;
                rootBytes = std::size_t{rootEntries} * kEntry;
            }
            std::vector<std::uint8_t> root(std::min(rootBytes, kMostRootBytes));
            if ((!fat32 || Long(boot, 44) >= 2) && ReadAt(file, rootSector * sectorBytes, root)) {
                label = LabelEntry(root);
            }
            if (label.empty() && boot[labelAt - 5] == 0x29) { // the extended boot signature
                label = Field(&boot[labelAt]);
                if (label == "NO NAME") {
                    label.clear();
                }
            }
        }
    }
    (void)FileClose(file);
    return label;
}

} // namespace qs
