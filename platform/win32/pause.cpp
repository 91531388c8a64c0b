/*
 * Blocks the calling thread for the given milliseconds through Sleep.
 */
#include "platform/pause.h"

#include <windows.h>

namespace qs::platform {

void PauseFor(std::uint32_t milliseconds) {
    ::Sleep(milliseconds);
}

} // namespace qs::platform
