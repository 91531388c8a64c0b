// CRC-32 register arithmetic for the archive checksum, eight bytes per step.
#include "archive/arcv.h"

#include <array>
#include <cstring>

namespace qs {

namespace {

using CrcTables = std::array<std::array<std::uint32_t, 256>, 8>;

// Builds eight 256-entry tables at compile time. Table 0 is the one-byte table: each byte value is
// shifted right eight times, and the constant is XOR-ed in whenever a 1 bit falls out.
constexpr CrcTables MakeTables() {
    CrcTables tables{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t reg = i;
        for (int bit = 0; bit < 8; ++bit) {
            reg = (reg & 1U) != 0 ? (reg >> 1) ^ 0xEDB88320U : reg >> 1;
        }
        tables[0][i] = reg;
    }
    // tables[k][i] advances the register by k further zero bytes, so eight bytes fold at once.
    for (std::size_t k = 1; k < tables.size(); ++k) {
        for (std::uint32_t i = 0; i < 256; ++i) {
            const std::uint32_t prev = tables[k - 1][i];
            // Pushes entry k-1 one more zero byte through the register: its low byte is shifted
            // out and folded back in through table 0.
            tables[k][i] = (prev >> 8) ^ tables[0][prev & 0xFFU];
        }
    }
    return tables;
}

constexpr CrcTables kTables = MakeTables();

} // namespace

std::uint32_t ArcvChecksumUpdate(std::uint32_t reg, const std::uint8_t* data, std::size_t count) {
    while (count >= 8) {
        // The register is XOR-ed into the next four bytes, read little-endian, exactly as four
        // single-byte steps would XOR it in one byte at a time.
        const std::uint32_t low =
            reg ^
            (static_cast<std::uint32_t>(data[0]) | static_cast<std::uint32_t>(data[1]) << 8 |
             static_cast<std::uint32_t>(data[2]) << 16 | static_cast<std::uint32_t>(data[3]) << 24);
        // Each of the eight bytes goes through the table that carries it past the bytes that
        // follow it, so the first byte uses table 7 and the last uses table 0. The result is the
        // same register that eight single-byte steps give.
        reg = kTables[7][low & 0xFFU] ^ kTables[6][(low >> 8) & 0xFFU] ^
              kTables[5][(low >> 16) & 0xFFU] ^ kTables[4][low >> 24] ^ kTables[3][data[4]] ^
              kTables[2][data[5]] ^ kTables[1][data[6]] ^ kTables[0][data[7]];
        data += 8;
        count -= 8;
    }
    // The 0 to 7 leftover bytes go one at a time. With count 0, the register comes back unchanged.
    for (std::size_t i = 0; i < count; ++i) {
        reg = kTables[0][(reg ^ data[i]) & 0xFFU] ^ (reg >> 8);
    }
    return reg;
}

// Returns the raw register with nothing applied after it. Feeding the same bytes in pieces through
// ArcvChecksumUpdate, starting from kArcvChecksumStart, gives the same value.
std::uint32_t ArcvChecksum(const std::uint8_t* data, std::size_t count) {
    return ArcvChecksumUpdate(kArcvChecksumStart, data, count);
}

} // namespace qs
