// Starting programs and waiting for them: the program-start service of the launchers. Start
// failures come back as the program-start codes below 32.
#pragma once

#include "platform/command_line.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qs::platform {

// Program-start failure codes (all below 32).
namespace StartError {
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kAccessDenied = 5;
inline constexpr int kOutOfMemory = 8;
inline constexpr int kNotExecutable = 11;
} // namespace StartError

// The host's number for a started program.
using ProgramId = std::int64_t;

struct StartResult {
    ProgramId pid = -1;
    int error = 0; // 0, or a code of StartError
    bool ok() const { return error == 0; }
};

// The start code for an errno from a failed start of `program`.
int StartErrorFromErrno(int err, const std::string& program);

// Starts arguments[0] with the given arguments, searching PATH like a shell when the name has
// no '/'. The child starts with an empty signal mask and default handling of the quit
// signals, whatever the caller blocked or ignored. An empty list gives 2.
StartResult StartProgram(const std::vector<std::string>& arguments);
// The same with settings ("NAME=value") added to the environment the program inherits.
StartResult StartProgram(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& extraEnvironment);
// Starts a program from its command line in the form the host hands to programs (see
// CommandLine): the arguments here, the line as written where programs receive one line.
StartResult StartProgram(const CommandLine& command);

// Blocks SIGINT, SIGTERM, SIGHUP and SIGCHLD for its lifetime, so a quit request arriving
// while a started program runs is noticed by WaitForProgram instead of ending the caller.
// Create it before starting the program so that no signal can slip in between.
class QuitSignalGuard {
public:
    QuitSignalGuard();
    ~QuitSignalGuard();
    QuitSignalGuard(const QuitSignalGuard&) = delete;
    QuitSignalGuard& operator=(const QuitSignalGuard&) = delete;

private:
    struct Saved; // the signal mask to restore
    std::unique_ptr<Saved> previous_;
};

enum class WaitOutcome { kEnded, kQuitRequested };

// Waits until `pid` has ended (its status collected) or a quit signal arrives; needs a live
// QuitSignalGuard. After a quit signal the program gets a moment (300 ms) to end with it, as
// it does when a Ctrl+C reached the whole process group: it then counts as ended. `exitStatus`
// receives the waitpid status when the program ended.
WaitOutcome WaitForProgram(ProgramId pid, int* exitStatus = nullptr);
// The exit code in a status WaitForProgram stored, or -1 when the program did not exit
// normally (a signal ended it).
int ExitCodeOf(int exitStatus);

} // namespace qs::platform
