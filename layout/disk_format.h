// The formatted disks a product can be laid out on, and the space a file takes on one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qs::layout {

// The smallest disk a byte count may give: one sector.
inline constexpr std::uint32_t kMinimumDiskBytes = 512;

struct DiskFormat {
    std::string name;            // "1.44M", or the byte count given ("1000-byte")
    std::uint64_t dataBytes = 0; // the data area of a freshly formatted disk
    std::uint32_t clusterBytes = 0;
    std::uint32_t rootEntries = 0; // fixed root directory size; 0 when unlimited
    std::uint32_t floppyKb = 0;    // mformat's -f value; 0 when no image can be made
};

// "360K", "720K", "1.2M", "1.44M", "2.88M" (any case, also with a trailing B, or in kilobytes as
// "1440K") or a byte count ("1000000"). A byte count is taken as usable space in 512-byte
// clusters without a root directory limit. Nothing for anything else or a count below 512.
std::optional<DiskFormat> ParseDiskSize(std::string_view text);

// Bytes a file of `size` bytes takes: whole clusters.
std::uint64_t ClusterRound(std::uint64_t size, std::uint32_t clusterBytes);

} // namespace qs::layout
