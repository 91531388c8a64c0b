// quill scan: the Scan Disks engine without a window, for build pipelines.
#include "archive/arcv.h"
#include "platform/terminal.h"
#include "project/script_io.h"
#include "scan/scan.h"
#include "script/container.h"
#include "tools/commands.h"
#include "tools/input.h"
#include "tools/report.h"
#include "util/drives.h"
#include "util/fileio.h"

#include <cstdio>
#include <string>
#include <vector>

namespace quill {

namespace {

constexpr const char* kName = "scan";

class ProblemList : public qs::LoadDiagnostics {
public:
    void Report(const qs::LoadProblem& problem) override { problems.push_back(problem); }
    std::vector<qs::LoadProblem> problems;
};

struct Disk {
    std::string label;
    std::string path;
};

// Why the disk at `path` did not scan completely, from the walk's result.
std::string DiskReason(const std::string& path, int code) {
    switch (code) {
    case -1:
        return "stopped";
    case qs::DosError::kFileNotFound:
        return "no files found";
    case qs::kScanNamesRefused:
        return "files were left out (each is named above)";
    case qs::DosError::kPathNotFound:
        return PathReason(path, code); // a file given as the disk: "not a directory"
    default:
        return DosReason(code);
    }
}

// The script named by --from, in whichever form it is stored (told from its first bytes).
bool LoadFrom(const std::string& from, qs::InstallProject& project) {
    qs::Expected<qs::ByteBlock> input = ReadInput(from);
    if (!input.ok()) {
        Fail(kName, from, input.status().Message());
        return false;
    }
    qs::ScriptDocument document;
    const bool compressed = qs::LooksCompressedScript(input->view());
    if (!LoadScriptBytes(kName, from, std::move(input).value(), compressed, {}, document)) {
        return false;
    }
    FailureMessages messages(kName, from);
    qs::ProjectIoHooks hooks;
    hooks.messages = &messages;
    if (!qs::ReadProject(project, document, hooks)) {
        if (!messages.shown) {
            Fail(kName, from, "cannot be loaded");
        }
        return false;
    }
    return true;
}

enum class Opt {
    Disk,
    From,
    Rebuild,
    UpdateOnly,
    IncludeOwnFiles,
    Output,
    Text,
    KeepPartial,
    SkipBadNames,
    Count,
};

constexpr auto kOptions = Options<Opt>({
    {Opt::Disk,
     {"disk", 0, "LABEL=PATH",
      "a disk to scan, its label and the folder that holds it; one for "
      "each disk, in order (a drive or mount point alone goes by its volume label)",
      true, true}},
    {Opt::From,
     {"from", 0, "SCRIPT",
      "start from this script (compressed or plain text) and keep the "
      "settings of the files it lists"}},
    {Opt::Rebuild,
     {"rebuild", 0, nullptr, "drop the script's directory and file lists and list every file"}},
    {Opt::UpdateOnly,
     {"update-only", 0, nullptr, "keep only the files the script lists; add no new ones"}},
    {Opt::IncludeOwnFiles,
     {"include-own-files", 0, nullptr,
      "also list the installer's own files (INSTALL.EXE, INSTALL.INF, ...)"}},
    {Opt::Output, {"output", 'o', "OUT.INF", "the script to write", true}},
    {Opt::Text,
     {"text", 0, nullptr, "write OUT.INF as a plain-text script instead of a compressed one"}},
    {Opt::KeepPartial,
     {"keep-partial", 0, nullptr,
      "write the output even when a disk could not be scanned completely"}},
    {Opt::SkipBadNames,
     {"skip-bad-names", 0, nullptr,
      "leave out files the scan cannot record (names that would not survive in a script, "
      "sizes of 2 GiB or more, unreadable files; each is named) without counting their "
      "disk as incomplete"}},
});

int RunScan(const Call<Opt>& call) {
    qs::RegisterArcvErrorTexts();
    std::vector<Disk> disks;
    for (const std::string& value : call.Values(Opt::Disk)) {
        const auto equals = value.find('=');
        if (equals == std::string::npos && !value.empty()) {
            // A disk without LABEL= goes by its volume label (a floppy's, a mounted FAT volume's).
            const std::string label = qs::VolumeLabel(value);
            if (label.empty()) {
                return WrongCall(call.Spec(),
                                 "--disk " + value + " has no volume label; give it as LABEL=PATH");
            }
            disks.push_back({label, value});
            continue;
        }
        if (equals == std::string::npos || equals == 0 || equals + 1 == value.size()) {
            return WrongCall(call.Spec(), "--disk needs LABEL=PATH, not '" + value + "'");
        }
        disks.push_back({value.substr(0, equals), value.substr(equals + 1)});
    }
    const std::string out = call.Value(Opt::Output);
    const bool text = call.Has(Opt::Text);
    const bool rebuild = call.Has(Opt::Rebuild);
    const bool updateOnly = call.Has(Opt::UpdateOnly);
    if (rebuild && updateOnly) {
        return WrongCall(call.Spec(), "--rebuild and --update-only exclude each other");
    }

    qs::InstallProject project;
    qs::ClearProject(project);
    if (call.Has(Opt::From) && !LoadFrom(call.Value(Opt::From), project)) {
        return kExitFailed;
    }

    qs::ScanOptions options;
    options.UpdateAndAdd = !rebuild && !updateOnly;
    options.Rebuild = rebuild;
    options.UpdateOnly = updateOnly;
    options.ExcludeOwnFiles = !call.Has(Opt::IncludeOwnFiles);

    const bool terminal = qs::platform::StandardErrorIsTerminal();
    std::size_t next = 0;
    std::string currentLabel;
    int failedDisks = 0;
    qs::ScanCallbacks callbacks;
    callbacks.nextDisk = [&](qs::DiskPrompt& prompt) {
        if (next == disks.size()) {
            return false;
        }
        prompt.label = disks[next].label;
        prompt.path = disks[next].path;
        currentLabel = prompt.label;
        ++next;
        return true;
    };
    if (terminal) {
        callbacks.progress = [&](std::string_view file, int) {
            std::fprintf(stderr, "%s\n",
                         Printable(currentLabel + ": " + std::string(file)).c_str());
            return true;
        };
    }
    // A file whose name would not survive in the script is named and left out; its disk then
    // counts as not scanned completely unless the call accepts that.
    callbacks.refused = [&](const std::string& path, const std::string& reason) {
        Fail(kName, Printable(path), reason + "; not recorded");
    };
    // What the scan passed over or recorded unread is named too (a link not followed, a
    // directory that cannot be read, a FIFO recorded without being opened).
    callbacks.skipped = [](const std::string& path, const std::string& reason) {
        Fail(kName, Printable(path), reason);
    };
    const bool skipBadNames = call.Has(Opt::SkipBadNames);
    callbacks.diskError = [&](int disk, int code) {
        if (code == qs::kScanNamesRefused && skipBadNames) {
            return;
        }
        ++failedDisks;
        const std::string& path = disks[static_cast<std::size_t>(disk)].path;
        Fail(kName, path, DiskReason(path, code),
             code == qs::kScanNamesRefused ? "--skip-bad-names accepts the disk without them" : "");
    };
    qs::RunScanDisks(project, options, callbacks);

    // Entries the saver refuses are each named against the script they came from.
    const std::string source = call.Has(Opt::From) ? call.Value(Opt::From) : out;
    const auto refuseUnwritable = [&](const std::vector<qs::LoadProblem>& unwritable) {
        for (const qs::LoadProblem& problem : unwritable) {
            Fail(kName, source, qs::DescribeProblem(problem));
        }
        return Fail(kName, out, "not written");
    };

    if (failedDisks > 0 && !call.Has(Opt::KeepPartial)) {
        // Nothing is saved; what a save would refuse is still worth naming first.
        if (const std::vector<qs::LoadProblem> unwritable = qs::FindUnwritableEntries(project);
            !unwritable.empty()) {
            return refuseUnwritable(unwritable);
        }
        return Fail(kName, out,
                    "not written: " + std::to_string(failedDisks) +
                        (failedDisks == 1 ? " disk was" : " disks were") +
                        " not scanned completely",
                    "--keep-partial writes what was scanned");
    }
    // The save itself names the entries it refuses and says why a text does not fit the
    // container, so the project is walked and serialised once.
    ProblemList unwritable;
    qs::ProjectIoHooks hooks;
    hooks.diagnostics = &unwritable;
    if (const qs::Status saved = qs::SaveProject(project, out, !text, hooks); !saved.ok()) {
        if (saved.code == qs::kUnwritableEntryError && !unwritable.problems.empty()) {
            return refuseUnwritable(unwritable.problems);
        }
        if (saved.code == qs::kScriptTooLongError) {
            return Fail(kName, out, saved.reason,
                        "--text writes a plain-text script, which has no such limit");
        }
        return Fail(kName, out, PathReason(out, saved.code));
    }
    return failedDisks > 0 ? kExitFailed : kExitOk;
}

} // namespace

constinit const CommandSpec kScanCommand = MakeCommand<Opt, RunScan>(
    "scan", nullptr, "", 0, 0,
    "Builds the disk, directory and file lists of a script from the distribution disks, as\n"
    "the editor's Scan Disks does, and writes the script to OUT.INF. The output is written\n"
    "only when every disk was scanned completely (unless --keep-partial). On a terminal a\n"
    "progress line names each file.",
    kOptions);

} // namespace quill
