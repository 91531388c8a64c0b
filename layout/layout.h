// Lays a product's files out over distribution disks: disk 1 gets the installer's own files (the
// launcher INSTALL.EXE, the script INSTALL.INF, INSTALL.BIN, ORV3D.BIN, and the script's BITMAP
// FILE and INSTALL DLL from the source tree), then every file of the product follows in the
// order of the script's components, compressed where that pays, split into archive volumes
// where a disk is full. The script's disks, directories and files are then rebuilt by scanning
// the new disks as Scan Disks does, so every setting of an existing entry is kept.
//
// One release at a time, whole or not at all: the new disks are built beside OUTPUT and put in
// its place in one step once complete (see release_folder.h); SCRIPT is saved after that.
#pragma once

#include "layout/disk_format.h"
#include "layout/packing.h"
#include "layout/plan.h"
#include "util/status.h"

#include <string>
#include <vector>

namespace qs::layout {

struct LayoutOptions {
    DiskFormat format; // usually ParseDiskSize("1.44M")
    CompressMode compress = CompressMode::Auto;
    std::string launcher;               // copied to disk 1 as NAME.EXE
    std::string installer;              // packed as INSTALL.BIN
    std::string look;                   // packed as ORV3D.BIN
    std::string scriptName = "INSTALL"; // NAME of the launcher and the script on disk 1
    std::string labelPrefix = "DISK";
    bool images = false;    // also diskN.img, FAT12 floppy images
    bool dryRun = false;    // plan only; nothing is written
    bool rename = false;    // make 8.3 names instead of refusing long ones
    bool force = false;     // replace an OUTPUT that holds an earlier release
    bool skipLinks = false; // pass over links in the source that are not followed
    unsigned jobs = 0;      // threads that pack files; 0 one per processor
};

struct LayoutReport {
    LayoutPlan plan;
    std::uint64_t bytesBefore = 0; // the product's files
    std::uint64_t bytesAfter = 0;  // as stored on the disks
    std::uint64_t scriptBytes = 0; // the compressed script on disk 1
    // Links met in the source and what was done with them, and warnings: one line each.
    std::vector<std::string> notes;
};

// Lays out `source` into `output` (disk1, disk2, ...) for the script at `scriptPath`, which is
// updated in its own form unless the options say dry run.
[[nodiscard]] Status RunLayout(const std::string& scriptPath, const std::string& source,
                               const std::string& output, const LayoutOptions& options,
                               LayoutReport& report, const ProgressFn& progress);

// The lines of OUTPUT/RENAMED.TXT: for each file --rename gave a short name, its path in the
// source, its name on the disks, its disk (from 1) and its directory there.
std::vector<std::string> RenamedLines(const LayoutPlan& plan);

} // namespace qs::layout
