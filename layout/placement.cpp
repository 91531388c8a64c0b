/*
 * Places disk 1's fixed files and then each product file, in plan order, on a growing list of
 * disks in which only the last disk is ever added to. A file that fits on the current disk takes
 * one piece there. Otherwise a plain file is first turned into a stored archive, and PlaceSplit
 * cuts that archive into volumes, each filling what is left of a disk, until the whole payload is
 * placed. The results go into each file's pieces and into the plan's disk count and free bytes.
 */
#include "layout/placement.h"

#include "archive/arcv_split.h"
#include "layout/disk_space.h"
#include "layout/dos_names.h"
#include "layout/packing.h"
#include "platform/path.h"
#include "util/fileio.h"

#include <algorithm>
#include <map>
#include <vector>

namespace qs::layout {

namespace {

// Disks of one format, in order. Earlier disks take nothing more once the next one is started.
class Disks {
public:
    // Starts with disk 1 already open, so Current() always has a disk to return.
    explicit Disks(const DiskFormat& format) : format_(format) { disks_.emplace_back(format_); }

    // The current disk's index, counting from 0. PlaceFiles adds 1 to get the disk count.
    std::size_t current() const { return disks_.size() - 1; }
    DiskSpace& Current() { return disks_.back(); }
    // Starts the next disk; false when that would be one too many.
    bool Next() {
        // With kMostDisks at 99, asking for a 100th disk fails.
        if (disks_.size() == kMostDisks) {
            return false;
        }
        disks_.emplace_back(format_);
        return true;
    }
    const DiskFormat& format() const { return format_; }
    std::vector<std::uint64_t> FreeBytes() const {
        std::vector<std::uint64_t> free;
        for (const DiskSpace& disk : disks_) {
            free.push_back(disk.FreeBytes());
        }
        return free;
    }

private:
    DiskFormat format_;
    std::vector<DiskSpace> disks_;
};

// Splits the archive of `file` from the current disk on: each volume fills what is left of its
// disk, the last takes the rest.
Status PlaceSplit(PlannedFile& file, Disks& disks) {
    ArcvLayout layout;
    if (const Status read = ReadArcvLayout(file.archivePath.c_str(), layout); !read.ok()) {
        return FailedWith(read.code, file.archivePath);
    }
    // The payload still to place. Each volume also carries overhead that ArcvVolumeBytes gives for
    // its volume index.
    std::uint64_t left = layout.payloadBytes;
    const std::string& dir = file.source.directory;
    while (left > 0) {
        const std::size_t index = file.pieces.size();
        const std::uint64_t overhead = ArcvVolumeBytes(layout, index, 0);
        const std::uint64_t free = disks.Current().FreeFor(dir);
        // When the current disk cannot take even one payload byte, the code moves to a fresh disk
        // and tries again.
        if (free <= overhead) {
            // Not even one payload byte fits here.
            if (index > 0 && disks.Current().FreeBytes() == 0) {
                return FailedWith(DosError::kDiskFull,
                                  file.source.hostPath + ": a disk cannot hold one volume");
            }
            if (!disks.Next()) {
                return TooManyDisks(disks.format());
            }
            // Even an empty disk has no room for one byte beyond the overhead, so no disk ever
            // will. Failing here stops the loop from asking for disks forever.
            if (disks.Current().FreeFor(dir) <= overhead) {
                return FailedWith(DosError::kDiskFull,
                                  file.source.hostPath + ": a disk cannot hold one volume");
            }
            continue;
        }
        const std::uint64_t payload =
            std::min<std::uint64_t>({left, free - overhead, 0xFFFF0000ULL});
        Piece piece;
        piece.disk = disks.current();
        piece.payload = payload;
        piece.bytes = overhead + payload;
        disks.Current().Add(dir, piece.bytes);
        file.pieces.push_back(piece);
        left -= payload;
        // A new disk is started only while payload remains, so the last volume's disk stays
        // current for the next file.
        if (left > 0 && !disks.Next()) {
            return TooManyDisks(disks.format());
        }
    }
    return Success();
}

} // namespace

Status TooManyDisks(const DiskFormat& format) {
    return FailedWith(DosError::kDiskFull, "the product needs more than " +
                                               std::to_string(kMostDisks) + " disks of " +
                                               format.name + "; use a larger --disk-size");
}

namespace {

// A file on the disks as messages name it: in the host's own spelling.
std::string DiskPath(const std::string& directory, const std::string& name) {
    return platform::HostSpelling(directory.empty() ? name : directory + "/" + name);
}

} // namespace

Status PlaceFiles(LayoutPlan& plan, const DiskFormat& format, const std::string& scratchDir) {
    Disks disks(format);
    for (const FixedFile& fixed : plan.fixed) {
        // Every fixed file goes on disk 1. If one does not fit, the layout fails, since no other
        // disk may take it.
        if (!disks.Current().Fits(fixed.directory, fixed.bytes)) {
            return FailedWith(DosError::kDiskFull, "a " + format.name +
                                                       " disk cannot hold disk 1's own files (" +
                                                       DiskPath(fixed.directory, fixed.name) + ")");
        }
        disks.Current().Add(fixed.directory, fixed.bytes);
    }
    // The names on the disks, for a plain file that has to become an archive to be split.
    std::map<std::pair<std::string, std::string>, std::string> names;
    for (const PlannedFile& file : plan.files) {
        names[{file.source.directory, file.diskName}] =
            DiskPath(file.source.directory, file.diskName);
    }
    for (std::size_t i = 0; i < plan.files.size(); ++i) {
        PlannedFile& file = plan.files[i];
        file.pieces.clear();
        if (disks.Current().Fits(file.source.directory, file.storedBytes)) {
            Piece piece;
            piece.disk = disks.current();
            piece.bytes = file.storedBytes;
            disks.Current().Add(file.source.directory, piece.bytes);
            file.pieces.push_back(piece);
            continue;
        }
        // Compressed and stored files already have an archive. A plain file gets a stored one,
        // written under scratch index i.
        if (file.storage == Storage::Plain) {
            const auto other =
                names.find({file.source.directory, ArchiveNameFor(file.source.name)});
            if (other != names.end()) {
                return FailedWith(DosError::kFileExists, file.source.hostPath +
                                                             ": must be split into archive volumes "
                                                             "over disks, but its archive name is "
                                                             "taken by " +
                                                             other->second);
            }
            if (Status made = MakeStoredArchive(file, scratchDir, i); !made.ok()) {
                return made;
            }
        }
        if (Status placed = PlaceSplit(file, disks); !placed.ok()) {
            return placed;
        }
    }
    // The disk count is the index of the last disk plus one.
    plan.diskCount = disks.current() + 1;
    plan.freeBytes = disks.FreeBytes();
    return Success();
}

} // namespace qs::layout
