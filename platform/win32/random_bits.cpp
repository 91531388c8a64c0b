/*
 * Returns 64 random bits from the system's preferred generator.
 */
#include "platform/random_bits.h"

#include <windows.h>
// windows.h first: the cryptography header builds on its types.
#include <bcrypt.h>

namespace qs::platform {

std::uint64_t HostRandomBits() {
    std::uint64_t bits = 0;
    if (BCRYPT_SUCCESS(::BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(&bits), sizeof(bits),
                                         BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
        return bits;
    }
    // If the generator fails, the bits mix the performance counter, the milliseconds since
    // start-up and the process id shifted into the upper half.
    LARGE_INTEGER now{};
    ::QueryPerformanceCounter(&now);
    return static_cast<std::uint64_t>(now.QuadPart) ^ ::GetTickCount64() ^
           (static_cast<std::uint64_t>(::GetCurrentProcessId()) << 32);
}

} // namespace qs::platform
