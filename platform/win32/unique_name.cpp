/*
 * Makes six-character suffixes of lowercase letters and digits, seeding a fresh 64-bit Mersenne
 * Twister on each call from random_device mixed with other per-call values.
 */
#include "platform/win32/unique_name.h"

#include <atomic>
#include <cstdint>
#include <random>
#include <windows.h>

namespace qs::platform {

std::string RandomSuffix() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    static std::atomic<std::uint64_t> counter{0};
    std::random_device device;
    std::uint64_t seed = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    // Tick count, process id and a counter that rises with each call are mixed in, so
    // random_device output alone does not fix the seed.
    seed ^= ::GetTickCount64() ^ (static_cast<std::uint64_t>(::GetCurrentProcessId()) << 20) ^
            (++counter * 0x9E3779B97F4A7C15ULL);
    std::mt19937_64 engine(seed);
    std::string suffix;
    for (int i = 0; i < 6; ++i) {
        // sizeof counts the terminating NUL, hence minus one: 36 choices.
        suffix += kLetters[engine() % (sizeof(kLetters) - 1)];
    }
    return suffix;
}

} // namespace qs::platform
