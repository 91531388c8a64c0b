// Word-sized loads, stores and short copies for the codec's inner loops.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace qs::lzhuf {

inline std::uint32_t LoadBigEndian32(const std::uint8_t* bytes) {
    std::uint32_t value;
    std::memcpy(&value, bytes, sizeof value);
    if constexpr (std::endian::native == std::endian::little) {
        value = __builtin_bswap32(value);
    }
    return value;
}

inline std::uint64_t LoadBigEndian64(const std::uint8_t* bytes) {
    std::uint64_t value;
    std::memcpy(&value, bytes, sizeof value);
    if constexpr (std::endian::native == std::endian::little) {
        value = __builtin_bswap64(value);
    }
    return value;
}

inline void StoreBigEndian64(std::uint8_t* bytes, std::uint64_t value) {
    if constexpr (std::endian::native == std::endian::little) {
        value = __builtin_bswap64(value);
    }
    std::memcpy(bytes, &value, sizeof value);
}

// Copies n bytes (sizeof(Word) .. 2 * sizeof(Word)) from source to both destinations with two
// overlapping words, reading them all before writing any, so a destination may overlap a
// source that lies ahead of it.
template <typename Word>
inline void CopyWords(std::uint8_t* first, std::uint8_t* second, const std::uint8_t* source,
                      int n) {
    Word head;
    Word tail;
    std::memcpy(&head, source, sizeof head);
    std::memcpy(&tail, source + n - static_cast<int>(sizeof tail), sizeof tail);
    std::memcpy(first, &head, sizeof head);
    std::memcpy(first + n - static_cast<int>(sizeof tail), &tail, sizeof tail);
    std::memcpy(second, &head, sizeof head);
    std::memcpy(second + n - static_cast<int>(sizeof tail), &tail, sizeof tail);
}

struct Bytes16 {
    std::uint64_t low;
    std::uint64_t high;
};

// n is 2..32.
inline void CopyShort(std::uint8_t* first, std::uint8_t* second, const std::uint8_t* source,
                      int n) {
    if (n >= 16) {
        CopyWords<Bytes16>(first, second, source, n);
    } else if (n >= 8) {
        CopyWords<std::uint64_t>(first, second, source, n);
    } else if (n >= 4) {
        CopyWords<std::uint32_t>(first, second, source, n);
    } else {
        CopyWords<std::uint16_t>(first, second, source, n);
    }
}

} // namespace qs::lzhuf
