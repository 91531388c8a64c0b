/*
 * POSIX keeps no hidden or system attributes: reading gives 0, and setting succeeds without doing
 * anything.
 */
#include "platform/hidden_system.h"

namespace qs::platform {

bool HiddenFollowsName() {
    return true;
}

unsigned HostHiddenSystem(const char* /*path*/) {
    return 0;
}

HostResult HostSetHiddenSystem(const char* /*path*/, unsigned /*flags*/) {
    return HostResult{0, 0};
}

} // namespace qs::platform
