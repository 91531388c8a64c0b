#include "platform/quit_signals.h"

#include <csignal>
#include <initializer_list>

namespace qs::platform {
namespace {

volatile std::sig_atomic_t gCaught = 0;

void RecordQuitSignal(int signal) {
    if (gCaught == 0) {
        gCaught = signal;
    }
}

} // namespace

void CatchQuitSignals() {
    struct sigaction action {};
    action.sa_handler = RecordQuitSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted reads and writes go on: the program looks at the flag between its steps.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
}

int CaughtQuitSignal() {
    return static_cast<int>(gCaught);
}

} // namespace qs::platform
