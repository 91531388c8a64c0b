// A reader of FAT12 floppy images of the standard formats, written for checking them: it reads
// the boot sector, both FATs, the root folder and every subfolder, and says what is wrong with
// the structure (a geometry that is not its format's, FAT copies that differ, cluster chains
// that leave the volume, cross, loop or disagree with a file's size, long-name entries, a
// volume label that differs between the boot sector and the root).
#pragma once

#include "verify/disk_view.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qs::verify {

struct FloppyFormat {
    const char* name; // "1.44M"
    std::uint32_t totalSectors;
    std::uint8_t media;
    std::uint16_t sectorsPerTrack;
    std::uint16_t heads;
};

// The format whose size is `bytes`, or null.
const FloppyFormat* FloppyFormatOfSize(std::uint64_t bytes);

// The image at `path`, read whole; its structural problems are the view's notes, and its
// files are what could be read of it.
std::unique_ptr<DiskView> OpenImageDisk(const std::string& path);

// The same for image bytes held in memory.
std::unique_ptr<DiskView> ReadImageDisk(std::vector<std::uint8_t> image);

} // namespace qs::verify
