#include "platform/process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <memory>
#include <spawn.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern "C" {
extern char** environ;
}

namespace qs::platform {
namespace {

constexpr int kQuitSignals[] = {SIGINT, SIGTERM, SIGHUP};
// How long a quit request waits for the started program to end with it.
constexpr long long kQuitGraceMs = 300;

bool DirectoryOfPathMissing(const std::string& program) {
    const std::size_t slash = program.rfind('/');
    if (slash == std::string::npos || slash == 0) {
        return false;
    }
    struct stat info {};
    return stat(program.substr(0, slash).c_str(), &info) != 0 || !S_ISDIR(info.st_mode);
}

// The quit signals and SIGCHLD: what a wait for a started program watches.
sigset_t WatchedSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kQuitSignals) {
        sigaddset(&set, signal);
    }
    sigaddset(&set, SIGCHLD);
    return set;
}

struct SpawnAttributes {
    posix_spawnattr_t value{};
    bool ready = false;
    SpawnAttributes() { ready = posix_spawnattr_init(&value) == 0; }
    ~SpawnAttributes() {
        if (ready) {
            posix_spawnattr_destroy(&value);
        }
    }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
};

} // namespace

int StartErrorFromErrno(int err, const std::string& program) {
    switch (err) {
    case ENOENT:
        return DirectoryOfPathMissing(program) ? StartError::kPathNotFound
                                               : StartError::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return StartError::kPathNotFound;
    case EACCES:
    case EPERM:
    case ETXTBSY:
    case EISDIR:
        return StartError::kAccessDenied;
    case ENOEXEC:
    case ELIBBAD:
        return StartError::kNotExecutable;
    case ENOMEM:
    case EAGAIN:
    case E2BIG:
        return StartError::kOutOfMemory;
    default:
        return StartError::kFileNotFound;
    }
}

StartResult StartProgram(const std::vector<std::string>& arguments) {
    return StartProgram(arguments, {});
}

StartResult StartProgram(const CommandLine& command) {
    return StartProgram(command.arguments); // programs here receive separate arguments
}

std::string OwnCommandTail(const std::vector<std::string>& arguments) {
    std::string tail;
    for (const std::string& argument : arguments) {
        if (!tail.empty()) {
            tail += ' ';
        }
        tail += argument;
    }
    return tail;
}

StartResult StartProgram(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& extraEnvironment) {
    StartResult result;
    if (arguments.empty() || arguments.front().empty()) {
        result.error = StartError::kFileNotFound;
        return result;
    }
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    SpawnAttributes attributes;
    if (!attributes.ready) {
        result.error = StartError::kOutOfMemory;
        return result;
    }
    sigset_t empty;
    sigemptyset(&empty);
    sigset_t defaults = WatchedSignals();
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes.value, &empty);
    posix_spawnattr_setsigdefault(&attributes.value, &defaults);
    posix_spawnattr_setflags(&attributes.value, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // The inherited environment, with the extra settings after it (a later entry of the same
    // name is the one getenv finds first only when the earlier is gone, so drop those).
    std::vector<char*> envp;
    std::vector<std::string> extra = extraEnvironment;
    if (!extra.empty()) {
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string_view text(*entry);
            const bool replaced =
                std::any_of(extra.begin(), extra.end(), [&](const std::string& e) {
                    const auto eq = e.find('=');
                    return text.substr(0, text.find('=')) == std::string_view(e).substr(0, eq);
                });
            if (!replaced) {
                envp.push_back(*entry);
            }
        }
        for (std::string& entry : extra) {
            envp.push_back(entry.data());
        }
        envp.push_back(nullptr);
    }
    pid_t pid = -1;
    const int err = posix_spawnp(&pid, argv[0], nullptr, &attributes.value, argv.data(),
                                 extra.empty() ? environ : envp.data());
    if (err != 0) {
        result.error = StartErrorFromErrno(err, arguments.front());
        return result;
    }
    result.pid = pid;
    return result;
}

struct QuitSignalGuard::Saved {
    sigset_t mask{};
};

QuitSignalGuard::QuitSignalGuard() : previous_(std::make_unique<Saved>()) {
    const sigset_t blocked = WatchedSignals();
    sigprocmask(SIG_BLOCK, &blocked, &previous_->mask);
}

QuitSignalGuard::~QuitSignalGuard() {
    sigprocmask(SIG_SETMASK, &previous_->mask, nullptr);
}

namespace {

// After a quit request: whether the program ends within a short moment (a Ctrl+C reaches the
// whole process group, so the program usually ends by the same signal). Its status is
// collected when it did.
bool EndsWithinGrace(pid_t pid, const sigset_t& watched, int* exitStatus) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long long deadline = now.tv_sec * 1000LL + now.tv_nsec / 1000000 + kQuitGraceMs;
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            if (exitStatus != nullptr) {
                *exitStatus = status;
            }
            return true;
        }
        if (done < 0 && errno != EINTR) {
            return false; // not ours to collect
        }
        clock_gettime(CLOCK_MONOTONIC, &now);
        const long long left = deadline - (now.tv_sec * 1000LL + now.tv_nsec / 1000000);
        if (left <= 0) {
            return false;
        }
        const timespec wait{0, (left < 20 ? left : 20) * 1000000L};
        static_cast<void>(sigtimedwait(&watched, nullptr, &wait));
    }
}

} // namespace

WaitOutcome WaitForProgram(ProgramId program, int* exitStatus) {
    const auto pid = static_cast<pid_t>(program);
    const sigset_t watched = WatchedSignals();
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR)) {
            // Ended, or already collected elsewhere (SIGCHLD ignored): either way it is gone.
            if (exitStatus != nullptr) {
                *exitStatus = done == pid ? status : 0;
            }
            return WaitOutcome::kEnded;
        }
        // The timeout only guards against a SIGCHLD that was merged with an earlier one.
        const timespec timeout{1, 0};
        const int signal = sigtimedwait(&watched, nullptr, &timeout);
        if (signal == SIGINT || signal == SIGTERM || signal == SIGHUP) {
            // A program that ended with the request (by the same signal, as a Ctrl+C that
            // reached it too) has ended; one that goes on running is left alone.
            return EndsWithinGrace(pid, watched, exitStatus) ? WaitOutcome::kEnded
                                                             : WaitOutcome::kQuitRequested;
        }
    }
}

int ExitCodeOf(int exitStatus) {
    return WIFEXITED(exitStatus) ? WEXITSTATUS(exitStatus) : -1;
}

} // namespace qs::platform
