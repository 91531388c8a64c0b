// Reads an ARCV archive through to its end across the disks of a set: the header, every chunk
// in order, each next volume under the same name on the next disk, the checksum over the
// payloads and the size of what the payloads decode to. Nothing is written anywhere.
#pragma once

#include "archive/arcv.h"
#include "verify/disk_view.h"
#include "verify/verify.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qs::verify {

struct ArchiveVolume {
    std::size_t disk = 0; // index into the disks, from 0
    const DiskFile* file = nullptr;
};

struct ArchiveWalk {
    bool headerRead = false; // the header parsed; `header` holds it
    ArcvHeader header;
    std::vector<ArchiveVolume> volumes; // the volumes read, the first included
    std::uint64_t unpacked = 0;         // bytes the payloads gave
    std::uint64_t bytesRead = 0;        // bytes read from the volumes
    std::vector<VerifyProblem> problems;
};

// Walks the archive whose first volume is `first` on disk `disk` (from 0). With
// `followVolumes` false a chunk that continues in a next volume is a problem of its own (the
// launcher reopens the same file for it). The unpacked size is compared with the header's;
// the caller compares it with what the script says.
ArchiveWalk WalkArchive(const std::vector<const DiskView*>& disks, std::size_t disk,
                        const DiskFile& first, bool followVolumes);

} // namespace qs::verify
