#include "layout/host_steps.h"

#include "platform/directory.h"
#include "platform/file.h"
#include "platform/path.h"
#include "platform/process.h"
#include "util/fileio.h"
#include "util/scoped_file.h"

#include <cstdlib>

namespace qs::layout {

namespace {

Status FromHost(const platform::HostResult& result, const std::string& path) {
    return result.ok() ? Success() : FailedWith(result.error, path);
}

} // namespace

Status MakeStagingDirectory(const std::string& parent, std::string& made) {
    const std::string base = parent.empty() ? platform::HostTemporaryDirectory() : parent;
    return FromHost(platform::HostMakePrivateDirectory(base, ".quill-layout-", made), base);
}

Status MakeDirectories(const std::string& path) {
    for (std::size_t at = 1; at <= path.size(); ++at) {
        if (at != path.size() && path[at] != '/') {
            continue;
        }
        const std::string part = path.substr(0, at);
        platform::HostFileInfo info;
        if (platform::HostStat(part.c_str(), info).ok() && info.isDirectory) {
            continue;
        }
        if (Status made = FromHost(platform::HostMakeDirectory(part.c_str()), part); !made.ok()) {
            return made;
        }
    }
    return Success();
}

Status RemoveTree(const std::string& path) {
    platform::HostFileInfo info;
    if (!platform::HostStat(path.c_str(), info, false).ok()) {
        return Success(); // nothing there
    }
    if (!info.isDirectory) {
        return FromHost(platform::HostUnlink(path.c_str()), path);
    }
    std::vector<std::string> names;
    if (!ListDirectory(path, names)) {
        return FailedWith(DosError::kAccessDenied, path);
    }
    for (const std::string& name : names) {
        std::string entry = path + '/';
        entry += name;
        if (Status removed = RemoveTree(entry); !removed.ok()) {
            return removed;
        }
    }
    return FromHost(platform::HostRemoveDirectory(path.c_str()), path);
}

Status MoveInto(const std::string& from, const std::string& to) {
    return FromHost(platform::HostRename(from.c_str(), to.c_str()), to);
}

Status CopyFile(const std::string& from, const std::string& to, bool executable) {
    const ScopedFile in(FileOpen(from.c_str(), kOpenRead));
    if (!in.valid()) {
        return FailedWith(LastFileError, from);
    }
    ScopedFile out(FileCreate(to.c_str(), 0));
    if (!out.valid()) {
        return FailedWith(LastFileError, to);
    }
    // Copied to its end, whatever size the directory entry claimed.
    int failed = 0;
    std::vector<std::uint8_t> block(0x10000);
    for (;;) {
        const std::int32_t got =
            FileRead(in.get(), block.data(), static_cast<std::uint32_t>(block.size()));
        if (got <= 0) {
            failed = got < 0 ? LastFileError : 0;
            break;
        }
        if (FileWrite(out.get(), block.data(), static_cast<std::uint32_t>(got)) != got) {
            failed = LastFileError != 0 ? LastFileError : DosError::kDiskFull;
            break;
        }
    }
    const int closed = out.Close();
    if (failed != 0 || closed != 0) {
        return FailedWith(failed != 0 ? failed : LastFileError, to);
    }
    platform::HostFileInfo facts;
    if (platform::HostStat(from.c_str(), facts).ok()) {
        (void)platform::HostSetModified(to.c_str(), facts.modified);
    }
    if (executable) {
        return FromHost(platform::HostChmod(to.c_str(), 0755), to);
    }
    return Success();
}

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
    while (start <= list.size()) {
        auto end = list.find(platform::PathListSeparator(), start);
        if (end == std::string::npos) {
            end = list.size();
        }
        const std::string folder = end > start ? list.substr(start, end - start) : ".";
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

bool ListDirectory(const std::string& path, std::vector<std::string>& names) {
    std::vector<platform::DirectoryEntry> entries;
    if (!platform::ListDirectory(path.c_str(), entries).ok()) {
        return false;
    }
    names.clear();
    for (const platform::DirectoryEntry& entry : entries) {
        names.push_back(entry.name);
    }
    return true;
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
    if (platform::WaitForProgram(started.pid, &status) != platform::WaitOutcome::kEnded) {
        return FailedWith(-1, arguments.front() + ": stopped");
    }
    const int code = platform::ExitCodeOf(status);
    if (code != 0) {
        return FailedWith(DosError::kGeneralFailure,
                          arguments.front() + " ended with status " + std::to_string(code));
    }
    return Success();
}

} // namespace qs::layout
