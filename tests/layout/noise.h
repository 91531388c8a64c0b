// Bytes that do not compress, the same for the same seed.
#pragma once

#include <cstddef>
#include <random>
#include <string>

namespace qs::layout {

inline std::string Noise(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string out(size, '\0');
    for (char& c : out) {
        c = static_cast<char>(random() & 0xFF);
    }
    return out;
}

} // namespace qs::layout
