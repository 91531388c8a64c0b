/*
 * Terminal checks on standard error; standard streams need no binary setup here.
 */
#include "platform/terminal.h"

#include <unistd.h>

namespace qs::platform {

bool StandardErrorIsTerminal() {
    return ::isatty(STDERR_FILENO) != 0;
}

void UseBinaryStandardStreams() {}

} // namespace qs::platform
