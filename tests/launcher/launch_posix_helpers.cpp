// Starting programs for the launcher tests on a POSIX host, with posix_spawn.
#include "launcher/launch_helpers.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern "C" {
// The process's own environment; StartProcess passes its entries on to the child unless the
// caller's list names the same variable.
extern char** environ;
}

namespace qs::test {

int StartProcess(const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment, const std::string& errorsPath) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    // The caller's entries go first, and an inherited one is added only when no caller entry has
    // the same name, the text before the first '='. With HOME=/x given and HOME=/y inherited, the
    // child sees only HOME=/x.
    std::vector<std::string> envText(environment);
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        const std::string name = text.substr(0, text.find('='));
        const bool overridden =
            std::any_of(environment.begin(), environment.end(),
                        [&](const std::string& e) { return e.substr(0, e.find('=')) == name; });
        if (!overridden) {
            envText.push_back(text);
        }
    }
    std::vector<char*> envp;
    envp.reserve(envText.size() + 1);
    for (const std::string& entry : envText) {
        envp.push_back(const_cast<char*>(entry.c_str()));
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, descriptor 2 (standard error) is opened on errorsPath with mode 0600, created
    // or emptied; the other descriptors are inherited as they are.
    posix_spawn_file_actions_addopen(&actions, 2, errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = -1;
    // posix_spawn does not search PATH, so arguments[0] must be a path to the program; it returns
    // an error number rather than setting errno.
    const int err = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return err != 0 ? -1 : pid;
}

int WaitProcess(int pid) {
    int status = 0;
    // Only an interrupted wait is tried again: any other failure would fail the same way forever.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    // A child ended by a signal gives -1, the same as a failed wait.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace qs::test
