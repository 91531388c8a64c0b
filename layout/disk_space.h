// What is left on one FAT disk as files are placed on it: whole clusters per file, the fixed
// root directory's entries, and the clusters a subdirectory's own entries take as it grows.
#pragma once

#include "layout/disk_format.h"

#include <cstdint>
#include <map>
#include <string>

namespace qs::layout {

class DiskSpace {
public:
    explicit DiskSpace(const DiskFormat& format);

    // Largest file (in bytes) that still fits in `directory` ("" the root, "a/b" below it),
    // counting the directories that would have to be made or grown for it; 0 when none does.
    [[nodiscard]] std::uint64_t FreeFor(const std::string& directory) const;
    [[nodiscard]] bool Fits(const std::string& directory, std::uint64_t size) const {
        return FreeFor(directory) >= size && (size > 0 || EntryFits(directory));
    }
    // Records a file; the caller checked Fits first.
    void Add(const std::string& directory, std::uint64_t size);
    // Data bytes not taken by files or directories.
    [[nodiscard]] std::uint64_t FreeBytes() const;

private:
    // Entries in each directory ("" the root; a subdirectory counts "." and "..").
    std::map<std::string, std::uint32_t> entries_;
    DiskFormat format_;
    std::uint64_t usedClusters_ = 0;

    [[nodiscard]] bool EntryFits(const std::string& directory) const;
    // Clusters that adding one entry to `directory` (making it and its parents as needed)
    // costs, or nothing when the root directory is full.
    [[nodiscard]] bool DirectoryCost(const std::string& directory, std::uint64_t& clusters) const;
    [[nodiscard]] std::uint64_t ClustersFor(std::uint32_t entryCount) const;
};

} // namespace qs::layout
