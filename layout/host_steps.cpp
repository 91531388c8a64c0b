// TEMPORARY: to move onto the platform layer.
#include "layout/host_steps.h"

#include "platform/errno_map.h"
#include "platform/file_posix.h"
#include "platform/process_posix.h"
#include "util/fileio.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace qs::layout {

namespace {
Status FromErrno(const std::string& path) {
    return FailedWith(platform::DosErrorFromErrno(errno, path.c_str()), path);
}
} // namespace

Status MakeStagingDirectory(const std::string& parent, std::string& made) {
    std::string base = parent;
    if (base.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        base = (tmp != nullptr && tmp[0] == '/') ? tmp : "/tmp";
    }
    std::string pattern = base + "/.quill-layout-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        return FromErrno(base);
    }
    made = pattern;
    return Success();
}

Status MakeDirectories(const std::string& path) {
    for (std::size_t at = 1; at <= path.size(); ++at) {
        if (at == path.size() || path[at] == '/') {
            const std::string part = path.substr(0, at);
            if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) {
                return FromErrno(part);
            }
        }
    }
    return Success();
}

Status RemoveTree(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return errno == ENOENT ? Success() : FromErrno(path);
    }
    if (S_ISDIR(info.st_mode)) {
        std::vector<std::string> names;
        (void)ListDirectory(path, names);
        for (const std::string& name : names) {
            if (Status removed = RemoveTree(path + "/" + name); !removed.ok()) {
                return removed;
            }
        }
        if (::rmdir(path.c_str()) != 0) {
            return FromErrno(path);
        }
        return Success();
    }
    if (::unlink(path.c_str()) != 0) {
        return FromErrno(path);
    }
    return Success();
}

Status MoveInto(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        return FromErrno(to);
    }
    return Success();
}

Status CopyFile(const std::string& from, const std::string& to, bool executable) {
    const FileHandle in = FileOpen(from.c_str(), kOpenRead);
    if (in == kInvalidHandle) {
        return FailedWith(LastFileError, from);
    }
    const FileHandle out = FileCreate(to.c_str(), 0);
    if (out == kInvalidHandle) {
        (void)FileClose(in);
        return FailedWith(LastFileError, to);
    }
    // Copied to the end, whatever size the directory entry claimed.
    int copied = 0;
    std::vector<std::uint8_t> block(0x10000);
    for (;;) {
        const std::int32_t got =
            FileRead(in, block.data(), static_cast<std::uint32_t>(block.size()));
        if (got < 0) {
            copied = LastFileError;
            break;
        }
        if (got == 0) {
            break;
        }
        if (FileWrite(out, block.data(), static_cast<std::uint32_t>(got)) != got) {
            copied = LastFileError != 0 ? LastFileError : DosError::kDiskFull;
            break;
        }
    }
    (void)FileClose(in);
    const int closed = FileClose(out);
    if (copied != 0 || closed != 0) {
        return FailedWith(copied != 0 ? copied : LastFileError, to);
    }
    if (executable && ::chmod(to.c_str(), 0755) != 0) {
        return FromErrno(to);
    }
    return Success();
}

bool IsExecutable(const std::string& path) {
    return ::access(path.c_str(), X_OK) == 0;
}

bool ListDirectory(const std::string& path, std::vector<std::string>& names) {
    return platform::HostListDirectory(path.c_str(), names).ok();
}

Status RunTool(const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        env.emplace_back(*e);
    }
    env.insert(env.end(), environment.begin(), environment.end());
    std::vector<char*> argv;
    for (const auto& a : arguments) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) {
        return FailedWith(DosError::kFileNotFound, arguments[0] + ": cannot be started");
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return FailedWith(DosError::kGeneralFailure, arguments[0] + " failed");
    }
    return Success();
}

bool ErrorsGoToTerminal() {
    return ::isatty(2) != 0;
}

} // namespace qs::layout
