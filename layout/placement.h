// Places disk 1's own files and then the product's files, in order, on as few disks as they
// fit: a file that does not fit in the space left on a disk fills that space as the first
// volume of an archive and continues on the next disk under the same directory and name.
#pragma once

#include "layout/disk_format.h"
#include "layout/plan.h"
#include "util/status.h"

#include <string>

namespace qs::layout {

inline constexpr std::size_t kMostDisks = 99;

// The refusal of a product that needs more than kMostDisks disks of `format`.
[[nodiscard]] Status TooManyDisks(const DiskFormat& format);

// Fills plan.files[].pieces, plan.diskCount and plan.freeBytes. Plain files that must be split
// become uncompressed archives (written into `scratchDir`).
[[nodiscard]] Status PlaceFiles(LayoutPlan& plan, const DiskFormat& format,
                                const std::string& scratchDir);

} // namespace qs::layout
