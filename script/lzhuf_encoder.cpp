#include "script/lzhuf_encoder.h"

#include "script/lzhuf_tables.h"

#include <algorithm>
#include <cstring>

namespace qs::lzhuf {

void Encoder::Start() {
    tree_.Start();
    finder_.Clear();
    // The blanks stand for a history before the input; what lies after kStart is the previous
    // stream's, until the input replaces it.
    std::memset(window_.data(), ' ', kStart);
    bits_ = {};
    oldest_ = 0;
    current_ = kStart;
    ahead_ = 0;
    coded_ = 0;
    replaced_ = 0;
    phase_ = Phase::kFill;
}

void Encoder::Abandon() {
    phase_ = Phase::kIdle;
    bits_ = {};
}

bool Encoder::Step(Areas& areas, bool final) {
    if (phase_ == Phase::kIdle) {
        Start();
    }
    Cursor k{areas.input,    areas.output,    window_.data(), areas.inPos, areas.outPos,
             areas.inLength, areas.outLength, final,          bits_,       oldest_,
             current_,       ahead_,          coded_,         replaced_};
    Outcome outcome;
    do {
        if (phase_ == Phase::kCode) {
            RunFast(k);
        }
        outcome = Advance(k);
    } while (outcome == Outcome::kGoOn);

    areas.outPos = k.op;
    oldest_ = k.oldest;
    current_ = k.current;
    if (outcome == Outcome::kEnd) {
        phase_ = Phase::kIdle;
        areas.inPos = std::min(k.ip, k.inEnd);
        bits_ = {};
        return false;
    }
    areas.inPos = k.ip;
    bits_ = k.bits;
    ahead_ = k.ahead;
    coded_ = k.coded;
    replaced_ = k.replaced;
    return true;
}

// Whole symbols with no suspension checks while the worst case of one fits: a symbol covers at
// most 32 input bytes, and its bits with the fewer than 8 left over drain into at most 8 bytes.
// Works on its own copy of the cursor, which nothing else sees, so it stays in registers.
void Encoder::RunFast(Cursor& outer) {
    Cursor k = outer;
    while (k.ahead > 0 && Left(k.ip, k.inEnd) >= kLongest && Left(k.op, k.outEnd) >= 8) {
        CodeSymbol(k);
        k.bits.DrainFast(k.output, k.op);
        while (k.replaced < k.coded) {
            Replace(k, k.input[k.ip++]);
        }
    }
    outer = k;
}

// One stage of the careful path; moves phase_ on when the stage is done.
Outcome Encoder::Advance(Cursor& k) {
    switch (phase_) {
    case Phase::kFill:
        if (Fill(k) == Outcome::kSuspend) {
            return Outcome::kSuspend;
        }
        phase_ = Phase::kCode;
        return Outcome::kGoOn;
    case Phase::kCode:
        if (k.ahead == 0) {
            CodeEnd(k);
            phase_ = Phase::kFinish;
        } else {
            CodeSymbol(k);
            phase_ = Phase::kDrain;
        }
        return Outcome::kGoOn;
    case Phase::kDrain:
        if (!k.bits.Drain(k.output, k.op, k.outEnd)) {
            return Outcome::kSuspend;
        }
        phase_ = Phase::kRead;
        return Outcome::kGoOn;
    case Phase::kRead:
        if (Read(k) == Outcome::kSuspend) {
            return Outcome::kSuspend;
        }
        phase_ = Phase::kCode;
        return Outcome::kGoOn;
    case Phase::kFinish:
        return k.bits.Drain(k.output, k.op, k.outEnd) ? Outcome::kEnd : Outcome::kSuspend;
    case Phase::kIdle:
        break;
    }
    return Outcome::kEnd;
}

// Reads the first 32 bytes (fewer when the input ends first) after the blanks, then hangs the
// 32 positions before the first one and the first one itself into the match trees.
Outcome Encoder::Fill(Cursor& k) {
    while (k.ahead < kLongest) {
        if (k.ip < k.inEnd) {
            k.window[kStart + k.ahead] = k.input[k.ip++];
            ++k.ahead;
        } else if (k.final) {
            break;
        } else {
            return Outcome::kSuspend;
        }
    }
    for (int i = 1; i <= kLongest; ++i) {
        finder_.Insert<false>(kStart - i);
    }
    finder_.Insert<true>(kStart);
    return Outcome::kGoOn;
}

inline void Encoder::Put(Cursor& k, int symbol) {
    std::uint32_t code;
    int length;
    tree_.Code(symbol, code, length);
    k.bits.Put(code, length);
    tree_.Update(symbol);
}

// Codes the match at the current position (never longer than the input ahead), or a literal
// when it is shorter than three bytes. Between two drains the writer holds at most 7 old bits,
// a symbol of under 24 bits and a position of at most 14.
inline void Encoder::CodeSymbol(Cursor& k) {
    int length = std::min(finder_.MatchLength(), k.ahead);
    if (length <= kThreshold) {
        length = 1;
        Put(k, k.window[k.current]);
    } else {
        Put(k, SymbolOfLength(length));
        const int position = finder_.MatchPosition();
        const int high = position >> 6;
        k.bits.Put(kPositionCode[high] >> (8 - kPositionLength[high]), kPositionLength[high]);
        k.bits.Put(static_cast<std::uint32_t>(position & 0x3F), 6);
    }
    k.coded = length;
    k.replaced = 0;
}

void Encoder::CodeEnd(Cursor& k) {
    Put(k, kEndSymbol);
    k.bits.Pad();
}

// The oldest position leaves the trees and its byte is replaced by the next input byte (also
// in the tail that mirrors the window's first 31 bytes); the window moves on by one and the new
// current position enters its tree. Only the position after the coded bytes is coded next, so
// it alone needs its match.
inline void Encoder::Replace(Cursor& k, std::uint8_t byte) {
    finder_.Delete(k.oldest);
    k.window[k.oldest] = byte;
    if (k.oldest < kLongest - 1) {
        k.window[k.oldest + kWindow] = byte;
    }
    k.oldest = (k.oldest + 1) & kWindowMask;
    k.current = (k.current + 1) & kWindowMask;
    ++k.replaced;
    if (k.replaced == k.coded) {
        finder_.Insert<true>(k.current);
    } else {
        finder_.Insert<false>(k.current);
    }
}

Outcome Encoder::Read(Cursor& k) {
    while (k.replaced < k.coded) {
        if (k.ip >= k.inEnd) {
            if (!k.final) {
                return Outcome::kSuspend;
            }
            SlideOut(k);
            break;
        }
        Replace(k, k.input[k.ip++]);
    }
    return Outcome::kGoOn;
}

// The input has ended: the window slides over the rest of the coded bytes without new ones,
// and the bytes ahead of the current position shrink.
void Encoder::SlideOut(Cursor& k) {
    while (k.replaced < k.coded) {
        ++k.replaced;
        finder_.Delete(k.oldest);
        k.oldest = (k.oldest + 1) & kWindowMask;
        k.current = (k.current + 1) & kWindowMask;
        if (--k.ahead != 0) {
            if (k.replaced == k.coded) {
                finder_.Insert<true>(k.current);
            } else {
                finder_.Insert<false>(k.current);
            }
        }
    }
}

} // namespace qs::lzhuf
