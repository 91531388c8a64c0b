#include "layout/packing.h"

#include "archive/arcv.h"
#include "archive/arcv_writer.h"
#include "layout/dos_names.h"
#include "platform/file.h"
#include "platform/path.h"
#include "util/fileio.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>

namespace qs::layout {

namespace {

std::string ScratchName(const std::string& scratchDir, std::size_t index, const char* kind) {
    return scratchDir + "/" + std::to_string(index) + kind;
}

// A file on the disks as messages name it: in the host's own spelling.
std::string DiskPath(const std::string& directory, const std::string& name) {
    return platform::HostSpelling(directory.empty() ? name : directory + "/" + name);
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

namespace {

// What packing one file gave: its archive (when one was made) and its size.
struct Packed {
    bool attempted = false;
    bool compressed = false; // the archive holds the codec's stream
    std::uint64_t archived = 0;
    Status status;
};

// Packs the files whose index `work` lists, on `jobs` threads, each taking the next file when it
// is free; every result lands in its own slot, so the order the threads finish in never shows.
void RunPacking(const std::vector<SourceFile>& sources, const std::vector<std::size_t>& work,
                CompressMode mode, const std::vector<bool>& mustWrap, const std::string& scratch,
                std::vector<Packed>& results, const ProgressFn& progress, std::uint64_t stopAt,
                std::uint64_t knownBytes, unsigned jobs) {
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    // The least the files can take on the disks, from what is known so far: a file still to be
    // packed might shrink to nothing.
    std::atomic<std::uint64_t> least{knownBytes};
    std::mutex reporting;
    std::size_t done = 0;
    const auto worker = [&] {
        for (;;) {
            const std::size_t slot = next.fetch_add(1);
            if (slot >= work.size() || stop.load()) {
                return;
            }
            const std::size_t index = work[slot];
            const SourceFile& source = sources[index];
            Packed& result = results[index];
            result.attempted = true;
            const std::string archive = ScratchName(scratch, index, ".arc");
            const bool compress = mode != CompressMode::Never;
            result.status = Pack(source.hostPath, source.name, compress, archive);
            if (result.status.ok()) {
                result.archived = SizeOf(archive);
                result.compressed = compress;
                const bool pays =
                    mode == CompressMode::Always || result.archived * 100 <= source.size * 95;
                if (compress && !pays && mustWrap[index]) {
                    // An archive that must be made but does not shrink is stored.
                    result.status = Pack(source.hostPath, source.name, false, archive);
                    result.archived = SizeOf(archive);
                    result.compressed = false;
                }
                const std::uint64_t now = least.fetch_add(std::min(result.archived, source.size)) +
                                          std::min(result.archived, source.size);
                if (stopAt != 0 && now > stopAt) {
                    stop.store(true); // the disks cannot hold the product: stop packing
                }
            }
            if (!result.status.ok()) {
                stop.store(true);
            }
            const std::lock_guard<std::mutex> lock(reporting);
            ++done;
            if (progress) {
                progress(DiskPath(source.directory, source.name), done, work.size());
            }
        }
    };
    const unsigned threads =
        std::max(1U, std::min<unsigned>(jobs, static_cast<unsigned>(work.size())));
    std::vector<std::thread> pool;
    for (unsigned i = 1; i < threads; ++i) {
        pool.emplace_back(worker);
    }
    worker();
    for (std::thread& thread : pool) {
        thread.join();
    }
}

} // namespace

Status PackFiles(const std::vector<SourceFile>& sources, CompressMode mode,
                 const std::string& scratchDir, std::vector<PlannedFile>& files,
                 const ProgressFn& progress, std::uint64_t stopAt, unsigned jobs) {
    files.clear();
    files.reserve(sources.size());
    if (jobs == 0) {
        jobs = std::max(1U, std::thread::hardware_concurrency());
    }
    // Names each directory of the disks holds -> the file holding it (its path on the disks),
    // so an archive name cannot hide another file.
    std::map<std::string, std::map<std::string, std::string>> taken;
    for (const SourceFile& source : sources) {
        taken[source.directory][source.name] = DiskPath(source.directory, source.name);
    }
    // Which files get an archive made: every one whose archive name no product file holds
    // (two files wanting the same archive name are both packed; the first in order keeps it).
    std::vector<bool> mustWrap(sources.size(), false);
    std::vector<std::size_t> work;
    std::uint64_t unpackedBytes = 0; // of the files kept plain without trying
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const SourceFile& source = sources[i];
        mustWrap[i] = IsArcvFile(source.hostPath);
        const std::string archiveName = ArchiveNameFor(source.name);
        const auto& names = taken[source.directory];
        const auto holder = names.find(archiveName);
        const bool nameFree = holder == names.end() || archiveName == source.name;
        if (!nameFree && (mode == CompressMode::Always || mustWrap[i])) {
            return FailedWith(DosError::kFileExists,
                              source.hostPath + ": its archive name " + archiveName +
                                  " is taken by " + holder->second +
                                  (mustWrap[i] ? " (an ARCV file always goes into an archive of "
                                                 "its own)"
                                               : ""));
        }
        if (nameFree && (mode != CompressMode::Never || mustWrap[i])) {
            work.push_back(i);
        } else {
            unpackedBytes += source.size;
        }
    }
    std::vector<Packed> results(sources.size());
    RunPacking(sources, work, mode, mustWrap, scratchDir, results, progress, stopAt, unpackedBytes,
               jobs);
    for (const Packed& result : results) {
        if (result.attempted && !result.status.ok()) {
            return result.status;
        }
    }

    // The decisions, in the files' order, exactly as one thread would make them.
    std::uint64_t packedBytes = 0;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const SourceFile& source = sources[i];
        const Packed& result = results[i];
        PlannedFile file;
        file.source = source;
        file.diskName = source.name;
        file.storedBytes = source.size;
        if (result.attempted) {
            const std::string archive = ScratchName(scratchDir, i, ".arc");
            const std::string archiveName = ArchiveNameFor(source.name);
            auto& names = taken[source.directory];
            const auto holder = names.find(archiveName);
            const bool nameFree = holder == names.end() || archiveName == source.name;
            const bool pays =
                mode == CompressMode::Always || result.archived * 100 <= source.size * 95;
            if (!nameFree && mustWrap[i]) {
                return FailedWith(DosError::kFileExists,
                                  source.hostPath + ": its archive name " + archiveName +
                                      " is taken by " + holder->second +
                                      " (an ARCV file always goes into an archive of its own)");
            }
            if (nameFree && (pays || mustWrap[i])) {
                file.storage = result.compressed && pays ? Storage::Compressed : Storage::Stored;
                file.diskName = archiveName;
                file.archivePath = archive;
                file.storedBytes = result.archived;
                names[archiveName] = "the archive of " + DiskPath(source.directory, source.name);
            } else {
                (void)FileDelete(archive.c_str());
            }
        } else if (std::find(work.begin(), work.end(), i) != work.end()) {
            // Never packed: the disks ran out.
            return FailedWith(DosError::kDiskFull, kTooManyDisksReason);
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
