// quill export, import and check: whole installation projects between the compressed and the
// plain form, and a report of what a script holds that the loader cannot take as written.
#include "project/observer.h"
#include "project/script_io.h"
#include "script/container.h"
#include "tools/commands.h"
#include "tools/input.h"
#include "tools/report.h"

#include <string>
#include <vector>

namespace quill {

namespace {

// Collects each problem the loader or saver reports instead of printing it, so the caller chooses
// how and against which path to name them. Save and RunCheck both use it.
class ProblemList : public qs::LoadDiagnostics {
public:
    void Report(const qs::LoadProblem& problem) override { problems.push_back(problem); }
    std::vector<qs::LoadProblem> problems;
};

// Saves the project to `out`, read from `in`; false after the failure lines. The save itself
// names the entries it refuses and says why a text does not fit the container.
bool Save(const char* command, const qs::InstallProject& project, const std::string& in,
          const std::string& out, bool compressed) {
    // The saver reports refused entries into `unwritable` through these hooks. They are read only
    // after SaveProject returns.
    ProblemList unwritable;
    qs::ProjectIoHooks hooks;
    hooks.diagnostics = &unwritable;
    const qs::Status saved = qs::SaveProject(project, out, compressed, hooks);
    if (saved.ok()) {
        return true;
    }
    // Refused entries are named against the input script, then one line says the output was not
    // written. With this code but nothing recorded, the chain falls through to the generic
    // PathReason branch.
    if (saved.code == qs::kUnwritableEntryError && !unwritable.problems.empty()) {
        for (const qs::LoadProblem& problem : unwritable.problems) {
            Fail(command, in, qs::DescribeProblem(problem));
        }
        Fail(command, out, "not written");
    } else if (saved.code == qs::kScriptTooLongError) {
        // The saver's own reason says why the script does not fit the compressed container.
        Fail(command, out, saved.reason);
    } else {
        // Any other code is a file error on `out`, worded by PathReason (for example "is a
        // directory").
        Fail(command, out, PathReason(out, saved.code));
    }
    return false;
}

// Loads `in` in one form and saves it to `out` in the other.
int Convert(const CommandCall& call, bool fromCompressed, const FormHints& hints) {
    const std::string in = call.Operand(0);
    const std::string out = call.Operand(1);
    qs::ScriptDocument document;
    if (!LoadScript(call.Name(), in, fromCompressed, hints, document)) {
        return kExitFailed;
    }
    qs::InstallProject project;
    FailureMessages messages(call.Name(), in);
    // The braced hooks set only the message sink, so the loader's one failure message becomes the
    // failure line. A failure without a message gets a generic line instead; Fail returns
    // kExitFailed, so both paths exit alike.
    if (!qs::ReadProject(project, document, {nullptr, &messages, nullptr})) {
        return messages.shown ? kExitFailed : Fail(call.Name(), in, "cannot be loaded");
    }
    // The output form is the opposite of the input form: export loads compressed and saves plain,
    // and import does the reverse.
    return Save(call.Name(), project, in, out, !fromCompressed) ? kExitOk : kExitFailed;
}

// Count(1, "disk", "disks") gives "1 disk"; Count(0, "disk", "disks") gives "0 disks".
std::string Count(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

int RunExport(const Call<NoOption>& call) {
    // Export passes only the first hint and import only the second, while check fills both since
    // its form depends on --text.
    return Convert(call, true, {"it is plain text already", ""});
}

int RunImport(const Call<NoOption>& call) {
    return Convert(call, false, {"", "quill export writes it out as plain text"});
}

enum class CheckOpt { Text, Count };

constexpr auto kCheckOptions = Options<CheckOpt>({
    {CheckOpt::Text,
     {"text", 0, nullptr, "SCRIPT is a plain-text script (without it: a compressed one)"}},
});

int RunCheck(const Call<CheckOpt>& call) {
    const std::string path = call.Operand(0);
    // Without --text the script is read as compressed.
    const bool text = call.Has(CheckOpt::Text);
    qs::ScriptDocument document;
    if (!LoadScript(call.Name(), path, !text,
                    {"add --text for a plain-text script", "leave out --text for a compressed one"},
                    document)) {
        return kExitFailed;
    }
    qs::InstallProject project;
    ProblemList problems;
    // Only the diagnostics hook is set here, so every load problem is collected rather than ending
    // the load at the first. A load can succeed and still leave problems in the list.
    const bool loaded = qs::ReadProject(project, document, {nullptr, nullptr, &problems});
    // A failed load that reported nothing has no problem to list, so it ends with one generic
    // failure line.
    if (!loaded && problems.problems.empty()) {
        return Fail(call.Name(), path, "cannot be loaded");
    }
    // Unwritable entries are sought only in a project that loaded; a failed load lists just its
    // load problems.
    if (loaded) {
        // What a save of this project would refuse.
        for (qs::LoadProblem& problem : qs::FindUnwritableEntries(project)) {
            // Save-time problems are appended after the load problems, so the output lists them in
            // that order.
            problems.problems.push_back(std::move(problem));
        }
    }
    for (const qs::LoadProblem& problem : problems.problems) {
        PrintLine(path + ": " + qs::DescribeProblem(problem));
    }
    // Any problem, from loading or from a would-be save, gives the failure status after one
    // summary line such as "3 problems found".
    if (!problems.problems.empty()) {
        return Fail(call.Name(), path,
                    Count(static_cast<int>(problems.problems.size()), "problem", "problems") +
                        " found");
    }
    // Only a clean script gets this summary. Directories is counted with size() and cast to int,
    // since Count takes an int.
    PrintLine(path + ": " + Count(project.Disks.Count(), "disk", "disks") + ", " +
              Count(project.Components.Count(), "component", "components") + ", " +
              Count(static_cast<int>(project.Directories.size()), "directory", "directories") +
              ", " + Count(project.Files.Count(), "file", "files") + ", " +
              Count(project.IniItems.Count(), "INI item", "INI items") + ", " +
              Count(project.PmItems.Count(), "PM item", "PM items") + "; no problems found");
    return kExitOk;
}

} // namespace

// A nullptr subcommand makes main run the command on its name alone, without the subcommand step.
constinit const CommandSpec kExportCommand = MakeCommand<RunExport>(
    "export", nullptr, "IN.INF OUT.TXT", 2, 2,
    "Loads the compressed script IN.INF as the editor's Open does and saves it as a\n"
    "plain-text script (the editor's Export).");

constinit const CommandSpec kImportCommand = MakeCommand<RunImport>(
    "import", nullptr, "IN.TXT OUT.INF", 2, 2,
    "Loads the plain-text script IN.TXT as the editor's Import does and saves it as a\n"
    "compressed script (the editor's Save As).");

// Unlike export and import, which take NoOption, check parses the CheckOpt switches listed in
// kCheckOptions.
constinit const CommandSpec kCheckCommand = MakeCommand<CheckOpt, RunCheck>(
    "check", nullptr, "SCRIPT", 1, 1,
    "Loads SCRIPT and lists, one line each on standard output, what the loader cannot take\n"
    "as written: a wrong version, more than 31 components or 50 Program Manager items,\n"
    "skipped entries, component, disk or directory numbers that name nothing, source names\n"
    "that are not 8.3, duplicate FILES keys, directory texts that the next save changes,\n"
    "texts cut to 255 characters, numbers that are not numbers or do not fit their field,\n"
    "entries a save would refuse (names that cannot be keys, line ends). Exit status 1\n"
    "when it found any.",
    kCheckOptions);

} // namespace quill
