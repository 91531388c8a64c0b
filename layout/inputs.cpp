/*
 * Checks and reads the layout's input files. WhyNotAFile is the shared test: it stats the path and
 * refuses directories and special files by type, before any open. Only then does it open a regular
 * file, to prove it can be read, returning a reason and a DOS error code. CheckInputFile and
 * LoadScript prefix that reason with the path, and LoadScript then loads the script and reads it
 * as a project. ScriptBaseName validates the --script-name value and upper-cases it.
 */
#include "layout/inputs.h"

#include "platform/file.h"
#include "platform/path.h"
#include "project/script_io.h"
#include "project/script_values.h"
#include "script/container.h"
#include "util/fileio.h"
#include "util/text.h"

namespace qs::layout {

namespace {

// Why `path` cannot be read as a file, or empty when it can.
std::string WhyNotAFile(const std::string& path, int& code) {
    platform::HostFileInfo info;
    const auto seen = platform::HostStat(path.c_str(), info);
    if (!seen.ok()) {
        code = seen.error;
        return DescribeDosError(seen.error);
    }
    // Every refusal by type below reports access denied; a stat failure instead keeps the host's
    // own error.
    code = DosError::kAccessDenied;
    if (info.isDirectory) {
        return "is a directory";
    }
    switch (info.type) {
    case platform::EntryType::kRegular:
        break;
    case platform::EntryType::kFifo:
        return "a FIFO, not a regular file";
    case platform::EntryType::kCharDevice:
    case platform::EntryType::kBlockDevice:
        return "a device, not a regular file";
    case platform::EntryType::kSocket:
        return "a socket, not a regular file";
    // Any other type passes only when the stat marks it regular.
    default:
        if (!info.isRegular) {
            return "not a regular file";
        }
    }
    // Opened only after the type checks, so a FIFO or a device never reaches an open that could
    // block; the handle is closed at once.
    const auto opened = platform::HostOpenRegular(path.c_str());
    if (!opened.ok()) {
        code = opened.error;
        return DescribeDosError(opened.error);
    }
    (void)platform::HostClose(static_cast<int>(opened.value));
    code = 0;
    return {};
}

} // namespace

Status CheckInputFile(const std::string& what, const std::string& path) {
    // An empty path means the input was not given, which is allowed.
    if (path.empty()) {
        return Success();
    }
    int code = 0;
    const std::string why = WhyNotAFile(path, code);
    if (!why.empty()) {
        return FailedWith(code, platform::HostSpelling(path) + ": the " + what + ": " + why);
    }
    return Success();
}

Status LoadScript(const std::string& path, ScriptDocument& document, InstallProject& project,
                  bool& compressed) {
    int code = 0;
    if (const std::string why = WhyNotAFile(path, code); !why.empty()) {
        return FailedWith(code, platform::HostSpelling(path) + ": " + why);
    }
    // Compression is detected before loading and handed back, so the caller can save the script in
    // the same form it was read.
    compressed = IsCompressedScriptFile(path);
    if (const Status loaded = document.Load(path, compressed); !loaded.ok()) {
        return FailedWith(loaded.code, platform::HostSpelling(path) + ": " +
                                           (loaded.reason.empty() ? "cannot be read as a script"
                                                                  : loaded.reason));
    }
    if (!ReadProject(project, document)) {
        return FailedWith(DosError::kGeneralFailure,
                          platform::HostSpelling(path) + ": cannot be read as a script");
    }
    return Success();
}

Status ScriptBaseName(const std::string& given, std::string& base) {
    std::string name = given;
    // A trailing ".inf" in any case is dropped: "setup.INF" becomes "setup". A bare ".inf" has
    // only four characters, so it is kept and then refused for its dot.
    if (name.size() > 4 &&
        EqualsIgnoreCase(std::string_view(name).substr(name.size() - 4), ".INF")) {
        name.resize(name.size() - 4);
    }
    // After the strip, the name must have one to eight characters, no dot, and pass the DOS name
    // test.
    if (name.empty() || name.size() > 8 || name.find('.') != std::string::npos ||
        !script_values::IsDosName(name)) {
        return FailedWith(DosError::kAccessDenied,
                          "--script-name '" + given +
                              "': not a DOS name of one to eight characters (the launcher and "
                              "the script are NAME.EXE and NAME.INF on disk 1)");
    }
    base.clear();
    for (const char c : name) {
        // Only a-z are raised; other characters allowed in a DOS name pass unchanged.
        base += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return Success();
}

} // namespace qs::layout
