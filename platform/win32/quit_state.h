// The quit requests of a console (Ctrl+C, Ctrl+Break, the window closed, log-off, shutdown),
// shared by CatchQuitSignals and the wait for a started program.
#pragma once

#include <windows.h>

namespace qs::platform {

// Records the first request (as the signal number a POSIX host would give it) and wakes
// whoever waits on QuitEvent().
void RecordQuitRequest(DWORD event);
// A manual-reset event set by every quit request; a wait for a started program clears it when
// it begins (QuitSignalGuard), so that only requests made while it waits end it.
HANDLE QuitEvent();

} // namespace qs::platform
