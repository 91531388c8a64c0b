// The quit requests of a terminal or a system shutting down (SIGINT, SIGTERM, SIGHUP on POSIX
// hosts), caught so that a program can finish its clean-up instead of being ended by them.
#pragma once

namespace qs::platform {

// From now on a quit request no longer ends the program: the first one is recorded for
// CaughtQuitSignal. Programs started later get the default handling back.
void CatchQuitSignals();

// The quit request caught so far (its signal number), or 0.
int CaughtQuitSignal();

} // namespace qs::platform
