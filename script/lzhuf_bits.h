// Bit input and output of the codec: a 64-bit accumulator, most significant bit first.
#pragma once

#include "script/lzhuf_bytes.h"

#include <cstddef>
#include <cstdint>

namespace qs::lzhuf {

// Collects codes and hands them out in whole bytes. Invariant: the `count` bits at the top of
// `acc` are the pending output; everything below them is zero.
struct BitWriter {
    std::uint64_t acc = 0;
    int count = 0;

    // Appends the low n bits of code. The caller drains before the pending bits could pass 64.
    void Put(std::uint32_t code, int n) {
        acc |= std::uint64_t{code} << (64 - count - n);
        count += n;
    }

    // Writes the pending whole bytes; needs 8 bytes of room, fewer than 8 bits stay.
    void DrainFast(std::uint8_t* output, std::size_t& op) {
        StoreBigEndian64(output + op, acc);
        const int whole = count >> 3;
        op += static_cast<std::size_t>(whole);
        acc = whole == 8 ? 0 : acc << (whole * 8);
        count &= 7;
    }

    // Writes pending whole bytes while room lasts; false when some are left for lack of room.
    bool Drain(std::uint8_t* output, std::size_t& op, std::size_t end) {
        while (count >= 8) {
            if (op >= end) {
                return false;
            }
            output[op++] = static_cast<std::uint8_t>(acc >> 56);
            acc <<= 8;
            count -= 8;
        }
        return true;
    }

    // The last partial byte goes out with zero bits.
    void Pad() { count = (count + 7) & ~7; }
};

// Takes whole bytes into an accumulator and hands out bits. Invariants: the top `count` bits of
// `acc` are the next bits of the stream and `count` is at most 63; the bits below them are
// either zero or the stream's following bits (a fast refill loads a whole word), never anything
// else, so a later refill may OR bytes over them. Bytes taken but not yet used are handed back
// before a call returns, so the caller's position never passes the last byte used.
struct BitReader {
    std::uint64_t acc = 0;
    int count = 0;

    // Fills to 56..63 bits; needs 8 readable bytes at input + ip.
    void RefillFast(const std::uint8_t* input, std::size_t& ip) {
        acc |= LoadBigEndian64(input + ip) >> count;
        const int taken = (63 - count) >> 3;
        ip += static_cast<std::size_t>(taken);
        count += taken * 8;
    }

    // Fills as far as the input allows, up to 56..63 bits.
    void Refill(const std::uint8_t* input, std::size_t& ip, std::size_t end) {
        if (ip < end && end - ip >= 8) {
            RefillFast(input, ip);
            return;
        }
        while (count <= 55 && ip < end) {
            acc |= std::uint64_t{input[ip++]} << (56 - count);
            count += 8;
        }
    }

    // The next n bits (1..32), right-aligned; count must be at least n.
    std::uint32_t Peek(int n) const { return static_cast<std::uint32_t>(acc >> (64 - n)); }
    void Skip(int n) {
        acc <<= n;
        count -= n;
    }

    // Gives back the whole bytes not yet used; fewer than 8 bits stay, and nothing below them.
    void HandBack(std::size_t& ip) {
        ip -= static_cast<std::size_t>(count / 8);
        count &= 7;
        acc = count == 0 ? 0 : acc & (~std::uint64_t{0} << (64 - count));
    }
};

} // namespace qs::lzhuf
