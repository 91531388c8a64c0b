// Lays a product's files out over distribution disks: disk 1 gets the launcher, the script and
// the installer's archives, then every file of the product follows in the order of the script's
// components, compressed where that pays, split into archive volumes where a disk is full. The
// script's disks, directories and files are then rebuilt by scanning the new disks, so every
// setting of an existing entry is kept.
//
// Nothing is left half-written: the disks are built in a private folder inside OUTPUT and moved
// into place only when complete.
#pragma once

#include "layout/disk_format.h"
#include "layout/packing.h"
#include "layout/plan.h"
#include "util/status.h"

#include <string>

namespace qs::layout {

struct LayoutOptions {
    DiskFormat format; // usually ParseDiskSize("1.44M")
    CompressMode compress = CompressMode::Auto;
    std::string launcher;             // copied to disk 1 as the script's name (+ .EXE)
    std::string installer;            // packed as INSTALL.BIN
    std::string look;                 // packed as ORV3D.BIN
    std::string scriptName = "SETUP"; // the launcher's and the script's name on disk 1
    std::string labelPrefix = "DISK";
    bool images = false; // also diskN.img, FAT12 floppy images
    bool dryRun = false; // plan only; nothing is written
    bool rename = false; // make 8.3 names instead of refusing long ones
    bool force = false;  // write into an OUTPUT that is not empty
};

struct LayoutReport {
    LayoutPlan plan;
    std::uint64_t bytesBefore = 0; // the product's files
    std::uint64_t bytesAfter = 0;  // as stored on the disks
    std::uint64_t scriptBytes = 0; // the compressed script on disk 1
};

// Lays out `source` into `output` (disk1, disk2, ...) for the script at `scriptPath`, which is
// updated in its own form unless the options say dry run.
[[nodiscard]] Status RunLayout(const std::string& scriptPath, const std::string& source,
                               const std::string& output, const LayoutOptions& options,
                               LayoutReport& report, const ProgressFn& progress);

} // namespace qs::layout
