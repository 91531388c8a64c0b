#include "platform/terminal.h"

#include <windows.h>

namespace qs::platform {

bool StandardErrorIsTerminal() {
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != FALSE;
}

} // namespace qs::platform
