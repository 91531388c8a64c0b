/*
 * Reads a FAT12 floppy image held in memory and checks its structure as it goes. ImageDisk does
 * all the work in its constructor, in a fixed order: image size, boot sector, FAT copies, then the
 * root folder and each subfolder, then lost clusters, then the boot sector's label. Each step
 * relies on fields set by ReadBootSector, and when that step fails the view keeps its notes and no
 * files. Walking a cluster chain records an owner path for every cluster, which is how cross-links
 * and loops are found and why the lost-cluster count must come after the folder walk. The chains
 * found for each file are kept by lower-case path so that Open can gather its bytes later.
 */
#include "verify/fat12.h"

#include "util/read_whole.h"
#include "util/status.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_map>

namespace qs::verify {

namespace {

// The only sector size accepted from a boot sector, and the unit for every offset below.
constexpr std::size_t kSector = 512;
constexpr std::size_t kEntrySize = 32;
constexpr std::uint8_t kAttrLongName = 0x0F;
constexpr std::uint8_t kAttrLabel = 0x08;
constexpr std::uint8_t kAttrDirectory = 0x10;
// FAT12 keeps to fewer clusters than this; more would make it FAT16.
constexpr std::uint32_t kMaxFat12Clusters = 4084;
// The nesting limit for an image's folders, counted from 0 for the root's subfolders.
constexpr int kMaxDepth = 32;

// The fields are name, total sectors, media byte, sectors per track and heads. A format is picked
// by exact byte count, so 1.44M is 2880 * 512 = 1474560 bytes.
constexpr std::array<FloppyFormat, 5> kFormats = {{
    {"360K", 720, 0xFD, 9, 2},
    {"720K", 1440, 0xF9, 9, 2},
    {"1.2M", 2400, 0xF9, 15, 2},
    {"1.44M", 2880, 0xF0, 18, 2},
    {"2.88M", 5760, 0xF0, 36, 2},
}};

// Little-endian, so the bytes 00 02 read as 512.
std::uint16_t Word(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

std::uint32_t Long(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// Removes only trailing blanks, which is how an 11-byte label field is padded.
std::string TrimRight(std::string text) {
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

// Characters DOS allows in a short name, as stored (upper case).
bool ShortNameChar(std::uint8_t c) {
    // Every byte of 0x80 and above is accepted, whatever code page it stands for.
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c >= 0x80) {
        return true;
    }
    return std::string_view("$%'-_@{}~`!#()&^").find(static_cast<char>(c)) !=
           std::string_view::npos;
}

// "NAME.EXT" from the 11 stored bytes, or empty with `why` set when they are no 8.3 name.
std::string ShortName(const std::uint8_t* raw, std::string& why) {
    // For example "README  TXT" gives "README.TXT" and "FOO        " gives "FOO", while "A B" in
    // the base is refused for its inner blank.
    std::string base;
    std::string ext;
    bool ended = false;
    for (int i = 0; i < 11; ++i) {
        std::uint8_t c = raw[i];
        if (i == 0 && c == 0x05) {
            c = 0xE5; // a name that really begins with 0xE5
        }
        // The extension starts fresh, so blank padding at the end of the base does not count as a
        // blank inside the name.
        if (i == 8) {
            ended = false;
        }
        if (c == ' ') {
            ended = true;
            continue;
        }
        if (ended) {
            why = "a blank inside a short name";
            return {};
        }
        if (c >= 'a' && c <= 'z') {
            why = "lower-case letters in a short name";
            return {};
        }
        if (!ShortNameChar(c)) {
            why = "a character DOS does not allow in a name";
            return {};
        }
        (i < 8 ? base : ext) += static_cast<char>(c);
    }
    if (base.empty()) {
        why = "an empty name";
        return {};
    }
    // A name without an extension takes no dot.
    return ext.empty() ? base : base + "." + ext;
}

// Parses the image once at construction. image_ holds the raw bytes for the life of the view, and
// Open copies file data out of it.
class ImageDisk : public DiskView {
public:
    explicit ImageDisk(std::vector<std::uint8_t> image) : image_(std::move(image)) { Read(); }

    std::unique_ptr<ByteSource> Open(const DiskFile& file, std::string& reason) const override {
        // The key is the same lower-case form the index uses, so a path in any case finds its
        // chain.
        const auto found = chains_.find(PathKey(file.path));
        if (file.directory || found == chains_.end()) {
            reason = "not a file of the image";
            return nullptr;
        }
        std::vector<std::uint8_t> bytes;
        bytes.reserve(file.size);
        for (const std::uint16_t cluster : found->second) {
            const std::size_t at = ClusterOffset(cluster);
            // Only the last cluster is partly used. A 1000-byte file in 512-byte clusters takes
            // 512 bytes and then 488.
            const std::size_t take = std::min<std::size_t>(clusterBytes_, file.size - bytes.size());
            bytes.insert(bytes.end(), image_.begin() + static_cast<std::ptrdiff_t>(at),
                         image_.begin() + static_cast<std::ptrdiff_t>(at + take));
            if (bytes.size() == file.size) {
                break;
            }
        }
        // A chain cut short by a bad link yields fewer bytes than the directory entry's size, and
        // the file is then refused.
        if (bytes.size() != file.size) {
            reason = "its clusters hold fewer bytes than its size";
            return nullptr;
        }
        return std::make_unique<MemorySource>(std::move(bytes));
    }

private:
    // Data clusters are numbered from 2, so cluster 2 starts at dataStart_ and cluster 5 starts
    // three clusters after it.
    std::size_t ClusterOffset(std::uint16_t cluster) const {
        return dataStart_ + static_cast<std::size_t>(cluster - 2) * clusterBytes_;
    }

    // A size that matches no known format is only a note, and parsing goes on from the boot
    // sector's own numbers.
    void Read() {
        format_ = FloppyFormatOfSize(image_.size());
        if (format_ == nullptr) {
            Note("", std::to_string(image_.size()) +
                         " bytes: not the size of a 360K, 720K, 1.2M, 1.44M or 2.88M floppy");
        }
        if (image_.size() < kSector) {
            Note("", "too short for a boot sector");
            return;
        }
        if (!ReadBootSector()) {
            return;
        }
        ReadFats();
        ReadRoot();
        CheckLostClusters();
        CheckBootLabel();
    }

    // Reads the BIOS parameter block at fixed offsets. A false return leaves the view with its
    // notes and no files.
    bool ReadBootSector() {
        const auto& b = image_;
        if (!(b[0] == 0xEB && b[2] == 0x90) && b[0] != 0xE9) {
            Note("", "boot sector: no jump instruction at its start");
        }
        if (b[510] != 0x55 || b[511] != 0xAA) {
            Note("", "boot sector: no 55 AA signature at its end");
        }
        const std::uint16_t bytesPerSector = Word(b, 11);
        const std::uint8_t perCluster = b[13];
        reserved_ = Word(b, 14);
        fatCount_ = b[16];
        rootEntries_ = Word(b, 17);
        // A 16-bit count of 0 at offset 19 means the 32-bit count at offset 32 applies.
        const std::uint32_t total = Word(b, 19) != 0 ? Word(b, 19) : Long(b, 32);
        media_ = b[21];
        fatSectors_ = Word(b, 22);
        const std::uint16_t perTrack = Word(b, 24);
        const std::uint16_t heads = Word(b, 26);

        // Without these the volume cannot be read at all.
        const bool powerOfTwo = perCluster != 0 && (perCluster & (perCluster - 1)) == 0;
        // A zero in any of these would divide by zero or make the volume empty in the layout sums
        // below.
        if (bytesPerSector != kSector || !powerOfTwo || reserved_ == 0 || fatCount_ == 0 ||
            rootEntries_ == 0 || fatSectors_ == 0 || total == 0) {
            Note("", "boot sector: not a FAT volume's parameters (" +
                         std::to_string(bytesPerSector) + " bytes per sector, " +
                         std::to_string(perCluster) + " sectors per cluster, " +
                         std::to_string(fatCount_) + " FATs)");
            return false;
        }
        // With 1 sector per cluster, 1 reserved sector, 2 FATs of 9 sectors and 224 root entries,
        // the root takes 14 sectors, the root starts at 19 * 512 = 9728 and the data starts at 33
        // * 512 = 16896.
        clusterBytes_ = static_cast<std::size_t>(perCluster) * kSector;
        const std::size_t rootSectors = (rootEntries_ * kEntrySize + kSector - 1) / kSector;
        rootStart_ = (reserved_ + static_cast<std::size_t>(fatCount_) * fatSectors_) * kSector;
        dataStart_ = rootStart_ + rootSectors * kSector;
        // Bounds every later read: the area the boot sector describes must lie inside the image,
        // and data must begin before its end.
        if (static_cast<std::uint64_t>(total) * kSector > image_.size() ||
            dataStart_ >= static_cast<std::uint64_t>(total) * kSector) {
            Note("", "boot sector: " + std::to_string(total) +
                         " sectors, more than the image or its FATs and root leave room for");
            return false;
        }
        // Whole clusters only. In the example 2880 - 33 = 2847 clusters.
        clusters_ = static_cast<std::uint32_t>((total * kSector - dataStart_) / clusterBytes_);
        if (clusters_ > kMaxFat12Clusters) {
            Note("", std::to_string(clusters_) + " clusters: too many for FAT12");
            return false;
        }
        // A FAT12 entry takes 1.5 bytes, so n bytes hold 2n/3 entries, and the first two are
        // reserved. In the example 9 sectors give 3072 entries, which covers 2849.
        if ((static_cast<std::size_t>(fatSectors_) * kSector * 2) / 3 < clusters_ + 2) {
            Note("", "boot sector: the FAT is too small for the volume's clusters");
            return false;
        }
        // These are only notes: the volume can still be read with geometry that is not its
        // format's.
        if (format_ != nullptr) {
            const std::string of = std::string(" (a ") + format_->name + " floppy has ";
            if (total != format_->totalSectors) {
                Note("", "boot sector: " + std::to_string(total) + " sectors" + of +
                             std::to_string(format_->totalSectors) + ")");
            }
            if (media_ != format_->media) {
                Note("", "boot sector: media byte " + std::to_string(media_) + of +
                             std::to_string(format_->media) + ")");
            }
            if (perTrack != format_->sectorsPerTrack || heads != format_->heads) {
                Note("", "boot sector: " + std::to_string(perTrack) + " sectors per track and " +
                             std::to_string(heads) + " heads" + of +
                             std::to_string(format_->sectorsPerTrack) + " and " +
                             std::to_string(format_->heads) + ")");
            }
        }
        return true;
    }

    // Entries are packed in pairs across 3 bytes. Cluster 2 reads the word at byte 3 and keeps its
    // low 12 bits, and cluster 3 reads the word at byte 4 and shifts it right by 4.
    std::uint16_t FatEntry(std::uint32_t cluster) const {
        const std::size_t at = reserved_ * kSector + cluster * 3 / 2;
        const std::uint16_t pair = Word(image_, at);
        return static_cast<std::uint16_t>((cluster & 1) != 0 ? pair >> 4 : pair & 0x0FFF);
    }

    // Each later FAT copy is compared with the first, and all chains are read from the first copy
    // only.
    void ReadFats() {
        const std::size_t size = static_cast<std::size_t>(fatSectors_) * kSector;
        const auto first = image_.begin() + static_cast<std::ptrdiff_t>(reserved_ * kSector);
        for (std::size_t copy = 1; copy < fatCount_; ++copy) {
            const auto other = first + static_cast<std::ptrdiff_t>(copy * size);
            if (!std::equal(first, first + static_cast<std::ptrdiff_t>(size), other)) {
                Note("", "FAT copy " + std::to_string(copy + 1) + " differs from the first");
            }
        }
        // The low byte of entry 0 is where FAT12 repeats the boot sector's media byte.
        if ((FatEntry(0) & 0xFF) != media_) {
            Note("", "FAT: its first entry does not carry the media byte");
        }
        // Indexed by cluster number, so entries 0 and 1 are never used. An empty string means no
        // chain has claimed the cluster yet.
        owner_.assign(clusters_ + 2, std::string());
    }

    // The clusters of a chain from `start`, each claimed for `path`; what is wrong is noted.
    std::vector<std::uint16_t> Chain(std::uint16_t start, const std::string& path) {
        // Stops at the first fault and returns the clusters claimed so far.
        std::vector<std::uint16_t> chain;
        std::uint32_t cluster = start;
        for (;;) {
            if (cluster < 2 || cluster >= clusters_ + 2) {
                Note(path, "its cluster chain leaves the volume (cluster " +
                               std::to_string(cluster) + ")");
                break;
            }
            // A cluster already claimed by this same path means the chain came back on itself. One
            // claimed by another path is a cross-link.
            if (!owner_[cluster].empty()) {
                Note(path, owner_[cluster] == path
                               ? std::string("its cluster chain runs in a loop")
                               : "cross-linked with " + owner_[cluster] + " (cluster " +
                                     std::to_string(cluster) + ")");
                break;
            }
            owner_[cluster] = path;
            chain.push_back(static_cast<std::uint16_t>(cluster));
            const std::uint16_t next = FatEntry(cluster);
            // 0xFF8 through 0xFFF mark the end of a chain.
            if (next >= 0xFF8) {
                break;
            }
            if (next == 0xFF7) {
                Note(path, "its cluster chain runs into a cluster marked bad");
                break;
            }
            if (next == 0) {
                Note(path, "its cluster chain runs into a free cluster");
                break;
            }
            cluster = next;
        }
        return chain;
    }

    // The root is a fixed area of rootEntries_ slots between the FATs and the data, not a cluster
    // chain.
    void ReadRoot() {
        const std::vector<std::uint8_t> root(
            image_.begin() + static_cast<std::ptrdiff_t>(rootStart_),
            image_.begin() + static_cast<std::ptrdiff_t>(rootStart_ + rootEntries_ * kEntrySize));
        ReadFolder(root, "", 0);
    }

    // Reads 32-byte slots until the first slot starting with 0x00, which ends a folder. Slots
    // starting with 0xE5 are deleted entries.
    void ReadFolder(const std::vector<std::uint8_t>& raw, const std::string& folder, int depth) {
        const bool root = folder.empty();
        for (std::size_t at = 0; at + kEntrySize <= raw.size(); at += kEntrySize) {
            const std::uint8_t* entry = raw.data() + at;
            if (entry[0] == 0x00) {
                break;
            }
            if (entry[0] == 0xE5) {
                continue;
            }
            const std::uint8_t attributes = entry[11];
            const std::string where = root ? "root folder" : folder;
            // The long-name mark is read only in the low six attribute bits.
            if ((attributes & 0x3F) == kAttrLongName) {
                Note(folder,
                     "a long-name entry in the " + where + " (a DOS disk holds 8.3 names only)");
                continue;
            }
            if ((attributes & kAttrLabel) != 0) {
                ReadLabel(entry, root, folder);
                continue;
            }
            const bool directory = (attributes & kAttrDirectory) != 0;
            // In a subfolder the first two slots are checked as "." and ".." and are never added
            // as entries.
            if (!root && at < 2 * kEntrySize) {
                CheckDotEntry(entry, at == 0 ? "." : "..", folder);
                continue;
            }
            std::string why;
            const std::string name = ShortName(entry, why);
            if (name.empty()) {
                std::string reason = "an entry of the ";
                reason.append(where).append(" with ").append(why);
                Note(folder, std::move(reason));
                continue;
            }
            DiskFile file;
            file.path = root ? name : std::string(folder).append("\\").append(name);
            file.directory = directory;
            file.size = directory ? 0 : Long(raw, at + 28);
            const std::uint16_t start = Word(raw, at + 26);
            // Find ignores case, so a repeat of a name in another case is caught here as well.
            if (Find(file.path) != nullptr) {
                Note(file.path, "a second entry of this name in the " + where);
                continue;
            }
            // A folder's clusters are joined into one buffer and read as its slots. The folder is
            // added before its contents, which keeps Files() in folder-first order.
            if (directory) {
                std::vector<std::uint8_t> contents;
                if (start == 0) {
                    Note(file.path, "a folder without clusters");
                } else {
                    for (const std::uint16_t cluster : Chain(start, file.path)) {
                        const std::size_t offset = ClusterOffset(cluster);
                        contents.insert(
                            contents.end(), image_.begin() + static_cast<std::ptrdiff_t>(offset),
                            image_.begin() + static_cast<std::ptrdiff_t>(offset + clusterBytes_));
                    }
                }
                const std::string path = file.path;
                Add(std::move(file));
                if (depth >= kMaxDepth) {
                    Note(path, "folders nested too deep");
                } else if (!contents.empty()) {
                    ReadFolder(contents, path, depth + 1);
                }
                continue;
            }
            ReadFile(std::move(file), start);
        }
    }

    // Records the chain even when it is empty, so a zero-length file can still be opened later.
    void ReadFile(DiskFile file, std::uint16_t start) {
        std::vector<std::uint16_t> chain;
        if (start == 0) {
            if (file.size != 0) {
                Note(file.path, std::to_string(file.size) + " bytes but no clusters");
            }
        } else {
            chain = Chain(start, file.path);
            // Rounds up: 1000 bytes in 512-byte clusters need 2.
            const std::uint64_t needed = (file.size + clusterBytes_ - 1) / clusterBytes_;
            if (file.size == 0) {
                Note(file.path, "an empty file that holds clusters");
            } else if (chain.size() != needed) {
                Note(file.path, std::to_string(file.size) + " bytes in a chain of " +
                                    std::to_string(chain.size()) + " clusters (" +
                                    std::to_string(needed) + " needed)");
            }
        }
        chains_[PathKey(file.path)] = std::move(chain);
        Add(std::move(file));
    }

    // The first label in the root becomes the disk's label and is kept even if the checks below
    // find bad characters. Only the first bad character is reported.
    void ReadLabel(const std::uint8_t* entry, bool root, const std::string& folder) {
        if (!root) {
            Note(folder, "a volume label entry outside the root folder");
            return;
        }
        if (HasLabel()) {
            Note("", "a second volume label entry in the root folder");
            return;
        }
        SetLabel(TrimRight(std::string(reinterpret_cast<const char*>(entry), 11)));
        // DOS writes labels from the characters of names, in upper case, and blanks.
        for (int i = 0; i < 11; ++i) {
            const std::uint8_t c = entry[i];
            if (c >= 'a' && c <= 'z') {
                Note("", "the volume label holds lower-case letters");
                return;
            }
            if (c != ' ' && !ShortNameChar(c)) {
                Note("", "the volume label holds a character DOS does not allow");
                return;
            }
        }
    }

    // The expected name is the dots padded with blanks to 11 bytes, so ".." is compared with "..
    // ", and the entry must also carry the folder attribute.
    void CheckDotEntry(const std::uint8_t* entry, const char* dots, const std::string& folder) {
        std::string expected(11, ' ');
        expected.replace(0, std::string_view(dots).size(), dots);
        if (std::string(reinterpret_cast<const char*>(entry), 11) != expected ||
            (entry[11] & kAttrDirectory) == 0) {
            Note(folder, std::string("its \"") + dots + "\" entry is missing");
        }
    }

    // Counts clusters that are neither free nor marked bad and that no chain claimed. This depends
    // on the walk of every folder having filled owner_.
    void CheckLostClusters() {
        std::uint32_t lost = 0;
        for (std::uint32_t cluster = 2; cluster < clusters_ + 2; ++cluster) {
            const std::uint16_t value = FatEntry(cluster);
            if (value != 0 && value != 0xFF7 && owner_[cluster].empty()) {
                ++lost;
            }
        }
        if (lost > 0) {
            Note("", "FAT: " + std::to_string(lost) +
                         (lost == 1 ? " cluster is" : " clusters are") +
                         " in use but belong to no file");
        }
    }

    // The label DOS's DIR shows (the root's entry) and the one in the boot sector agree.
    void CheckBootLabel() {
        // 0x29 at offset 38 marks a boot sector that carries a label at offset 43.
        if (image_[38] != 0x29) {
            return; // an old boot sector without a label field
        }
        const std::string boot =
            TrimRight(std::string(reinterpret_cast<const char*>(image_.data() + 43), 11));
        const std::string root = HasLabel() ? Label() : std::string();
        // "NO NAME" in the boot sector counts as no label.
        const bool bootEmpty = boot.empty() || boot == "NO NAME";
        // Without a root label the boot sector's label must be empty. With one, the two must match
        // exactly.
        if (root.empty() ? !bootEmpty : boot != root) {
            Note("", "the boot sector's label \"" + boot + "\" differs from the root's \"" + root +
                         "\"");
        }
    }

    std::vector<std::uint8_t> image_;
    const FloppyFormat* format_ = nullptr;
    std::size_t reserved_ = 0;
    std::size_t fatCount_ = 0;
    std::size_t rootEntries_ = 0;
    std::size_t fatSectors_ = 0;
    std::uint8_t media_ = 0;
    std::size_t clusterBytes_ = kSector;
    std::size_t rootStart_ = 0;
    std::size_t dataStart_ = 0;
    std::uint32_t clusters_ = 0;
    std::vector<std::string> owner_; // per cluster: the path whose chain holds it
    // Keyed by PathKey, and holds only files, never folders.
    std::unordered_map<std::string, std::vector<std::uint16_t>> chains_;
};

} // namespace

// Matches on exact size only, so an image padded by a single byte matches no format.
const FloppyFormat* FloppyFormatOfSize(std::uint64_t bytes) {
    for (const FloppyFormat& format : kFormats) {
        if (static_cast<std::uint64_t>(format.totalSectors) * kSector == bytes) {
            return &format;
        }
    }
    return nullptr;
}

std::unique_ptr<DiskView> ReadImageDisk(std::vector<std::uint8_t> image) {
    return std::make_unique<ImageDisk>(std::move(image));
}

namespace {

// A view of an image that could not be read at all.
class UnreadableImage : public DiskView {
public:
    // Has no files, and its only note is the reason the image could not be read.
    explicit UnreadableImage(std::string reason) { Note("", std::move(reason)); }
    std::unique_ptr<ByteSource> Open(const DiskFile& /*file*/, std::string& reason) const override {
        reason = "the image cannot be read";
        return nullptr;
    }
};

} // namespace

std::unique_ptr<DiskView> OpenImageDisk(const std::string& path) {
    // The largest floppy and a little: anything larger is no floppy image.
    constexpr std::size_t kLimit = std::size_t{5760} * kSector + 1;
    // The limit is one byte above 5760 sectors, the largest format in the table.
    WholeFile whole = ReadWholeFile(path, kLimit);
    if (whole.error != 0) {
        return std::make_unique<UnreadableImage>("cannot be read: " +
                                                 DescribeDosError(whole.error));
    }
    if (whole.tooLarge) {
        return std::make_unique<UnreadableImage>("larger than any floppy image");
    }
    // Copied into a vector of bytes, which ImageDisk takes over.
    return ReadImageDisk(std::vector<std::uint8_t>(whole.bytes.begin(), whole.bytes.end()));
}

} // namespace qs::verify
