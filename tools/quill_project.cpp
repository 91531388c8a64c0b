// quill export, import and check: whole installation projects between the compressed and the
// plain form, and a report of what a script holds that the loader cannot take as written.
#include "project/observer.h"
#include "project/script_io.h"
#include "script/container.h"
#include "tools/command.h"
#include "util/fileio.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The loader's one message, as a line on standard error.
class StderrMessages : public qs::MessageSink {
public:
    StderrMessages(const char* command, std::string path)
        : command_(command), path_(std::move(path)) {}
    void ShowMessage(std::string_view text, qs::MessageIcon /*icon*/) override {
        quill::Fail(command_, path_ + ": " + std::string(text));
        shown = true;
    }
    bool shown = false;

private:
    const char* command_;
    std::string path_;
};

class ProblemList : public qs::LoadDiagnostics {
public:
    void Report(const qs::LoadProblem& problem) override { problems.push_back(problem); }
    std::vector<qs::LoadProblem> problems;
};

std::string DosReason(const char* what) {
    std::string reason = what;
    if (qs::LastFileError != 0) {
        reason += " (DOS error " + std::to_string(qs::LastFileError) + ")";
    }
    return reason;
}

// Why a file that should hold a compressed script could not be read: the container's own
// reason, with a hint when the file is not a container at all.
std::string CompressedReason(const std::string& path, bool hintText) {
    std::string text;
    std::string reason;
    qs::LastFileError = 0;
    if (qs::ReadCompressedScript(path, text, &reason) >= 0 || reason.empty()) {
        return DosReason("cannot be read as a compressed script");
    }
    std::string message = "cannot be read as a compressed script: " + reason;
    std::FILE* in = std::fopen(path.c_str(), "rb");
    char magic[4] = {};
    const bool container = in != nullptr &&
                           std::fread(magic, 1, sizeof magic, in) == sizeof magic &&
                           std::string(magic, sizeof magic) == "INF2";
    if (in != nullptr) {
        std::fclose(in);
    }
    if (hintText && !container) {
        message += " (use --text for a plain one)";
    }
    return message;
}

// Loads `in` and saves it to `out` in the other form.
int Convert(const char* command, const quill::Args& args, bool fromCompressed) {
    if (args.size() != 2) {
        return quill::Fail(command, "expects two files (see quill --help)", quill::kExitUsage);
    }
    const std::string& in = args[0];
    const std::string& out = args[1];
    qs::InstallProject project;
    StderrMessages messages(command, in);
    qs::LastFileError = 0;
    if (!qs::LoadProject(project, in, fromCompressed, {nullptr, &messages, nullptr})) {
        if (messages.shown) {
            return quill::kExitFailed;
        }
        return quill::Fail(command, in + ": " +
                                        (fromCompressed ? CompressedReason(in, false)
                                                        : DosReason("cannot be read")));
    }
    // Entries the saver refuses, each named, before anything is written.
    const std::vector<qs::LoadProblem> unwritable = qs::FindUnwritableEntries(project);
    for (const qs::LoadProblem& problem : unwritable) {
        quill::Fail(command, in + ": " + qs::DescribeProblem(problem));
    }
    if (!unwritable.empty()) {
        return quill::Fail(command, out + ": not written");
    }
    const bool toCompressed = !fromCompressed;
    if (toCompressed) {
        // Say why before the container refuses a text it could not store.
        const std::size_t length = qs::WriteProject(project).Serialise().size() + 2;
        if (length > qs::kMaxCompressedScriptText) {
            return quill::Fail(command, out + ": the script text is " + std::to_string(length) +
                                            " bytes long; a compressed script holds at most " +
                                            std::to_string(qs::kMaxCompressedScriptText) +
                                            " bytes");
        }
    }
    if (!qs::SaveProject(project, out, toCompressed)) {
        return quill::Fail(command, out + ": " + DosReason("cannot be written"));
    }
    return quill::kExitOk;
}

int RunExport(const quill::Args& args) {
    return Convert("export", args, true);
}
int RunImport(const quill::Args& args) {
    return Convert("import", args, false);
}

std::string Count(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

int RunCheck(const quill::Args& args) {
    std::string path;
    bool text = false;
    for (const std::string& arg : args) {
        if (arg == "--text") {
            text = true;
        } else if (path.empty() && !arg.empty() && arg.front() != '-') {
            path = arg;
        } else {
            return quill::Fail("check", "unexpected argument '" + arg + "' (see quill --help)",
                               quill::kExitUsage);
        }
    }
    if (path.empty()) {
        return quill::Fail("check", "expects a script (see quill --help)", quill::kExitUsage);
    }

    qs::InstallProject project;
    ProblemList problems;
    qs::LastFileError = 0;
    const bool loaded = qs::LoadProject(project, path, !text, {nullptr, nullptr, &problems});
    if (!loaded && problems.problems.empty()) {
        return quill::Fail("check",
                           path + ": " +
                               (text ? DosReason("cannot be read") : CompressedReason(path, true)));
    }
    if (loaded) {
        // What a save of this project would refuse.
        for (qs::LoadProblem& problem : qs::FindUnwritableEntries(project)) {
            problems.problems.push_back(std::move(problem));
        }
    }
    for (const qs::LoadProblem& problem : problems.problems) {
        std::printf("%s: %s\n", path.c_str(), qs::DescribeProblem(problem).c_str());
    }
    if (!problems.problems.empty()) {
        return quill::Fail(
            "check", path + ": " +
                         Count(static_cast<int>(problems.problems.size()), "problem", "problems") +
                         " found");
    }
    std::printf(
        "%s: %s, %s, %s, %s, %s, %s; no problems found\n", path.c_str(),
        Count(project.Disks.Count(), "disk", "disks").c_str(),
        Count(project.Components.Count(), "component", "components").c_str(),
        Count(static_cast<int>(project.Directories.size()), "directory", "directories").c_str(),
        Count(project.Files.Count(), "file", "files").c_str(),
        Count(project.IniItems.Count(), "INI item", "INI items").c_str(),
        Count(project.PmItems.Count(), "PM item", "PM items").c_str());
    return quill::kExitOk;
}

const quill::Registration exportCommand(
    {"export",
     "  export IN.INF OUT.TXT          compressed script to plain text (Open, then Export)",
     RunExport});
const quill::Registration importCommand(
    {"import",
     "  import IN.TXT OUT.INF          plain text to compressed script (Import, then Save As)",
     RunImport});
const quill::Registration checkCommand(
    {"check",
     "  check SCRIPT [--text]          lists what the loader cannot take as written:\n"
     "                                 wrong version, components beyond 31, PM items beyond 50,\n"
     "                                 skipped entries, component, disk or directory numbers\n"
     "                                 that name nothing, source names that are not 8.3,\n"
     "                                 duplicate FILES keys, directory texts that the next\n"
     "                                 save changes, entries a save would refuse (names\n"
     "                                 that cannot be keys, control characters)",
     RunCheck});

} // namespace
