// Floppy images of laid-out disks, made with mtools so the file system is one every DOS and
// mtools itself reads.
#pragma once

#include "layout/disk_format.h"
#include "util/status.h"

#include <cstdint>
#include <string>

namespace qs::layout {

// Formats `image` as a FAT12 floppy of `format` (which must be a floppy format) with `label` as
// its volume label (in the boot sector and the root alike), and copies everything below
// `folder` onto it with 8.3 names only and the files' own times. The image is the same bytes
// for the same folder: its serial number is `serial` and whatever mtools would date by the
// clock is dated `stamp` (seconds since the epoch).
[[nodiscard]] Status MakeFloppyImage(const std::string& folder, const std::string& image,
                                     const DiskFormat& format, const std::string& label,
                                     std::int64_t stamp, std::uint32_t serial);

// The programs images are made with, for the check before a layout starts.
inline constexpr const char* kImageTools[] = {"mformat", "mcopy"};

} // namespace qs::layout
