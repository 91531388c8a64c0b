#include "layout/packing.h"

#include "archive/arcv_writer.h"
#include "layout/dos_names.h"
#include "layout/source_tree.h"
#include "util/fileio.h"

#include <map>
#include <set>

namespace qs::layout {

namespace {

std::string ScratchName(const std::string& scratchDir, std::size_t index, const char* kind) {
    return scratchDir + "/" + std::to_string(index) + kind;
}

Status Pack(const std::string& input, const std::string& storedName, bool compress,
            const std::string& archivePath) {
    ArcvWriteOptions options;
    options.compress = compress;
    options.storedName = storedName;
    const ArcvWriteResult result = WriteArcv(input, archivePath, options);
    if (result.code != 0) {
        return FailedWith(result.code, input + ": " + result.message);
    }
    return Success();
}

std::uint64_t SizeOf(const std::string& path) {
    return FileSize(path.c_str());
}

} // namespace

Status PackFiles(const std::vector<SourceFile>& sources, CompressMode mode,
                 const std::string& scratchDir, std::vector<PlannedFile>& files,
                 const ProgressFn& progress) {
    files.clear();
    files.reserve(sources.size());
    // Names each directory of the disks holds, so an archive name cannot hide another file.
    std::map<std::string, std::set<std::string>> taken;
    for (const SourceFile& source : sources) {
        taken[source.directory].insert(source.name);
    }
    for (const SourceFile& source : sources) {
        PlannedFile file;
        file.source = source;
        file.diskName = source.name;
        file.storedBytes = source.size;
        const std::string archiveName = ArchiveNameFor(source.name);
        const bool nameFree = taken[source.directory].count(archiveName) == 0;
        if (mode != CompressMode::Never && nameFree) {
            if (progress) {
                progress(source.directory.empty() ? source.name
                                                  : source.directory + "/" + source.name);
            }
            const std::string archive = ScratchName(scratchDir, files.size(), ".arc");
            if (Status packed = Pack(source.hostPath, source.name, true, archive); !packed.ok()) {
                return packed;
            }
            const std::uint64_t archived = SizeOf(archive);
            // Auto keeps the archive only when it saves at least 5%.
            if (mode == CompressMode::Always || archived * 100 <= source.size * 95) {
                file.storage = Storage::Compressed;
                file.diskName = archiveName;
                file.archivePath = archive;
                file.storedBytes = archived;
                taken[source.directory].insert(archiveName);
            } else {
                (void)FileDelete(archive.c_str());
            }
        } else if (mode == CompressMode::Always) {
            return FailedWith(DosError::kFileExists,
                              source.hostPath + ": its archive name " + archiveName +
                                  " is taken by another file of the same directory");
        }
        files.push_back(std::move(file));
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
