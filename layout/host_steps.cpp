/*
 * Wraps the host platform calls the layout needs beyond plain file I/O: making a staging directory
 * and nested directories, renaming, copying a file with its time, stamping folder times, finding a
 * program on PATH and running it. Each failing step becomes a Status that carries the host error
 * and the path it concerns. RunTool waits for the child and maps a failed start, an abnormal stop
 * and a nonzero exit to separate messages.
 */
#include "layout/host_steps.h"

#include "platform/directory.h"
#include "platform/file.h"
#include "platform/path.h"
#include "platform/process.h"
#include "util/fileio.h"
#include "util/host_status.h"
#include "util/scoped_file.h"

#include <cstdlib>

namespace qs::layout {

Status MakeStagingDirectory(const std::string& parent, std::string& made) {
    // An empty parent means the host's temporary directory; the new directory's name starts with
    // ".quill-layout-" and is returned in `made`.
    const std::string base = parent.empty() ? platform::HostTemporaryDirectory() : parent;
    return StatusOf(platform::HostMakePrivateDirectory(base, ".quill-layout-", made), base);
}

Status MakeDirectories(const std::string& path) {
    // Visits every prefix that ends before a '/' or at the end of the path: "a/b/c" tries "a",
    // "a/b", then "a/b/c". Starting at 1 skips the empty prefix of an absolute path.
    for (std::size_t at = 1; at <= path.size(); ++at) {
        if (at != path.size() && path[at] != '/') {
            continue;
        }
        const std::string part = path.substr(0, at);
        platform::HostFileInfo info;
        // A prefix that is already a directory is skipped; anything else, including an existing
        // file, goes to HostMakeDirectory, and its failure is returned.
        if (platform::HostStat(part.c_str(), info).ok() && info.isDirectory) {
            continue;
        }
        if (Status made = StatusOf(platform::HostMakeDirectory(part.c_str()), part); !made.ok()) {
            return made;
        }
    }
    return Success();
}

Status MoveInto(const std::string& from, const std::string& to) {
    return StatusOf(platform::HostRename(from.c_str(), to.c_str()), to);
}

Status CopyFile(const std::string& from, const std::string& to, bool executable) {
    const platform::HostResult in = platform::HostOpen(from.c_str(), kOpenRead);
    if (!in.ok()) {
        return StatusOf(in, from);
    }
    const ScopedFile inFile(static_cast<FileHandle>(in.value));
    const platform::HostResult out = platform::HostCreate(to.c_str(), false);
    if (!out.ok()) {
        return StatusOf(out, to);
    }
    ScopedFile outFile(static_cast<FileHandle>(out.value));
    // Copied to its end, whatever size the directory entry claimed.
    std::vector<std::uint8_t> block(0x10000);
    // Reads until a read returns zero bytes, writing exactly as many bytes as each read gave.
    for (;;) {
        const platform::HostResult got =
            platform::HostRead(inFile.get(), block.data(), block.size());
        if (!got.ok()) {
            return StatusOf(got, from);
        }
        if (got.value == 0) {
            break;
        }
        const platform::HostResult put =
            platform::HostWrite(outFile.get(), block.data(), static_cast<std::size_t>(got.value));
        if (!put.ok()) {
            return StatusOf(put, to);
        }
    }
    // A failing close fails the copy before any time or mode is set.
    if (const std::uint16_t closed = outFile.Close(); closed != 0) {
        return FailedWith(closed, to);
    }
    platform::HostFileInfo facts;
    // The time is copied only when the source can be stat'ed, and a failure to set it is ignored.
    if (platform::HostStat(from.c_str(), facts).ok()) {
        (void)platform::HostSetModified(to.c_str(), facts.modified);
    }
    if (executable) {
        // 0755 gives read and execute to everyone and write only to the owner.
        return StatusOf(platform::HostChmod(to.c_str(), 0755), to);
    }
    return Success();
}

// Recurses into subfolders before setting the folder's own time; a listing failure skips the
// recursion, but the folder's own time is still set.
void SetFolderTimes(const std::string& folder, std::int64_t when) {
    std::vector<platform::DirectoryEntry> entries;
    if (platform::ListDirectory(folder.c_str(), entries).ok()) {
        for (const platform::DirectoryEntry& entry : entries) {
            if (entry.type == platform::EntryType::kDirectory) {
                SetFolderTimes(folder + "/" + entry.name, when);
            }
        }
    }
    (void)platform::HostSetModified(folder.c_str(), static_cast<std::time_t>(when));
}

bool ProgramOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) {
        return false;
    }
    const std::string list = path;
    std::size_t start = 0;
    // `<=` also visits an empty last element: "a:" yields "a" and then ".", since an empty element
    // stands for the current folder.
    while (start <= list.size()) {
        auto end = list.find(platform::PathListSeparator(), start);
        if (end == std::string::npos) {
            end = list.size();
        }
        const std::string folder = end > start ? list.substr(start, end - start) : ".";
        // The ".exe" spelling is tried as well, and only a regular file counts as found.
        for (const char* suffix : {"", ".exe"}) {
            platform::HostFileInfo info;
            std::string candidate = folder + "/";
            candidate += name;
            candidate += suffix;
            if (platform::HostStat(candidate.c_str(), info).ok() && info.isRegular) {
                return true;
            }
        }
        start = end + 1;
    }
    return false;
}

Status RunTool(const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment) {
    const platform::QuitSignalGuard guard;
    const platform::StartResult started = platform::StartProgram(arguments, environment);
    if (!started.ok()) {
        return FailedWith(started.error, arguments.front() + ": cannot be started (" +
                                             DescribeDosError(started.error) + ")");
    }
    int status = 0;
    // Any wait outcome other than kEnded is reported as stopped, with code -1.
    if (platform::WaitForProgram(started.pid, &status) != platform::WaitOutcome::kEnded) {
        return FailedWith(-1, arguments.front() + ": stopped");
    }
    const int code = platform::ExitCodeOf(status);
    // A nonzero exit becomes kGeneralFailure carrying the exit code; the tool's own messages have
    // already gone to our output.
    if (code != 0) {
        return FailedWith(DosError::kGeneralFailure,
                          arguments.front() + " ended with status " + std::to_string(code));
    }
    return Success();
}

} // namespace qs::layout
