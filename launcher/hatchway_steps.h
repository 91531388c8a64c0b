// The steps of hatchway, the installer launcher on the first distribution disk: unpack the
// installer (INSTALL.BIN) and the 3-D controls library (ORV3D.BIN) found beside the launcher
// into a private temporary directory, run the installer with the script named like the
// launcher, and remove what was unpacked.
#pragma once

#include "platform/command_line.h"
#include "platform/message_box.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qs::hatchway {

inline constexpr const char* kCaption = "Tarnwell";
inline constexpr const char* kInstallerArchive = "INSTALL.BIN";
inline constexpr const char* kLibraryArchive = "ORV3D.BIN";
inline constexpr const char* kLibraryName = "ORV3D.DLL";
inline constexpr const char* kInstallerPrefix = "INS";

// Exit codes: 0 after the installer ran and ended with 0 (or was left running on a quit
// request); the installer's own exit code when it ended with another; 1 after an error message
// (also when the installer could not be started), and after a quit request that arrived while
// unpacking (everything unpacked is removed first).
inline constexpr int kExitError = 1;

// Where the launcher's messages go: caption, text and icon (platform::ShowMessage in the
// program; tests collect them).
using MessageSink =
    std::function<void(std::string_view caption, std::string_view text, platform::MessageIcon)>;

// `path` with its file-name part (after the last '/') replaced by `name`.
std::string ReplaceFileName(const std::string& path, const std::string& name);

// The script beside the launcher: everything from the first dot of the file name replaced by
// ".INF", or ".INF" appended when the name has no dot.
std::string ScriptPathFor(const std::string& ownPath);

// The installer's arguments: its path, "/I:" joined to the script path as one argument, then
// the launcher's own arguments unchanged.
std::vector<std::string> InstallerArguments(const std::string& installerPath,
                                            const std::string& scriptPath,
                                            const std::vector<std::string>& launcherArguments);

// The installer's command line in both forms. The arguments are InstallerArguments. The line
// is the installer's path, " /I:", the script path, one space and `launcherTail` (the
// launcher's own command line after its name, exactly as it was received), all as they are:
// a host that starts one line finds the program as its start service always did, from the
// first blank-separated words that name a file.
platform::CommandLine InstallerCommand(const std::string& installerPath,
                                       const std::string& scriptPath,
                                       const std::vector<std::string>& launcherArguments,
                                       const std::string& launcherTail);

// The path the user started the launcher by, so that a launcher reached through a symbolic
// link finds INSTALL.BIN and its script beside the link, on the disk it was started from:
// argv[0] made absolute without resolving links, or, for a bare name, the first executable of
// that name in `pathVariable` (PATH). `fallback` (the host's record of the program file) when
// neither gives one.
std::string StartedFromPath(const char* argv0, const std::string& pathVariable,
                            const std::string& fallback);

// Where private temporary directories go: $TMPDIR when it names an absolute path, else /tmp.
std::string TemporaryBase();

// Every step from start-up to clean-up; messages go to `show`. Returns
// the exit code. The private folder is removed with everything in it once the installer has
// ended or could not start, and when a quit request arrives before it was started. The
// launcher's arguments come one by one and as the raw tail of its command line
// (platform::OwnCommandTail); the host starts the installer with the form it hands on.
int RunLauncher(const std::string& ownPath, const std::vector<std::string>& launcherArguments,
                const std::string& launcherTail, const MessageSink& show);

} // namespace qs::hatchway
