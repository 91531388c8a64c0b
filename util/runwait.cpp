#include "util/runwait.h"

#include "platform/process.h"
#include "util/args.h"

namespace qs {
namespace {

// A command line in both forms. The line starts at the program's token, as the split does: a
// host that reads the line itself would otherwise take the leading blanks for an empty name.
platform::CommandLine BothForms(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    std::size_t start = 0;
    while (start < text.size() && static_cast<unsigned char>(text[start]) <= ' ') {
        ++start;
    }
    return platform::CommandLine{SplitCommandLine(text), std::string(text.substr(start))};
}

} // namespace

std::vector<std::string> SplitCommandLine(std::string_view text) {
    std::vector<std::string> arguments;
    ArgWalker walker(text);
    while (const auto argument = walker.Next()) {
        arguments.emplace_back(*argument);
    }
    return arguments;
}

int RunAndWait(const platform::CommandLine& command, int* exitStatus) {
    // Blocked before the start, so a quit request cannot end this program in between.
    const platform::QuitSignalGuard guard;
    const platform::StartResult started = platform::StartProgram(command);
    if (!started.ok()) {
        return started.error;
    }
    const platform::WaitOutcome outcome = platform::WaitForProgram(started.pid, exitStatus);
    return outcome == platform::WaitOutcome::kEnded ? 0 : -1;
}

int RunAndWaitArgv(const std::vector<std::string>& arguments, int* exitStatus) {
    return RunAndWait(platform::CommandLine{arguments, {}}, exitStatus);
}

int RunAndWait(std::string_view commandLine, int* exitStatus) {
    return RunAndWait(BothForms(commandLine), exitStatus);
}

int StartWithoutWaitingArgv(const std::vector<std::string>& arguments) {
    return platform::StartProgram(arguments).error;
}

int StartWithoutWaiting(std::string_view commandLine) {
    return platform::StartProgram(BothForms(commandLine)).error;
}

} // namespace qs
