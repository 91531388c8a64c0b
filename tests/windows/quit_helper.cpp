// Ctrl+C while a started program runs, in a console of its own (under Wine the tests have
// none to send it to).
//   quit_helper launcher ignore|default [again]
//       takes a fresh console, catches quit requests, starts "quit_helper child ..." and waits
//       for it with RunAndWait; once the child is ready a Ctrl+C goes to the whole console.
//       Prints "run=<RunAndWait's result> caught=<CaughtQuitSignal()>". With "again", then
//       waits for a child that ends by itself after a second, and adds " again=<result>".
//   quit_helper child <ready event> <done event> ignore|default|linger
//       ignores Ctrl+C or leaves it the default (which ends it), says it is ready and waits
//       until the launcher is done (at most 20 s); "linger" only waits a second.
#include "platform/quit_signals.h"
#include "util/runwait.h"

#include <cstdio>
#include <string>
#include <thread>
#include <windows.h>

namespace {

std::string OwnPath() {
    char path[MAX_PATH]{};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

int Child(const char* ready, const char* done, const std::string& mode) {
    if (mode == "linger") {
        ::Sleep(1000);
        return 0;
    }
    if (mode == "ignore") {
        ::SetConsoleCtrlHandler(nullptr, TRUE);
    }
    HANDLE doneEvent = ::OpenEventA(SYNCHRONIZE, FALSE, done);
    HANDLE readyEvent = ::OpenEventA(EVENT_MODIFY_STATE, FALSE, ready);
    if (doneEvent == nullptr || readyEvent == nullptr) {
        return 3;
    }
    ::SetEvent(readyEvent);
    ::WaitForSingleObject(doneEvent, 20000);
    return 0;
}

int Launcher(const std::string& mode, bool again) {
    ::FreeConsole();
    if (!::AllocConsole()) {
        std::printf("no console\n");
        return 2;
    }
    qs::platform::CatchQuitSignals();
    const std::string id = std::to_string(::GetCurrentProcessId());
    const std::string ready = "qs-quit-ready-" + id;
    const std::string done = "qs-quit-done-" + id;
    HANDLE readyEvent = ::CreateEventA(nullptr, TRUE, FALSE, ready.c_str());
    HANDLE doneEvent = ::CreateEventA(nullptr, TRUE, FALSE, done.c_str());
    std::thread sender([&] {
        if (::WaitForSingleObject(readyEvent, 20000) == WAIT_OBJECT_0) {
            ::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
        }
    });
    const int run =
        qs::RunAndWait("\"" + OwnPath() + "\" child " + ready + " " + done + " " + mode);
    ::SetEvent(readyEvent); // a child that never started must not keep the sender waiting
    sender.join();
    ::SetEvent(doneEvent);
    // The console runs its handlers on threads of their own, so a child that the Ctrl+C ends
    // can be seen gone before this process's handler has noted the request: wait for the note.
    for (int tries = 0; tries < 200 && qs::platform::CaughtQuitSignal() == 0; ++tries) {
        ::Sleep(25);
    }
    std::printf("run=%d caught=%d", run, qs::platform::CaughtQuitSignal());
    if (again) {
        // An earlier quit request is over: it must not end the next wait.
        const int next = qs::RunAndWait("\"" + OwnPath() + "\" child - - linger");
        std::printf(" again=%d", next);
    }
    std::printf("\n");
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string role = argc > 1 ? argv[1] : "";
    if (role == "child" && argc == 5) {
        return Child(argv[2], argv[3], argv[4]);
    }
    if (role == "launcher" && (argc == 3 || (argc == 4 && std::string(argv[3]) == "again"))) {
        return Launcher(argv[2], argc == 4);
    }
    std::fprintf(stderr, "usage: quit_helper launcher ignore|default [again]\n");
    return 2;
}
