#include "platform/process.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <memory>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern "C" {
extern char** environ;
}

namespace qs::platform {
namespace {

constexpr int kQuitSignals[] = {SIGINT, SIGTERM, SIGHUP};

bool DirectoryOfPathMissing(const std::string& program) {
    const std::size_t slash = program.rfind('/');
    if (slash == std::string::npos || slash == 0) {
        return false;
    }
    struct stat info {};
    return stat(program.substr(0, slash).c_str(), &info) != 0 || !S_ISDIR(info.st_mode);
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
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int signal : kQuitSignals) {
        sigaddset(&defaults, signal);
    }
    sigaddset(&defaults, SIGCHLD);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes.value, &empty);
    posix_spawnattr_setsigdefault(&attributes.value, &defaults);
    posix_spawnattr_setflags(&attributes.value, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    const int err = posix_spawnp(&pid, argv[0], nullptr, &attributes.value, argv.data(), environ);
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
    sigset_t blocked;
    sigemptyset(&blocked);
    for (const int signal : kQuitSignals) {
        sigaddset(&blocked, signal);
    }
    sigaddset(&blocked, SIGCHLD);
    sigprocmask(SIG_BLOCK, &blocked, &previous_->mask);
}

QuitSignalGuard::~QuitSignalGuard() {
    sigprocmask(SIG_SETMASK, &previous_->mask, nullptr);
}

WaitOutcome WaitForProgram(ProgramId program, int* exitStatus) {
    const auto pid = static_cast<pid_t>(program);
    sigset_t watched;
    sigemptyset(&watched);
    for (const int signal : kQuitSignals) {
        sigaddset(&watched, signal);
    }
    sigaddset(&watched, SIGCHLD);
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
            return WaitOutcome::kQuitRequested;
        }
    }
}

} // namespace qs::platform
