#include "launcher/hatchway_steps.h"

#include "archive/arcv.h"
#include "platform/directory.h"
#include "platform/file.h"
#include "platform/folder_lock.h"
#include "platform/path.h"
#include "platform/pause.h"
#include "platform/process.h"
#include "platform/quit_signals.h"
#include "platform/remove_tree.h"
#include "script/lzhuf.h"
#include "util/fileio.h"
#include "util/host_status.h"
#include "util/runwait.h"
#include "util/search.h"
#include "util/winver.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace qs::hatchway {
namespace {

constexpr const char* kFolderPrefix = "tarnwell-";

// Answers "go on" to every block and every volume change, and never changes the path: a split
// INSTALL.BIN is looked for again under the same name at once. A quit request stops it.
int GoOnUnlessQuit(char*, std::uint32_t, const ArcvHeader&, std::uint32_t, std::uintptr_t) {
    return platform::CaughtQuitSignal() == 0 ? 1 : 0;
}

void ShowError(const MessageSink& show, const std::string& text) {
    show(kCaption, text, platform::MessageIcon::kStop);
}

std::string StartFailureText(int code) {
    return "Unable to start installer.  DOS error #" +
           std::to_string(static_cast<std::int16_t>(code)) + ".";
}

// The files this run unpacks, all inside one private directory (mode 0700) so that nobody else
// can plant or redirect the installer or the library between unpacking and starting.
class Workspace {
public:
    // Fails with the DOS code of the failed create.
    Status Create() {
        RemoveAbandoned();
        std::string directory;
        const std::string base = TemporaryBase();
        if (const auto made = platform::HostMakePrivateDirectory(base, kFolderPrefix, directory);
            !made.ok()) {
            return StatusOf(made, base);
        }
        directory_ = directory;
        // Failing to claim the folder only means that a later run cannot tell it is abandoned.
        static_cast<void>(lock_.Hold(directory_));
        std::string file;
        if (const auto made = platform::HostMakeUniqueFile(directory_, kInstallerPrefix, file);
            !made.ok()) {
            return StatusOf(made, directory_);
        }
        installer_ = file;
        return Success();
    }

    const std::string& installer() const { return installer_; }
    std::string library() const { return ReplaceFileName(installer_, kLibraryName); }

    // The directory with everything in it: the installer, the library (which may have been
    // unpacked read-only) and whatever the installer wrote beside itself. It is private to
    // this run, so nothing in it belongs to anyone else.
    void RemoveAll() {
        if (!directory_.empty()) {
            lock_.Release();
            // A program that has just ended may hold its files a moment longer on some hosts
            // (the console host of a console installer started from a GUI launcher).
            for (int attempt = 0; platform::RemoveTree(directory_) != 0 && attempt < 40;
                 ++attempt) {
                platform::PauseFor(50);
            }
        }
    }

private:
    // The folders of earlier runs that nobody holds any more: the run was killed, or its
    // installer, left running after a quit request, has ended since.
    static void RemoveAbandoned() {
        const std::string base = TemporaryBase();
        std::vector<platform::DirectoryEntry> entries;
        if (!platform::ListDirectory(base.c_str(), entries).ok()) {
            return;
        }
        for (const platform::DirectoryEntry& entry : entries) {
            if (!entry.name.starts_with(kFolderPrefix)) {
                continue;
            }
            const std::string folder = platform::HostFullPath(base + "/" + entry.name);
            if (platform::FolderIsAbandoned(folder)) {
                static_cast<void>(platform::RemoveTree(folder));
            }
        }
    }

    std::string directory_;
    std::string installer_;
    platform::FolderLock lock_;
};

// Success for an archive the launcher may read: a regular file, or nothing there (which the
// extraction reports). Anything else (a FIFO, a device) is refused with 5 before it is opened,
// since reading it could block the launcher or feed it without end.
Status CheckArchiveKind(const std::string& path) {
    platform::HostFileInfo info;
    if (platform::HostStat(path.c_str(), info).ok() && !info.isRegular && !info.isDirectory) {
        return FailedWith(DosError::kAccessDenied, path);
    }
    return Success();
}

// The extracted installer must be executable by its owner, whatever attributes it carried.
void MakeExecutable(const std::string& path) {
    platform::HostFileInfo info;
    if (platform::HostStat(path.c_str(), info).ok()) {
        (void)platform::HostChmod(path.c_str(), (info.permissions & 0700U) | 0500U);
    }
}

} // namespace

std::string ReplaceFileName(const std::string& path, const std::string& name) {
    const std::size_t slash = platform::LastPathSeparator(path);
    return slash == std::string::npos ? name : path.substr(0, slash + 1) + name;
}

std::string ScriptPathFor(const std::string& ownPath) {
    const std::size_t slash = platform::LastPathSeparator(ownPath);
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = ownPath.find('.', nameStart);
    return (dot == std::string::npos ? ownPath : ownPath.substr(0, dot)) + ".INF";
}

std::vector<std::string> InstallerArguments(const std::string& installerPath,
                                            const std::string& scriptPath,
                                            const std::vector<std::string>& launcherArguments) {
    std::vector<std::string> arguments{installerPath, "/I:" + scriptPath};
    arguments.insert(arguments.end(), launcherArguments.begin(), launcherArguments.end());
    return arguments;
}

platform::CommandLine InstallerCommand(const std::string& installerPath,
                                       const std::string& scriptPath,
                                       const std::vector<std::string>& launcherArguments,
                                       const std::string& launcherTail) {
    return platform::CommandLine{InstallerArguments(installerPath, scriptPath, launcherArguments),
                                 installerPath + " /I:" + scriptPath + " " + launcherTail};
}

std::string StartedFromPath(const char* argv0, const std::string& pathVariable,
                            const std::string& fallback) {
    const std::string name = argv0 != nullptr ? argv0 : "";
    if (name.empty()) {
        return fallback;
    }
    if (platform::LastPathSeparator(name) != std::string::npos) {
        return platform::HostFullPath(name); // lexically: a link stays the link the user named
    }
    // Found through PATH, the way the shell found it: the first directory holding an
    // executable file of that name.
    std::size_t start = 0;
    while (start <= pathVariable.size()) {
        const std::size_t colon = pathVariable.find(platform::PathListSeparator(), start);
        const std::size_t end = colon == std::string::npos ? pathVariable.size() : colon;
        std::string directory = pathVariable.substr(start, end - start);
        if (directory.empty()) {
            directory = "."; // an empty entry is the current directory
        }
        const std::string candidate = platform::JoinPath(directory, name);
        platform::HostFileInfo info;
        if (platform::HostStat(candidate.c_str(), info).ok() && info.isRegular &&
            (info.permissions & 0111U) != 0) {
            return platform::HostFullPath(candidate);
        }
        if (colon == std::string::npos) {
            break;
        }
        start = colon + 1;
    }
    return fallback;
}

std::string TemporaryBase() {
    return platform::HostFullPath(platform::HostTemporaryDirectory());
}

int RunLauncher(const std::string& ownPath, const std::vector<std::string>& launcherArguments,
                const std::string& launcherTail, const MessageSink& show) {
    // A quit request while unpacking ends the run after its clean-up, not in the middle.
    platform::CatchQuitSignals();
    RecordWindowsVersion();
    ClearErrorTexts();
    ProgramCodec().ResetCodec();
    RegisterArcvErrorTexts();

    Workspace workspace;
    const std::string archivePath = ReplaceFileName(ownPath, kInstallerArchive);
    Status unpacked = workspace.Create();
    if (unpacked.ok()) {
        unpacked = CheckArchiveKind(archivePath);
    }
    if (unpacked.ok()) {
        unpacked =
            ExtractArcv(archivePath.c_str(), workspace.installer().c_str(), GoOnUnlessQuit, 0);
    }
    if (platform::CaughtQuitSignal() != 0) {
        workspace.RemoveAll();
        return kExitError;
    }

    if (!unpacked.ok()) {
        workspace.RemoveAll();
        if (PathKind(archivePath.c_str()) != 0) {
            ShowError(show, "Unable to access file \"" + archivePath + "\".");
        } else {
            ShowError(show, StartFailureText(unpacked.code));
        }
        return kExitError;
    }

    // A missing or damaged library does not stop the installation.
    const std::string libraryArchive = ReplaceFileName(ownPath, kLibraryArchive);
    // A library that did not extract whole is not left for the installer to load.
    if (CheckArchiveKind(libraryArchive).ok()) {
        (void)ExtractArcv(libraryArchive.c_str(), workspace.library().c_str(), GoOnUnlessQuit, 0,
                          ArcvFailedOutput::kRestore);
    }
    if (platform::CaughtQuitSignal() != 0) {
        workspace.RemoveAll();
        return kExitError;
    }

    MakeExecutable(workspace.installer());
    int installerStatus = 0;
    const int run = RunAndWait(InstallerCommand(workspace.installer(), ScriptPathFor(ownPath),
                                                launcherArguments, launcherTail),
                               &installerStatus);
    if (run == -1) {
        // A quit request: the installer may still be running from these files.
        return 0;
    }
    // The installer ended (also when it ended with the quit request), or could not start at
    // all (a start code below 32): either way its folder goes.
    workspace.RemoveAll();
    if (run != 0) {
        ShowError(show, StartFailureText(run));
        return kExitError;
    }
    // An unattended installation run by a script or a pipeline must see a failed install.
    const int code = platform::ExitCodeOf(installerStatus);
    return code == 0 ? 0 : (code > 0 ? code : kExitError);
}

} // namespace qs::hatchway
