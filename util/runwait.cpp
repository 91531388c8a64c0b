#include "util/runwait.h"

#include "platform/process.h"
#include "util/args.h"

namespace qs {

std::vector<std::string> SplitCommandLine(std::string_view text) {
    std::vector<std::string> arguments;
    ArgWalker walker(text);
    while (const auto argument = walker.Next()) {
        arguments.emplace_back(*argument);
    }
    return arguments;
}

int RunAndWaitArgv(const std::vector<std::string>& arguments, int* exitStatus) {
    // Blocked before the start, so a quit request cannot end this program in between.
    const platform::QuitSignalGuard guard;
    const platform::StartResult started = platform::StartProgram(arguments);
    if (!started.ok()) {
        return started.error;
    }
    const platform::WaitOutcome outcome = platform::WaitForProgram(started.pid, exitStatus);
    return outcome == platform::WaitOutcome::kEnded ? 0 : -1;
}

int RunAndWait(std::string_view commandLine, int* exitStatus) {
    return RunAndWaitArgv(SplitCommandLine(commandLine), exitStatus);
}

int StartWithoutWaitingArgv(const std::vector<std::string>& arguments) {
    return platform::StartProgram(arguments).error;
}

int StartWithoutWaiting(std::string_view commandLine) {
    return StartWithoutWaitingArgv(SplitCommandLine(commandLine));
}

} // namespace qs
