// The shape of an LZHUF stream: window, match lengths and the adaptive code's alphabet. Every
// stream ever written depends on these numbers.
#pragma once

#include <array>
#include <cstdint>

namespace qs::lzhuf {

inline constexpr int kWindow = 4096;
inline constexpr int kWindowMask = kWindow - 1;
inline constexpr int kLongest = 32;                     // longest match
inline constexpr int kThreshold = 2;                    // matches this short go out as literals
inline constexpr int kStart = kWindow - kLongest;       // first current position of an encoder
inline constexpr int kWindowBytes = kWindow + kLongest; // the window and its tail: 4128

// Symbols: 256 literals, the end symbol, then match lengths 3..32 as 257..286.
inline constexpr int kEndSymbol = 256;
inline constexpr int kSymbols = 256 + 1 + (kLongest - kThreshold); // 287
inline constexpr int kNodes = 2 * kSymbols - 1;                    // 573
inline constexpr int kRoot = kNodes - 1;                           // 572
inline constexpr unsigned kFrequencyLimit = 0x8000;

// Worst case of one symbol, for the paths that run without suspension checks: the count limit
// keeps the tree under 24 levels and a position takes at most 14 bits, so a symbol with its
// position is at most 38 bits; a match writes at most 32 bytes.
inline constexpr int kMostSymbolBits = 24 + 14;

// The window outlives streams (the encoder looks beyond the end of a short input into what
// the previous stream left), so one window serves both directions.
using Window = std::array<std::uint8_t, kWindowBytes>;

inline constexpr int LengthOfSymbol(int symbol) {
    return symbol - (256 - kThreshold);
}
inline constexpr int SymbolOfLength(int length) {
    return length + (256 - kThreshold);
}
static_assert(LengthOfSymbol(257) == 3 && SymbolOfLength(kLongest) == kSymbols - 1);

} // namespace qs::lzhuf
