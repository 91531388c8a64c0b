/*
 * Tracks the space left on one FAT disk as files are added. usedClusters_ counts the clusters
 * taken by file data and by subdirectory entry tables, and entries_ counts the entries of each
 * directory made so far. DirectoryCost climbs from a directory toward the root. Each level that is
 * still missing costs a fresh table of three entries. The climb stops at the first directory that
 * exists, which is charged for its growth, or at the root, which is only checked against its fixed
 * entry limit. FreeFor, EntryFits and Add all price an entry this way, and Add then records the
 * same chain in entries_.
 */
#include "layout/disk_space.h"

namespace qs::layout {

namespace {

constexpr std::uint32_t kDirEntryBytes = 32;

std::string ParentOf(const std::string& directory) {
    const auto slash = directory.rfind('/');
    return slash == std::string::npos ? std::string{} : directory.substr(0, slash);
}

} // namespace

DiskSpace::DiskSpace(const DiskFormat& format) : format_(format) {
    // The volume label takes one root entry.
    entries_[""] = format_.rootEntries > 0 ? 1U : 0U;
}

// With 512-byte clusters, 16 entries fill one cluster, so the 17th entry costs a second cluster
// and the 16th costs none.
std::uint64_t DiskSpace::ClustersFor(std::uint32_t entryCount) const {
    const std::uint64_t bytes = std::uint64_t{entryCount} * kDirEntryBytes;
    return (bytes + format_.clusterBytes - 1) / format_.clusterBytes;
}

bool DiskSpace::DirectoryCost(const std::string& directory, std::uint64_t& clusters) const {
    clusters = 0;
    std::string dir = directory;
    // One more entry in `dir`; when `dir` does not exist yet, it is made (its "." and ".."
    // plus the new entry) and needs an entry in its parent, and so on up to the root.
    for (;;) {
        const auto found = entries_.find(dir);
        // The root lies outside the data area, so it costs no clusters. It only fails when a limit
        // is set and already reached.
        if (dir.empty()) {
            const std::uint32_t now = found == entries_.end() ? 0 : found->second;
            return format_.rootEntries == 0 || now + 1 <= format_.rootEntries;
        }
        if (found != entries_.end()) {
            clusters += ClustersFor(found->second + 1) - ClustersFor(found->second);
            return true;
        }
        clusters += ClustersFor(3);
        dir = ParentOf(dir);
    }
}

bool DiskSpace::EntryFits(const std::string& directory) const {
    std::uint64_t clusters = 0;
    return DirectoryCost(directory, clusters) &&
           usedClusters_ + clusters <= format_.dataBytes / format_.clusterBytes;
}

std::uint64_t DiskSpace::FreeFor(const std::string& directory) const {
    std::uint64_t cost = 0;
    if (!DirectoryCost(directory, cost)) {
        return 0;
    }
    const std::uint64_t total = format_.dataBytes / format_.clusterBytes;
    // Using >= makes a disk with no cluster left over report 0, not a zero-byte gap.
    if (usedClusters_ + cost >= total) {
        return 0;
    }
    return (total - usedClusters_ - cost) * format_.clusterBytes;
}

void DiskSpace::Add(const std::string& directory, std::uint64_t size) {
    std::uint64_t cost = 0;
    (void)DirectoryCost(directory, cost);
    // The cost is priced before entries_ changes, so it matches what FreeFor and Fits reported.
    usedClusters_ += cost + ClusterRound(size, format_.clusterBytes) / format_.clusterBytes;
    std::string dir = directory;
    for (;;) {
        auto found = entries_.find(dir);
        if (found != entries_.end() || dir.empty()) {
            ++entries_[dir];
            break;
        }
        entries_[dir] = 3; // ".", ".." and the entry being added
        dir = ParentOf(dir);
    }
}

std::uint64_t DiskSpace::FreeBytes() const {
    // Subdirectory tables are in usedClusters_, so they are subtracted here too.
    return format_.dataBytes - usedClusters_ * format_.clusterBytes;
}

} // namespace qs::layout
