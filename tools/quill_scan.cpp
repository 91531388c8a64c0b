// quill scan: the Scan Disks engine without a window, for build pipelines.
#include "archive/arcv.h"
#include "project/script_io.h"
#include "scan/scan.h"
#include "tools/command.h"
#include "util/fileio.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace quill {
namespace {

constexpr const char* kName = "scan";

int Usage(const std::string& message) {
    return Fail(kName, message + " (see quill --help)", kExitUsage);
}

// Scripts saved by the editor are INF2 containers; anything else is read as plain text.
bool IsCompressedScript(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char magic[4] = {};
    return in.read(magic, sizeof magic) && std::string(magic, sizeof magic) == "INF2";
}

class StderrMessages : public qs::MessageSink {
public:
    explicit StderrMessages(std::string path) : path_(std::move(path)) {}
    void ShowMessage(std::string_view text, qs::MessageIcon) override {
        Fail(kName, path_ + ": " + std::string(text));
        shown = true;
    }
    bool shown = false; // the failure has had its one line

private:
    std::string path_;
};

struct Disk {
    std::string label;
    std::string path;
};

int Run(const Args& args) {
    qs::RegisterArcvErrorTexts();
    std::vector<Disk> disks;
    std::string from;
    std::string out;
    bool text = false;
    bool rebuild = false;
    bool updateOnly = false;
    bool includeOwn = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--disk") {
            if (!hasValue) {
                return Usage("--disk needs LABEL=PATH");
            }
            const std::string& value = args[++i];
            const auto equals = value.find('=');
            if (equals == std::string::npos || equals == 0 || equals + 1 == value.size()) {
                return Usage("--disk needs LABEL=PATH, not '" + value + "'");
            }
            disks.push_back({value.substr(0, equals), value.substr(equals + 1)});
        } else if (arg == "--from") {
            if (!hasValue) {
                return Usage("--from needs a script");
            }
            from = args[++i];
        } else if (arg == "-o") {
            if (!hasValue) {
                return Usage("-o needs an output script");
            }
            out = args[++i];
        } else if (arg == "--text") {
            text = true;
        } else if (arg == "--rebuild") {
            rebuild = true;
        } else if (arg == "--update-only") {
            updateOnly = true;
        } else if (arg == "--include-own-files") {
            includeOwn = true;
        } else {
            return Usage("unexpected argument '" + arg + "'");
        }
    }
    if (disks.empty()) {
        return Usage("scan needs at least one --disk LABEL=PATH");
    }
    if (out.empty()) {
        return Usage("scan needs -o OUT.INF");
    }
    if (rebuild && updateOnly) {
        return Usage("--rebuild and --update-only exclude each other");
    }

    qs::InstallProject project;
    qs::ClearProject(project);
    if (!from.empty()) {
        StderrMessages messages(from);
        qs::ProjectIoHooks hooks;
        hooks.messages = &messages;
        if (!qs::LoadProject(project, from, IsCompressedScript(from), hooks)) {
            return messages.shown ? kExitFailed : Fail(kName, from + ": cannot load the script");
        }
    }

    qs::ScanOptions options;
    options.UpdateAndAdd = !rebuild && !updateOnly;
    options.Rebuild = rebuild;
    options.UpdateOnly = updateOnly;
    options.ExcludeOwnFiles = !includeOwn;

    const bool terminal = ::isatty(STDERR_FILENO) != 0;
    std::size_t next = 0;
    std::string currentLabel;
    bool failed = false;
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
            std::fprintf(stderr, "%s: %.*s\n", currentLabel.c_str(), static_cast<int>(file.size()),
                         file.data());
            return true;
        };
    }
    callbacks.diskError = [&](int disk, int code) {
        failed = true;
        const std::string reason = code == -1 ? "stopped" : qs::DescribeArcvResult(code);
        Fail(kName, disks[static_cast<std::size_t>(disk)].path + ": " + qs::kScanErrorText + " (" +
                        reason + ")");
    };
    qs::RunScanDisks(project, options, callbacks);

    const std::vector<qs::LoadProblem> unwritable = qs::FindUnwritableEntries(project);
    for (const qs::LoadProblem& problem : unwritable) {
        Fail(kName, (from.empty() ? out : from) + ": " + qs::DescribeProblem(problem));
    }
    if (!unwritable.empty()) {
        return Fail(kName, out + ": not written");
    }
    if (!qs::SaveProject(project, out, !text)) {
        return Fail(kName, out + ": cannot write the script (" +
                               qs::DescribeArcvResult(qs::LastFileError) + ")");
    }
    return failed ? kExitFailed : kExitOk;
}

const Registration registration(
    {kName,
     "  scan --disk LABEL=PATH [--disk LABEL=PATH]... [--from SCRIPT] [--rebuild | --update-only]\n"
     "       [--include-own-files] -o OUT.INF [--text]\n"
     "                                 builds the disk, directory and file lists from the disks",
     Run});

} // namespace
} // namespace quill
