#include "launcher/hatchway_steps.h"

#include "archive/arcv.h"
#include "platform/file.h"
#include "script/lzhuf.h"
#include "util/fileio.h"
#include "util/runwait.h"
#include "util/search.h"
#include "util/winver.h"

#include <cstdint>
#include <cstdlib>

namespace qs::hatchway {
namespace {

// Answers "go on" to every block and every volume change, and never changes the path: a split
// INSTALL.BIN is looked for again under the same name at once.
int AlwaysGoOn(char*, std::uint32_t, const ArcvHeader&, std::uint32_t, std::uintptr_t) {
    return 1;
}

void ShowError(std::ostream& errors, const std::string& text) {
    errors << kCaption << ": " << text << '\n';
    errors.flush();
}

// The files this run unpacks, all inside one private directory (mode 0700) so that nobody else
// can plant or redirect the installer or the library between unpacking and starting.
class Workspace {
public:
    // 0, or the DOS code of the failed create.
    int Create() {
        std::string directory;
        if (const auto made =
                platform::HostMakePrivateDirectory(TemporaryBase(), "tarnwell-", directory);
            !made.ok()) {
            return made.error;
        }
        directory_ = directory;
        std::string file;
        if (const auto made = platform::HostMakeUniqueFile(directory_, kInstallerPrefix, file);
            !made.ok()) {
            return made.error;
        }
        installer_ = file;
        return 0;
    }

    const std::string& installer() const { return installer_; }
    std::string library() const { return ReplaceFileName(installer_, kLibraryName); }

    void DeleteInstaller() const {
        if (!installer_.empty()) {
            FileDelete(installer_.c_str());
        }
    }
    void DeleteLibrary() const {
        if (!installer_.empty()) {
            FileDelete(library().c_str());
        }
    }
    void RemoveDirectory() const {
        if (!directory_.empty()) {
            (void)platform::HostRemoveDirectory(directory_.c_str());
        }
    }

private:
    std::string directory_;
    std::string installer_;
};

// The extracted installer must be executable by its owner, whatever attributes it carried.
void MakeExecutable(const std::string& path) {
    platform::HostFileInfo info;
    if (platform::HostStat(path.c_str(), info).ok()) {
        (void)platform::HostChmod(path.c_str(), (info.permissions & 0700U) | 0500U);
    }
}

} // namespace

std::string ReplaceFileName(const std::string& path, const std::string& name) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? name : path.substr(0, slash + 1) + name;
}

std::string ScriptPathFor(const std::string& ownPath) {
    const std::size_t slash = ownPath.rfind('/');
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

std::string TemporaryBase() {
    const char* tmp = std::getenv("TMPDIR");
    if (tmp != nullptr && tmp[0] == '/') {
        return ExpandFullPath(tmp);
    }
    return "/tmp";
}

int RunLauncher(const std::string& ownPath, const std::vector<std::string>& launcherArguments,
                std::ostream& errors) {
    RecordWindowsVersion();
    ClearErrorTexts();
    ProgramCodec().ResetCodec();
    RegisterArcvErrorTexts();

    Workspace workspace;
    const std::string archivePath = ReplaceFileName(ownPath, kInstallerArchive);
    int result = workspace.Create();
    if (result == 0) {
        result = ExtractArcv(archivePath.c_str(), workspace.installer().c_str(), AlwaysGoOn, 0);
    }

    if (result != 0) {
        workspace.DeleteInstaller();
        workspace.RemoveDirectory();
        if (PathKind(archivePath.c_str()) != 0) {
            ShowError(errors, "Unable to access file \"" + archivePath + "\".");
        } else {
            ShowError(errors, "Unable to start installer.  DOS error #" +
                                  std::to_string(static_cast<std::int16_t>(result)) + ".");
        }
        return kExitError;
    }

    // A missing or damaged library does not stop the installation.
    const std::string libraryArchive = ReplaceFileName(ownPath, kLibraryArchive);
    ExtractArcv(libraryArchive.c_str(), workspace.library().c_str(), AlwaysGoOn, 0);

    MakeExecutable(workspace.installer());
    const int run = RunAndWaitArgv(
        InstallerArguments(workspace.installer(), ScriptPathFor(ownPath), launcherArguments));
    if (run == -1) {
        // A quit request: the installer may still be running from these files.
        return 0;
    }
    // The installer ended, or could not start at all (a start code below 32): either way its
    // files go. No message is shown for a start failure, so the launcher ends with 0.
    workspace.DeleteLibrary();
    workspace.DeleteInstaller();
    workspace.RemoveDirectory();
    return 0;
}

} // namespace qs::hatchway
