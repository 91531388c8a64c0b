// A small FAT12 floppy image writer for the tests, written apart from the reader under test:
// standard geometry, two FATs, a label in the boot sector and the root, folders and files laid
// out cluster after cluster. It records where each file's entry and first cluster went, so a
// test can damage exactly one thing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace qs::test {

// Only what varies between formats. MakeFatImage adds 512-byte sectors, one reserved sector, two
// FATs and two heads.
struct FloppyGeometry {
    std::uint32_t totalSectors;
    std::uint8_t sectorsPerCluster;
    std::uint16_t rootEntries;
    std::uint16_t fatSectors;
    std::uint8_t media;
    std::uint16_t sectorsPerTrack;
};

// 360K, 720K, 1.2M, 1.44M, 2.88M.
inline FloppyGeometry Geometry(const std::string& name) {
    // Any name not listed gives the 1.44M geometry, a typo included.
    if (name == "360K") {
        return {720, 2, 112, 2, 0xFD, 9};
    }
    if (name == "720K") {
        return {1440, 2, 112, 3, 0xF9, 9};
    }
    if (name == "1.2M") {
        return {2400, 1, 224, 7, 0xF9, 15};
    }
    if (name == "2.88M") {
        return {5760, 2, 240, 9, 0xF0, 36};
    }
    return {2880, 1, 224, 9, 0xF0, 18};
}

struct ImageEntry {
    std::string path; // "\" between levels, upper-case 8.3 names
    std::string bytes;
    bool directory = false;
};

// The finished bytes plus the offsets a test needs to damage one structure. entryOffset and
// firstCluster are keyed by ImageEntry paths, and firstCluster is 0 for an empty file.
struct FatImage {
    std::vector<std::uint8_t> bytes;
    FloppyGeometry geometry{};
    std::map<std::string, std::size_t> entryOffset;    // path -> offset of its directory entry
    std::map<std::string, std::uint16_t> firstCluster; // path -> its first cluster
    std::size_t fatOffset = 0;                         // the first FAT
    std::size_t fatBytes = 0;
    std::size_t rootOffset = 0;

    std::size_t ClusterBytes() const { return std::size_t{geometry.sectorsPerCluster} * 512U; }
    // FAT12 packs two 12-bit entries into three bytes, and entry n starts at byte n*3/2. An even n
    // takes the low 12 bits of the little-endian pair, and an odd n the high 12. For cluster 3,
    // the pair is bytes 4 and 5, and the value is pair >> 4.
    std::uint16_t FatEntry(std::uint16_t cluster, int copy = 0) const {
        const std::size_t at = fatOffset + copy * fatBytes + cluster * 3 / 2;
        const unsigned pair = bytes[at] | (bytes[at + 1] << 8);
        return static_cast<std::uint16_t>((cluster & 1) != 0 ? pair >> 4 : pair & 0xFFF);
    }
    // Sets one FAT entry in one copy (0 the first) or in both (-1).
    void SetFatEntry(std::uint16_t cluster, std::uint16_t value, int copy = -1) {
        for (int c = 0; c < 2; ++c) {
            if (copy >= 0 && c != copy) {
                continue;
            }
            const std::size_t at = fatOffset + c * fatBytes + cluster * 3 / 2;
            unsigned pair = bytes[at] | (bytes[at + 1] << 8);
            // Each branch keeps the 4 bits of the neighbouring entry that shares the middle byte.
            if ((cluster & 1) != 0) {
                pair = (pair & 0x000F) | (value << 4);
            } else {
                pair = (pair & 0xF000) | (value & 0xFFF);
            }
            bytes[at] = static_cast<std::uint8_t>(pair & 0xFF);
            bytes[at + 1] = static_cast<std::uint8_t>(pair >> 8);
        }
    }
    // Little-endian, as every multi-byte FAT field is.
    void SetWord(std::size_t at, std::uint16_t value) {
        bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
        bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
    }
    void SetLong(std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
        }
    }
};

namespace fat_detail {

// Splits at the first dot into a base and an extension, padded with spaces or cut to 8 and 3
// characters. Nothing is upper-cased. "." and ".." stay whole. An empty name gives 11 spaces,
// which the label entry overwrites.
inline void PutName(std::vector<std::uint8_t>& image, std::size_t at, const std::string& name) {
    std::string base = name;
    std::string ext;
    if (const auto dot = name.find('.'); dot != std::string::npos && name != "." && name != "..") {
        base = name.substr(0, dot);
        ext = name.substr(dot + 1);
    }
    base.resize(8, ' ');
    ext.resize(3, ' ');
    const std::string raw = base + ext;
    std::copy(raw.begin(), raw.end(), image.begin() + static_cast<std::ptrdiff_t>(at));
}

// Children are indexes into the nodes vector, which stay valid while push_back moves its elements.
struct Node {
    std::string path;
    std::string name;
    bool directory = false;
    std::string bytes;
    std::vector<std::size_t> children;
};

} // namespace fat_detail

// Lays `entries` out on a fresh volume of `geometry` labelled `label` (empty: no label). Folders
// named on the way to a file are made as needed.
inline FatImage MakeFatImage(const FloppyGeometry& geometry, const std::string& label,
                             const std::vector<ImageEntry>& entries) {
    using fat_detail::Node;
    FatImage image;
    image.geometry = geometry;
    image.bytes.assign(static_cast<std::size_t>(geometry.totalSectors) * 512, 0);
    auto& b = image.bytes;
    image.fatOffset = 512;
    image.fatBytes = std::size_t{geometry.fatSectors} * 512U;
    // The layout is the boot sector, then two FATs back to back, then the root, then the data. For
    // 1.44M the FATs start at 512 and 5120, with 4608 bytes each. The root starts at 9728, and the
    // data at 9728 + 224*32 = 16896.
    image.rootOffset = image.fatOffset + 2 * image.fatBytes;
    const std::size_t dataOffset = image.rootOffset + std::size_t{geometry.rootEntries} * 32U;

    // Boot sector.
    b[0] = 0xEB;
    b[1] = 0x3C;
    b[2] = 0x90;
    const std::string oem = "QSTEST  ";
    std::copy(oem.begin(), oem.end(), b.begin() + 3);
    image.SetWord(11, 512);
    b[13] = geometry.sectorsPerCluster;
    image.SetWord(14, 1);
    b[16] = 2;
    image.SetWord(17, geometry.rootEntries);
    image.SetWord(19, static_cast<std::uint16_t>(geometry.totalSectors));
    b[21] = geometry.media;
    image.SetWord(22, geometry.fatSectors);
    image.SetWord(24, geometry.sectorsPerTrack);
    image.SetWord(26, 2);
    b[38] = 0x29;
    image.SetLong(39, 0x12345678);
    std::string bootLabel = label.empty() ? "NO NAME" : label;
    bootLabel.resize(11, ' ');
    std::copy(bootLabel.begin(), bootLabel.end(), b.begin() + 43);
    const std::string type = "FAT12   ";
    std::copy(type.begin(), type.end(), b.begin() + 54);
    b[510] = 0x55;
    b[511] = 0xAA;

    // Entries 0 and 1 are reserved, and entry 0 repeats the media byte, so data clusters start at
    // 2.
    image.SetFatEntry(0, static_cast<std::uint16_t>(0xF00 | geometry.media));
    image.SetFatEntry(1, 0xFFF);

    // The tree, root first.
    std::vector<Node> nodes(1);
    std::map<std::string, std::size_t> byPath{{"", 0}};
    // Looks up each backslash-separated prefix in turn, making any missing node. For "SUB\DEEP\C"
    // these are "SUB", "SUB\DEEP" and then the whole path. Prefixes on the way become directories.
    // Only the last part takes the entry's flag and bytes. A path that already exists keeps its
    // first node, and the later data is ignored.
    const auto nodeFor = [&](const std::string& path, bool directory,
                             const std::string& bytes) -> std::size_t {
        std::size_t parent = 0;
        std::size_t start = 0;
        for (;;) {
            const auto slash = path.find('\\', start);
            const std::string prefix = path.substr(0, slash);
            const bool last = slash == std::string::npos;
            auto found = byPath.find(prefix);
            if (found == byPath.end()) {
                Node node;
                node.path = prefix;
                node.name = prefix.substr(start);
                node.directory = !last || directory;
                node.bytes = last ? bytes : std::string();
                nodes.push_back(node);
                found = byPath.emplace(prefix, nodes.size() - 1).first;
                nodes[parent].children.push_back(found->second);
            }
            if (last) {
                return found->second;
            }
            parent = found->second;
            start = slash + 1;
        }
    };
    for (const ImageEntry& entry : entries) {
        nodeFor(entry.path, entry.directory, entry.bytes);
    }

    std::uint16_t nextCluster = 2;
    const std::size_t clusterBytes = image.ClusterBytes();
    // Hands out `count` consecutive clusters, chains each to the next and ends the last with
    // 0xFFF. Even a size of 0 gets one cluster, and 1025 bytes with 512-byte clusters take 3.
    const auto allocate = [&](std::size_t size) -> std::uint16_t {
        const std::size_t count =
            std::max<std::size_t>(1, (size + clusterBytes - 1) / clusterBytes);
        const std::uint16_t first = nextCluster;
        for (std::size_t i = 0; i < count; ++i) {
            const auto cluster = static_cast<std::uint16_t>(first + i);
            image.SetFatEntry(cluster,
                              i + 1 == count ? 0xFFF : static_cast<std::uint16_t>(cluster + 1));
        }
        nextCluster = static_cast<std::uint16_t>(first + count);
        return first;
    };
    const auto clusterOffset = [&](std::uint16_t cluster) {
        // Cluster 2 is the first data cluster, at dataOffset.
        return dataOffset + (cluster - 2U) * clusterBytes;
    };
    // Writes a 32-byte entry: the name at 0, attributes at 11, time at 22, date at 24, first
    // cluster at 26 and size at 28.
    const auto putEntry = [&](std::size_t at, const std::string& name, std::uint8_t attributes,
                              std::uint16_t cluster, std::uint32_t size) {
        fat_detail::PutName(b, at, name);
        b[at + 11] = attributes;
        image.SetWord(at + 22, 0x6000); // 12:00
        image.SetWord(at + 24, 0x5A21); // 1 January 2025
        image.SetWord(at + 26, cluster);
        image.SetLong(at + 28, size);
    };

    // Writes the entries of folder `index` at `at`, its clusters (or the root) already there.
    const auto writeFolder = [&](auto& self, std::size_t index, std::size_t at,
                                 std::uint16_t ownCluster, std::uint16_t parentCluster) -> void {
        const Node folder = nodes[index];
        // The label takes the root's first slot. It is written as a blank name with attribute
        // 0x08, then its 11 name bytes are overwritten with the padded label.
        if (index == 0 && !label.empty()) {
            putEntry(at, "", 0x08, 0, 0);
            std::string padded = label;
            padded.resize(11, ' ');
            std::copy(padded.begin(), padded.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
            at += 32;
        }
        // A subfolder starts with "." naming its own cluster and ".." naming its parent's. The
        // parent's cluster is 0 when the parent is the root.
        if (index != 0) {
            putEntry(at, ".", 0x10, ownCluster, 0);
            putEntry(at + 32, "..", 0x10, parentCluster, 0);
            at += 64;
        }
        for (const std::size_t child : folder.children) {
            const Node& node = nodes[child];
            if (node.directory) {
                // Room for the children plus "." and "..". Two children need 128 bytes, one
                // cluster.
                const std::size_t size = (node.children.size() + 2) * 32;
                const std::uint16_t cluster = allocate(size);
                image.firstCluster[node.path] = cluster;
                image.entryOffset[node.path] = at;
                putEntry(at, node.name, 0x10, cluster, 0);
                // Recursing before the next sibling is placed lays clusters out depth first. A
                // folder's cluster comes right before those of its contents.
                self(self, child, clusterOffset(cluster), cluster, ownCluster);
            } else {
                std::uint16_t cluster = 0;
                // An empty file keeps first cluster 0 and takes no data space.
                if (!node.bytes.empty()) {
                    cluster = allocate(node.bytes.size());
                    std::copy(node.bytes.begin(), node.bytes.end(),
                              b.begin() + static_cast<std::ptrdiff_t>(clusterOffset(cluster)));
                }
                image.firstCluster[node.path] = cluster;
                image.entryOffset[node.path] = at;
                putEntry(at, node.name, 0x20, cluster,
                         static_cast<std::uint32_t>(node.bytes.size()));
            }
            at += 32;
        }
    };
    // The root has no cluster of its own, so 0 goes to its subfolders as their ".." cluster.
    writeFolder(writeFolder, 0, image.rootOffset, 0, 0);
    return image;
}

} // namespace qs::test
