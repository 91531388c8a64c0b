// The decoding direction of the resumable coder.
//
// Each symbol is found by walking the adaptive tree from the root (the first four levels in one
// step through the tree's root table when it has one, then one bit per level), and then
// counted; a literal goes to the window and the output, a match length is followed by its
// position and the match is copied from the window. A call decodes whole symbols without
// suspension checks while at least 8 input bytes and 32 bytes of room remain (the worst case
// of one symbol), and goes stage by stage only near the ends of the areas, where each stage
// may suspend and a later call resumes it.
#pragma once

#include "script/lzhuf_areas.h"
#include "script/lzhuf_bits.h"
#include "script/lzhuf_format.h"
#include "script/lzhuf_huffman.h"

#include <cstdint>

namespace qs::lzhuf {

class Decoder {
public:
    Decoder(Window& window, AdaptiveTree& tree) : window_(window), tree_(tree) {}

    // Starts a stream when none is in progress; true when it suspended for input or room,
    // false once the end symbol has been decoded (the decoder is idle again).
    bool Step(Areas& areas);
    bool Busy() const { return phase_ != Phase::kIdle; }
    // Abandons a stream in progress.
    void Abandon();

private:
    enum class Phase : std::uint8_t {
        kIdle,
        kSymbol,       // the next symbol starts at the root
        kWalk,         // inside a walk down the tree, at node_
        kPosition,     // the first 8 bits of a match position are next
        kPositionTail, // the rest of the position
        kLiteral,      // a decoded byte waits for room
        kCopy,         // a match is being copied out
    };
    // The state a call works on, in locals; stored back when the call returns.
    struct Cursor {
        const std::uint8_t* input;
        std::uint8_t* output;
        std::uint8_t* window;
        std::size_t ip;
        std::size_t op;
        std::size_t inEnd;
        std::size_t outEnd;
        BitReader bits;
        int current; // window position written next
    };

    void Start();
    bool RunFast(Cursor& k);
    [[gnu::always_inline]] int WalkFast(BitReader& bits, const std::uint16_t* table) const;
    [[gnu::always_inline]] int PositionFast(BitReader& bits) const;
    [[gnu::always_inline]] void CopyMatch(Cursor& k, int from, int length);
    Outcome Advance(Cursor& k);
    Outcome Walk(Cursor& k);
    Outcome Counted(Cursor& k, int symbol);
    Outcome PositionHead(Cursor& k);
    Outcome PositionTail(Cursor& k);
    Outcome Literal(Cursor& k);
    Outcome Copy(Cursor& k);

    Window& window_;
    AdaptiveTree& tree_;

    // Saved between calls.
    Phase phase_ = Phase::kIdle;
    BitReader bits_;
    int current_ = 0;
    int node_ = 0;     // node of an interrupted walk
    int copyLeft_ = 0; // bytes of a match still to copy
    int from_ = 0;     // copy source
    int positionHigh_ = 0;
    int positionBits_ = 0;
    std::uint8_t pending_ = 0;
};

} // namespace qs::lzhuf
