/*
 * Sleeps for the given milliseconds, split into seconds and nanoseconds; 1500 gives 1 s and
 * 500000000 ns.
 */
#include "platform/pause.h"

#include <ctime>

namespace qs::platform {

void PauseFor(std::uint32_t milliseconds) {
    timespec wanted{static_cast<time_t>(milliseconds / 1000),
                    static_cast<long>(milliseconds % 1000) * 1000000L};
    ::nanosleep(&wanted, nullptr);
}

} // namespace qs::platform
