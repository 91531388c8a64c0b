#include "platform/unique_name.h"

#include "platform/random_bits.h"

#include <atomic>
#include <cstdint>
#include <random>

namespace qs::platform {

namespace {

constexpr int kAttempts = 100;

} // namespace

std::string RandomSuffix() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    static std::atomic<std::uint64_t> counter{0};
    // From the host's generator, not the C++ library's, which the small launchers do not carry;
    // a count tells two draws apart should the generator be weak.
    const std::uint64_t seed = HostRandomBits() ^ (++counter * 0x9E3779B97F4A7C15ULL);
    std::mt19937_64 engine(seed);
    std::string suffix;
    for (int i = 0; i < 6; ++i) {
        suffix += kLetters[engine() % (sizeof(kLetters) - 1)];
    }
    return suffix;
}

HostResult CreateUniquelyNamed(const std::string& stem,
                               const std::function<HostResult(const std::string&)>& create,
                               std::string& name) {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::string candidate = stem + RandomSuffix();
        const HostResult created = create(candidate);
        if (created.error != DosError::kFileExists) {
            name = std::move(candidate);
            return created;
        }
    }
    return HostResult{-1, DosError::kFileExists};
}

} // namespace qs::platform
