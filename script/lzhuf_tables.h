// Fixed prefix code for the upper six bits of a match position, and the two 256-entry tables
// the decoder reads it with. Every stream ever written depends on these exact values.
#pragma once

#include <array>
#include <cstdint>

namespace qs::lzhuf {

inline constexpr int kPositionCodes = 64;

// Code lengths: 3 bits for entry 0, then 4, 5, 6, 7 and 8 bits for the following groups.
constexpr std::array<std::uint8_t, kPositionCodes> MakePositionLengths() {
    std::array<std::uint8_t, kPositionCodes> lengths{};
    for (int i = 0; i < kPositionCodes; ++i) {
        lengths[i] = i < 1 ? 3 : i < 4 ? 4 : i < 12 ? 5 : i < 24 ? 6 : i < 48 ? 7 : 8;
    }
    return lengths;
}

inline constexpr std::array<std::uint8_t, kPositionCodes> kPositionLength = MakePositionLengths();

// Canonical codes for those lengths in entry order, left-aligned in a byte.
constexpr std::array<std::uint8_t, kPositionCodes> MakePositionCodes() {
    std::array<std::uint8_t, kPositionCodes> codes{};
    unsigned code = 0;
    unsigned length = kPositionLength[0];
    for (int i = 0; i < kPositionCodes; ++i) {
        if (i > 0) {
            code = (code + 1) << (kPositionLength[i] - length);
            length = kPositionLength[i];
        }
        codes[i] = static_cast<std::uint8_t>(code << (8 - length));
    }
    return codes;
}

inline constexpr std::array<std::uint8_t, kPositionCodes> kPositionCode = MakePositionCodes();

// For every byte, the entry whose code is a prefix of it...
constexpr std::array<std::uint8_t, 256> MakeDecodeCode() {
    std::array<std::uint8_t, 256> table{};
    for (int i = 0; i < kPositionCodes; ++i) {
        const int span = 1 << (8 - kPositionLength[i]);
        for (int b = 0; b < span; ++b) {
            table[kPositionCode[i] + b] = static_cast<std::uint8_t>(i);
        }
    }
    return table;
}

// ...and that entry's code length.
constexpr std::array<std::uint8_t, 256> MakeDecodeLength() {
    std::array<std::uint8_t, 256> table{};
    for (int i = 0; i < kPositionCodes; ++i) {
        const int span = 1 << (8 - kPositionLength[i]);
        for (int b = 0; b < span; ++b) {
            table[kPositionCode[i] + b] = kPositionLength[i];
        }
    }
    return table;
}

inline constexpr std::array<std::uint8_t, 256> kDecodeCode = MakeDecodeCode();
inline constexpr std::array<std::uint8_t, 256> kDecodeLength = MakeDecodeLength();

static_assert(kPositionCode[0] == 0x00 && kPositionCode[1] == 0x20 && kPositionCode[4] == 0x50 &&
              kPositionCode[12] == 0x90 && kPositionCode[24] == 0xC0 && kPositionCode[48] == 0xF0 &&
              kPositionCode[63] == 0xFF);

} // namespace qs::lzhuf
