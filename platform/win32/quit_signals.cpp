#include "platform/quit_signals.h"

#include "platform/win32/quit_state.h"

#include <atomic>

namespace qs::platform {
namespace {

std::atomic<int> gCaught{0};

// The numbers a POSIX host gives the same requests: interrupt, hang-up, terminate.
constexpr int kInterrupt = 2;
constexpr int kHangUp = 1;
constexpr int kTerminate = 15;

BOOL WINAPI OnConsoleEvent(DWORD event) {
    RecordQuitRequest(event);
    // Handled: the program finishes its clean-up. (For a closed console or a shutdown the
    // system ends the program once this returns, after the grace it allows.)
    return TRUE;
}

} // namespace

void RecordQuitRequest(DWORD event) {
    int code = kTerminate;
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
        code = kInterrupt;
    } else if (event == CTRL_CLOSE_EVENT) {
        code = kHangUp;
    }
    int expected = 0;
    gCaught.compare_exchange_strong(expected, code);
    ::SetEvent(QuitEvent());
}

HANDLE QuitEvent() {
    static HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    return event;
}

void CatchQuitSignals() {
    ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

int CaughtQuitSignal() {
    return gCaught.load();
}

} // namespace qs::platform
