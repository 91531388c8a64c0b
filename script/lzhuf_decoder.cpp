#include "script/lzhuf_decoder.h"

#include "script/lzhuf_tables.h"

#include <algorithm>
#include <cstring>

namespace qs::lzhuf {

void Decoder::Start() {
    tree_.Start();
    // Every position reads as a blank until written, so where the stream starts does not
    // change the output.
    std::memset(window_.data(), ' ', kWindowBytes);
    bits_ = {};
    current_ = kStart;
    phase_ = Phase::kSymbol;
}

void Decoder::Abandon() {
    phase_ = Phase::kIdle;
    bits_ = {};
}

bool Decoder::Step(Areas& areas) {
    if (phase_ == Phase::kIdle) {
        Start();
    }
    Cursor k{areas.input,    areas.output,    window_.data(), areas.inPos, areas.outPos,
             areas.inLength, areas.outLength, bits_,          current_};
    Outcome outcome;
    do {
        if (phase_ == Phase::kSymbol && !RunFast(k)) {
            outcome = Outcome::kEnd;
            break;
        }
        outcome = Advance(k);
    } while (outcome == Outcome::kGoOn);

    areas.outPos = k.op;
    current_ = k.current;
    if (outcome == Outcome::kEnd) {
        // Bits left in the last byte are padding.
        phase_ = Phase::kIdle;
        areas.inPos = std::min(k.ip - static_cast<std::size_t>(k.bits.count / 8), k.inEnd);
        bits_ = {};
        return false;
    }
    k.bits.HandBack(k.ip);
    areas.inPos = k.ip;
    bits_ = k.bits;
    return true;
}

// Whole symbols with no suspension checks while the worst case of one fits: 8 input bytes
// give at least 56 bits after a refill (a symbol and its position take at most 38), and 32
// bytes of room hold the longest match. False at the end symbol. Works on its own copy of the
// cursor, which nothing else sees, so it stays in registers.
bool Decoder::RunFast(Cursor& outer) {
    Cursor k = outer;
    AdaptiveTree& tree = tree_;
    bool more = true;
    while (Left(k.ip, k.inEnd) >= 8 && Left(k.op, k.outEnd) >= kLongest) {
        k.bits.RefillFast(k.input, k.ip);
        const int symbol = WalkFast(k.bits, tree.RootTable());
        tree.Update(symbol);
        if (symbol < 256) {
            k.window[k.current] = static_cast<std::uint8_t>(symbol);
            k.current = (k.current + 1) & kWindowMask;
            k.output[k.op++] = static_cast<std::uint8_t>(symbol);
            continue;
        }
        if (symbol == kEndSymbol) {
            more = false;
            break;
        }
        const int position = PositionFast(k.bits);
        CopyMatch(k, (k.current - position - 1) & kWindowMask, LengthOfSymbol(symbol));
    }
    outer = k;
    return more;
}

// The walk from the root to a leaf; the reader holds enough bits for any code.
inline int Decoder::WalkFast(BitReader& bits, const std::uint16_t* table) const {
    const std::int32_t* const sons = tree_.Sons();
    // A full-width index, so each step of this chain of loads needs no widening.
    std::ptrdiff_t at;
    std::uint64_t acc = bits.acc;
    int used;
    if (table != nullptr) {
        const unsigned entry = table[acc >> (64 - AdaptiveTree::kTableBits)];
        at = entry >> 4;
        used = static_cast<int>(entry & 15);
        acc <<= used;
    } else {
        at = sons[kRoot];
        used = 0;
    }
    while (at < kNodes) {
        at = sons[at + static_cast<std::ptrdiff_t>(acc >> 63)];
        acc <<= 1;
        ++used;
    }
    bits.acc = acc;
    bits.count -= used;
    return static_cast<int>(at) - kNodes;
}

// A match position: a prefix code for its upper six bits (3 to 8 bits long, read through a
// table indexed by the next 8 bits) followed by its lower six bits.
inline int Decoder::PositionFast(BitReader& bits) const {
    const unsigned head = bits.Peek(8);
    const int length = kDecodeLength[head];
    const auto low = static_cast<int>((bits.Peek(length + 6)) & 0x3F);
    bits.Skip(length + 6);
    return (kDecodeCode[head] << 6) | low;
}

// Copies a match of `length` bytes from window position `from`; the room is there. A match
// whose ends do not wrap and whose bytes written do not feed the copy itself (the source
// starts at least a length behind, or lies ahead) moves in whole words.
inline void Decoder::CopyMatch(Cursor& k, int from, int length) {
    std::uint8_t* const window = k.window;
    int at = k.current;
    if (length > kThreshold && ((at - from) & kWindowMask) >= length && from <= kWindow - length &&
        at <= kWindow - length) {
        CopyShort(window + at, k.output + k.op, window + from, length);
        k.current = (at + length) & kWindowMask;
        k.op += static_cast<std::size_t>(length);
        return;
    }
    for (int i = 0; i < length; ++i) {
        const std::uint8_t b = window[from];
        from = (from + 1) & kWindowMask;
        window[at] = b;
        at = (at + 1) & kWindowMask;
        k.output[k.op++] = b;
    }
    k.current = at;
}

// One stage of the careful path; moves phase_ on when the stage is done.
Outcome Decoder::Advance(Cursor& k) {
    switch (phase_) {
    case Phase::kSymbol:
        node_ = tree_.Sons()[kRoot];
        phase_ = Phase::kWalk;
        [[fallthrough]];
    case Phase::kWalk:
        return Walk(k);
    case Phase::kPosition:
        return PositionHead(k);
    case Phase::kPositionTail:
        return PositionTail(k);
    case Phase::kLiteral:
        return Literal(k);
    case Phase::kCopy:
        return Copy(k);
    case Phase::kIdle:
        break;
    }
    return Outcome::kEnd;
}

// Walks on from node_ one bit at a time while bits last.
Outcome Decoder::Walk(Cursor& k) {
    const std::int32_t* const sons = tree_.Sons();
    std::ptrdiff_t at = node_;
    while (at < kNodes) {
        if (k.bits.count == 0) {
            k.bits.Refill(k.input, k.ip, k.inEnd);
            if (k.bits.count == 0) {
                node_ = static_cast<int>(at);
                return Outcome::kSuspend;
            }
        }
        at = sons[at + static_cast<std::ptrdiff_t>(k.bits.Peek(1))];
        k.bits.Skip(1);
    }
    return Counted(k, static_cast<int>(at) - kNodes);
}

// A symbol has been walked to: count it and go on to what it stands for.
Outcome Decoder::Counted(Cursor& k, int symbol) {
    tree_.Update(symbol);
    if (symbol < 256) {
        k.window[k.current] = static_cast<std::uint8_t>(symbol);
        k.current = (k.current + 1) & kWindowMask;
        pending_ = static_cast<std::uint8_t>(symbol);
        phase_ = Phase::kLiteral;
        return Outcome::kGoOn;
    }
    if (symbol == kEndSymbol) {
        return Outcome::kEnd;
    }
    copyLeft_ = LengthOfSymbol(symbol);
    phase_ = Phase::kPosition;
    return Outcome::kGoOn;
}

Outcome Decoder::PositionHead(Cursor& k) {
    if (k.bits.count < 8) {
        k.bits.Refill(k.input, k.ip, k.inEnd);
        if (k.bits.count < 8) {
            return Outcome::kSuspend;
        }
    }
    positionHigh_ = static_cast<int>(k.bits.Peek(8));
    k.bits.Skip(8);
    positionBits_ = kDecodeLength[static_cast<unsigned>(positionHigh_)] - 2;
    phase_ = Phase::kPositionTail;
    return Outcome::kGoOn;
}

// The bits after the first 8: the rest of the prefix code and the lower six bits.
Outcome Decoder::PositionTail(Cursor& k) {
    if (k.bits.count < positionBits_) {
        k.bits.Refill(k.input, k.ip, k.inEnd);
        if (k.bits.count < positionBits_) {
            return Outcome::kSuspend;
        }
    }
    const unsigned extra = k.bits.Peek(positionBits_);
    k.bits.Skip(positionBits_);
    const unsigned low = (static_cast<unsigned>(positionHigh_) << positionBits_) | extra;
    const int position =
        (kDecodeCode[static_cast<unsigned>(positionHigh_)] << 6) | static_cast<int>(low & 0x3F);
    from_ = (k.current - position - 1) & kWindowMask;
    phase_ = Phase::kCopy;
    return Outcome::kGoOn;
}

Outcome Decoder::Literal(Cursor& k) {
    if (k.op >= k.outEnd) {
        return Outcome::kSuspend;
    }
    k.output[k.op++] = pending_;
    phase_ = Phase::kSymbol;
    return Outcome::kGoOn;
}

// Copies what is left of a match, as far as the room allows.
Outcome Decoder::Copy(Cursor& k) {
    if (k.op <= k.outEnd && k.outEnd - k.op >= static_cast<std::size_t>(copyLeft_)) {
        CopyMatch(k, from_, copyLeft_);
        copyLeft_ = 0;
        phase_ = Phase::kSymbol;
        return Outcome::kGoOn;
    }
    while (copyLeft_ > 0) {
        if (k.op >= k.outEnd) {
            return Outcome::kSuspend;
        }
        const std::uint8_t b = k.window[from_];
        from_ = (from_ + 1) & kWindowMask;
        k.window[k.current] = b;
        k.current = (k.current + 1) & kWindowMask;
        k.output[k.op++] = b;
        --copyLeft_;
    }
    phase_ = Phase::kSymbol;
    return Outcome::kGoOn;
}

} // namespace qs::lzhuf
