#include "layout/packing.h"

#include "archive/arcv.h"
#include "archive/arcv_writer.h"
#include "layout/dos_names.h"
#include "platform/file.h"
#include "util/fileio.h"

#include <map>

namespace qs::layout {

namespace {

std::string ScratchName(const std::string& scratchDir, std::size_t index, const char* kind) {
    return scratchDir + "/" + std::to_string(index) + kind;
}

std::string DiskPath(const std::string& directory, const std::string& name) {
    return directory.empty() ? name : directory + "/" + name;
}

// Packs `input` into `archivePath`; the archive file takes the input's modification time, so
// that the disks (and their images) are the same for the same input.
Status Pack(const std::string& input, const std::string& storedName, bool compress,
            const std::string& archivePath) {
    ArcvWriteOptions options;
    options.compress = compress;
    options.storedName = storedName;
    const ArcvWriteResult result = WriteArcv(input, archivePath, options);
    if (result.code != 0) {
        return FailedWith(result.code, input + ": " + result.message);
    }
    platform::HostFileInfo facts;
    if (platform::HostStat(input.c_str(), facts).ok()) {
        (void)platform::HostSetModified(archivePath.c_str(), facts.modified);
    }
    return Success();
}

std::uint64_t SizeOf(const std::string& path) {
    return FileSize(path.c_str());
}

} // namespace

bool IsArcvFile(const std::string& path) {
    ArcvHeader header;
    return ReadArcvHeader(path.c_str(), header) == 0 || IsArcvContinuation(path.c_str());
}

Status PackFiles(const std::vector<SourceFile>& sources, CompressMode mode,
                 const std::string& scratchDir, std::vector<PlannedFile>& files,
                 const ProgressFn& progress, std::uint64_t stopAt) {
    files.clear();
    files.reserve(sources.size());
    // Names each directory of the disks holds -> the file holding it (its path on the disks),
    // so an archive name cannot hide another file.
    std::map<std::string, std::map<std::string, std::string>> taken;
    for (const SourceFile& source : sources) {
        taken[source.directory][source.name] = DiskPath(source.directory, source.name);
    }
    std::uint64_t packedBytes = 0;
    for (const SourceFile& source : sources) {
        PlannedFile file;
        file.source = source;
        file.diskName = source.name;
        file.storedBytes = source.size;
        const bool mustWrap = IsArcvFile(source.hostPath);
        const std::string archiveName = ArchiveNameFor(source.name);
        auto& names = taken[source.directory];
        const auto holder = names.find(archiveName);
        const bool nameFree = holder == names.end() || archiveName == source.name;
        if (!nameFree && (mode == CompressMode::Always || mustWrap)) {
            return FailedWith(DosError::kFileExists,
                              source.hostPath + ": its archive name " + archiveName +
                                  " is taken by " + holder->second +
                                  (mustWrap ? " (an ARCV file always goes into an archive of "
                                              "its own)"
                                            : ""));
        }
        if (nameFree && (mode != CompressMode::Never || mustWrap)) {
            if (progress) {
                progress(DiskPath(source.directory, source.name));
            }
            const std::string archive = ScratchName(scratchDir, files.size(), ".arc");
            const bool compress = mode != CompressMode::Never;
            if (Status packed = Pack(source.hostPath, source.name, compress, archive);
                !packed.ok()) {
                return packed;
            }
            std::uint64_t archived = SizeOf(archive);
            // Auto keeps a compressed archive only when it saves at least 5%.
            const bool pays = mode == CompressMode::Always || archived * 100 <= source.size * 95;
            if (compress && !pays && mustWrap) {
                if (Status packed = Pack(source.hostPath, source.name, false, archive);
                    !packed.ok()) {
                    return packed;
                }
                archived = SizeOf(archive);
            }
            if (pays || mustWrap) {
                file.storage = compress && pays ? Storage::Compressed : Storage::Stored;
                file.diskName = archiveName;
                file.archivePath = archive;
                file.storedBytes = archived;
                names[archiveName] = "the archive of " + DiskPath(source.directory, source.name);
            } else {
                (void)FileDelete(archive.c_str());
            }
        }
        packedBytes += file.storedBytes;
        files.push_back(std::move(file));
        if (stopAt != 0 && packedBytes > stopAt) {
            return FailedWith(DosError::kDiskFull, kTooManyDisksReason);
        }
    }
    return Success();
}

Status MakeStoredArchive(PlannedFile& file, const std::string& scratchDir, std::size_t index) {
    const std::string archive = ScratchName(scratchDir, index, ".stored");
    if (Status packed = Pack(file.source.hostPath, file.source.name, false, archive);
        !packed.ok()) {
        return packed;
    }
    file.storage = Storage::Stored;
    file.diskName = ArchiveNameFor(file.source.name);
    file.archivePath = archive;
    file.storedBytes = SizeOf(archive);
    return Success();
}

Status PackFixedArchive(const std::string& input, const std::string& storedName,
                        const std::string& archivePath) {
    return Pack(input, storedName, true, archivePath);
}

} // namespace qs::layout
