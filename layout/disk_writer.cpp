/*
 * Copies a LayoutPlan into one folder per disk under root: disk1, disk2 and so on. WriteDisks
 * makes every disk folder first and then copies the fixed files onto disk 1, skipping any without
 * a host path. It then writes each planned file. A file in one piece is copied whole, from its
 * host file when stored plain or else from its archive. A file in several pieces has its archive
 * split into volumes, one per piece, each placed in that disk's copy of the file's directory. The
 * first failure ends the run and is returned.
 */
#include "layout/disk_writer.h"

#include "archive/arcv_split.h"
#include "layout/host_steps.h"
#include "platform/file.h"
#include "platform/path.h"
#include "util/fileio.h"

namespace qs::layout {

namespace {

Status WriteFile(const PlannedFile& file, const std::string& root) {
    const std::string& dir = file.source.directory;
    if (file.pieces.size() == 1) {
        const std::string folder = platform::JoinPath(DiskFolder(root, file.pieces[0].disk), dir);
        if (Status made = MakeDirectories(folder); !made.ok()) {
            return made;
        }
        const std::string& from =
            file.storage == Storage::Plain ? file.source.hostPath : file.archivePath;
        return CopyFile(from, folder + "/" + file.diskName, false);
    }
    // Both lists follow piece order, so volume i receives piece i's payload and lands on piece i's
    // disk.
    std::vector<std::uint64_t> payloads;
    std::vector<std::string> paths;
    for (const Piece& piece : file.pieces) {
        const std::string folder = platform::JoinPath(DiskFolder(root, piece.disk), dir);
        if (Status made = MakeDirectories(folder); !made.ok()) {
            return made;
        }
        payloads.push_back(piece.payload);
        paths.push_back(folder + "/" + file.diskName);
    }
    if (const Status written = WriteArcvVolumes(file.archivePath.c_str(), payloads, paths);
        !written.ok()) {
        // Keeps the split's error code but names the source file instead of the archive.
        return FailedWith(written.code, file.source.hostPath);
    }
    // Volumes are dated like the file they hold, so the same input gives the same disks.
    for (const std::string& path : paths) {
        (void)platform::HostSetModified(path.c_str(),
                                        static_cast<std::time_t>(file.source.modified));
    }
    return Success();
}

} // namespace

// Indexes count from 0, folders from 1: index 0 gives "root/disk1".
std::string DiskFolder(const std::string& root, std::size_t index) {
    return root + "/disk" + std::to_string(index + 1);
}

Status WriteDisks(const LayoutPlan& plan, const std::string& root) {
    for (std::size_t i = 0; i < plan.diskCount; ++i) {
        if (Status made = MakeDirectories(DiskFolder(root, i)); !made.ok()) {
            return made;
        }
    }
    const std::string disk1 = DiskFolder(root, 0);
    for (const FixedFile& fixed : plan.fixed) {
        if (fixed.hostPath.empty()) {
            continue;
        }
        const std::string folder = platform::JoinPath(disk1, fixed.directory);
        if (Status made = MakeDirectories(folder); !made.ok()) {
            return made;
        }
        if (Status copied = CopyFile(fixed.hostPath, folder + "/" + fixed.name, fixed.executable);
            !copied.ok()) {
            return copied;
        }
    }
    for (const PlannedFile& file : plan.files) {
        if (Status written = WriteFile(file, root); !written.ok()) {
            return written;
        }
    }
    return Success();
}

} // namespace qs::layout
