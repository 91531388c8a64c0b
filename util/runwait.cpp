#include "util/runwait.h"

#include "platform/process_posix.h"
#include "util/search.h"

#include <array>
#include <climits>
#include <unistd.h>

namespace qs {

std::vector<std::string> SplitCommandLine(std::string_view text) {
    std::vector<std::string> arguments;
    const std::size_t end = text.size();
    std::size_t pos = 0;
    const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    for (;;) {
        while (pos < end && isBlank(text[pos])) {
            ++pos;
        }
        if (pos >= end) {
            break;
        }
        std::size_t scan = pos;
        while (scan < end && !isBlank(text[scan]) && text[scan] != '"') {
            ++scan;
        }
        if (scan < end && text[scan] == '"') {
            // Quoted from the argument's first character, which is dropped, to the next quote
            // (or the end of the text).
            const std::size_t start = pos + 1;
            const std::size_t close = text.find('"', start);
            if (close == std::string_view::npos) {
                arguments.emplace_back(text.substr(start));
                break;
            }
            arguments.emplace_back(text.substr(start, close - start));
            pos = close + 1;
            continue;
        }
        arguments.emplace_back(text.substr(pos, scan - pos));
        pos = scan + 1;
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

std::string OwnProgramPath(const char* fallback) {
    std::array<char, PATH_MAX> buffer{};
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length > 0) {
        return std::string(buffer.data(), static_cast<std::size_t>(length));
    }
    return ExpandFullPath(fallback != nullptr ? fallback : "");
}

int StartWithoutWaitingArgv(const std::vector<std::string>& arguments) {
    return platform::StartProgram(arguments).error;
}

int StartWithoutWaiting(std::string_view commandLine) {
    return StartWithoutWaitingArgv(SplitCommandLine(commandLine));
}

} // namespace qs
