// Starting programs for the launcher tests on a Windows host, with CreateProcessW. Process ids
// stand for the handles kept here until the wait.
#include "common/windows_process.h"
#include "launcher/launch_helpers.h"

#include <map>

namespace qs::test {
namespace {

std::map<int, HANDLE>& Started() {
    static std::map<int, HANDLE> started;
    return started;
}

} // namespace

int StartProcess(const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment, const std::string& errorsPath) {
    // Standard input is an empty file and standard output a file beside the errors: no device
    // of the host is opened for the program.
    const std::string input = errorsPath + ".in";
    if (!WriteFile(input, "")) {
        return -1;
    }
    const HANDLE process =
        win32::Start(arguments, input, errorsPath + ".out", errorsPath, environment);
    if (process == nullptr) {
        return -1;
    }
    const int pid = static_cast<int>(::GetProcessId(process));
    Started()[pid] = process;
    return pid;
}

int WaitProcess(int pid) {
    const auto found = Started().find(pid);
    if (found == Started().end()) {
        return -1;
    }
    const HANDLE process = found->second;
    Started().erase(found);
    return win32::Wait(process);
}

} // namespace qs::test
