/*
 * Gives 64 bits from getrandom without blocking; when fewer come back, it mixes the monotonic
 * clock in nanoseconds with the process id shifted into the upper half.
 */
#include "platform/random_bits.h"

#include <ctime>
#include <sys/random.h>
#include <unistd.h>

namespace qs::platform {

std::uint64_t HostRandomBits() {
    std::uint64_t bits = 0;
    if (::getrandom(&bits, sizeof(bits), GRND_NONBLOCK) == static_cast<ssize_t>(sizeof(bits))) {
        return bits;
    }
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return (static_cast<std::uint64_t>(now.tv_sec) * 1000000000ULL +
            static_cast<std::uint64_t>(now.tv_nsec)) ^
           (static_cast<std::uint64_t>(::getpid()) << 32);
}

} // namespace qs::platform
