#include "platform/unique_name.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <random>

namespace qs::platform {

namespace {

constexpr int kAttempts = 100;
constexpr std::uint16_t kNameExists = 80;

} // namespace

std::string RandomSuffix() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    static std::atomic<std::uint64_t> counter{0};
    std::random_device device;
    std::uint64_t seed = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    // Should the device be weak, the clock and a count still tell two draws apart.
    seed ^= static_cast<std::uint64_t>(
                std::chrono::high_resolution_clock::now().time_since_epoch().count()) ^
            (++counter * 0x9E3779B97F4A7C15ULL);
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
        if (created.error != kNameExists) {
            name = std::move(candidate);
            return created;
        }
    }
    return HostResult{-1, kNameExists};
}

} // namespace qs::platform
