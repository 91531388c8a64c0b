// quill verify: the release check of a finished disk set against its script.
#include "platform/path.h"
#include "platform/terminal.h"
#include "tools/commands.h"
#include "tools/report.h"
#include "verify/verify.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace quill {

namespace {

// Command name used in this file's failure lines.
constexpr const char* kName = "verify";

// Takes std::size_t so disk, file and problem counts from containers need no cast: Count(1,
// "file", "files") gives "1 file".
std::string Count(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

enum class Opt { Images, WithImages, ScriptName, Count };

// Images and WithImages are plain switches, while ScriptName takes a NAME value.
constexpr auto kOptions = Options<Opt>({
    {Opt::Images,
     {"images", 0, nullptr,
      "each DISK is a FAT12 floppy image (360K to 2.88M), whose structure and volume label "
      "are checked too"}},
    {Opt::WithImages,
     {"with-images", 0, nullptr,
      "each DISK is a folder with its FAT12 image DISK.img beside it, which must hold "
      "exactly the folder's files and be a sound volume labelled as DISKS says"}},
    {Opt::ScriptName,
     {"script-name", 0, "NAME",
      "the launcher and script on disk 1 are NAME.EXE and NAME.INF "
      "(INSTALL)"}},
});

int RunVerify(const Call<Opt>& call) {
    qs::VerifyRequest request;
    request.scriptPath = call.Operand(0);
    // Operand 0 is the script, and every later operand is a disk folder in disk order, so the
    // first folder given is disk 1.
    request.disks.assign(call.Operands().begin() + 1, call.Operands().end());
    request.images = call.Has(Opt::Images);
    request.withImages = call.Has(Opt::WithImages);
    // The two image modes exclude each other, and this is checked before any disk is read.
    if (request.images && request.withImages) {
        return WrongCall(call.Spec(), "--images and --with-images exclude each other");
    }
    if (call.Has(Opt::ScriptName)) {
        request.launcherName = call.Value(Opt::ScriptName);
        // The name must be non-empty and free of '.', '/', '\\' and ':'. "SETUP" passes, while
        // "SETUP.EXE" or "a/b" is refused with the usage status.
        if (request.launcherName.empty() ||
            request.launcherName.find_first_of("./\\:") != std::string::npos) {
            return WrongCall(call.Spec(), "--script-name needs a name without extension or path, "
                                          "not '" +
                                              request.launcherName + "'");
        }
    }

    qs::VerifyProgress progress;
    // Off a terminal the progress callback stays unset, so piped runs get no per-file lines on
    // standard error.
    if (qs::platform::StandardErrorIsTerminal()) {
        // Each progress line reads DISK:PATH, escaped through Printable so a stored name cannot
        // break the line.
        progress = [](std::size_t disk, std::string_view path) {
            std::fprintf(stderr, "%s\n",
                         Printable(std::to_string(disk) + ":" + std::string(path)).c_str());
        };
    }
    const qs::VerifyReport report = qs::VerifyDiskSet(request, progress);
    // Problem lines go to standard output and the closing failure line to standard error, so the
    // list can be captured apart from the verdict.
    for (const qs::VerifyProblem& problem : report.problems) {
        PrintLine(qs::DescribeVerifyProblem(problem));
    }
    const std::string checked = Count(request.disks.size(), "disk", "disks") + ", " +
                                Count(report.filesChecked, "file", "files") + " checked";
    // A failing report ends with a line such as "2 disks, 40 files checked; 3 problems found" and
    // kExitFailed.
    if (!report.ok()) {
        return Fail(kName, request.scriptPath,
                    checked + "; " + Count(report.problems.size(), "problem", "problems") +
                        " found");
    }
    // The script path is spelt as the host writes paths, the same spelling Fail gives paths in
    // failure lines.
    PrintLine(qs::platform::HostSpelling(request.scriptPath) + ": " + checked +
              "; no problems found");
    return kExitOk;
}

} // namespace

// The operand bounds 2 and 255 take SCRIPT plus the DISK folders, so at least one disk must be
// given.
constinit const CommandSpec kVerifyCommand = MakeCommand<Opt, RunVerify>(
    "verify", nullptr, "SCRIPT DISK...", 2, 255,
    "Checks a finished disk set against SCRIPT, reading the disks alone: every file FILES\n"
    "lists lies on its disk and in its directory with its size; every archive reads whole,\n"
    "through its volumes on the next disks, with the right checksum and unpacked size; the\n"
    "disks, labels and directories are those the script names; disk 1 holds the launcher,\n"
    "its script (the same as SCRIPT) and, when present, whole INSTALL.BIN and ORV3D.BIN\n"
    "archives, the background bitmap and the custom DLL; and no disk holds a file the\n"
    "script does not account for. Each DISK is a folder, in disk order. Prints one line per\n"
    "problem, DISK:PATH: reason, DISK counting from 1 (problems of the script itself name\n"
    "SCRIPT alone), and exits with status 1 when it found any. On a terminal a progress\n"
    "line names each file.",
    kOptions);

} // namespace quill
