/*
 * Reports whether standard error is a console, and puts stdin, stdout and stderr into binary mode
 * so that no CR-LF translation happens on them.
 */
#include "platform/terminal.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace qs::platform {

bool StandardErrorIsTerminal() {
    DWORD mode = 0;
    // GetConsoleMode fails on a file or pipe handle, so a redirected stream counts as no terminal.
    return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != FALSE;
}

void UseBinaryStandardStreams() {
    (void)::_setmode(::_fileno(stdin), _O_BINARY);
    (void)::_setmode(::_fileno(stdout), _O_BINARY);
    (void)::_setmode(::_fileno(stderr), _O_BINARY);
}

} // namespace qs::platform
