// Floppy images of laid-out disks, made with mtools so the file system is one every DOS and
// mtools itself reads.
#pragma once

#include "layout/disk_format.h"
#include "util/status.h"

#include <string>

namespace qs::layout {

// Formats `image` as a FAT12 floppy of `format` (which must be a floppy format) with `label` as
// its volume label, and copies everything below `folder` onto it with 8.3 names only.
[[nodiscard]] Status MakeFloppyImage(const std::string& folder, const std::string& image,
                                     const DiskFormat& format, const std::string& label);

} // namespace qs::layout
