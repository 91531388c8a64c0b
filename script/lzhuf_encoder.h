// The encoding direction of the resumable coder.
//
// The stream is coded one symbol at a time: the longest match at the current position (or a
// literal), then as many input bytes as the symbol covered replace the oldest bytes of the
// window, each position leaving and entering the match trees. A call runs whole symbols
// without suspension checks while at least a full match of input and 8 bytes of room remain,
// and goes stage by stage (fill, code, drain, read, finish) only near the ends of the areas,
// where each stage may suspend and a later call resumes it.
#pragma once

#include "script/lzhuf_areas.h"
#include "script/lzhuf_bits.h"
#include "script/lzhuf_format.h"
#include "script/lzhuf_huffman.h"
#include "script/lzhuf_match.h"

#include <cstdint>

namespace qs::lzhuf {

class Encoder {
public:
    Encoder(Window& window, AdaptiveTree& tree) : window_(window), tree_(tree), finder_(window) {}

    // Starts a stream when none is in progress; true when it suspended for input or room,
    // false when the stream is complete (the encoder is idle again).
    bool Step(Areas& areas, bool final);
    bool Busy() const { return phase_ != Phase::kIdle; }
    // Abandons a stream in progress.
    void Abandon();

private:
    enum class Phase : std::uint8_t {
        kIdle,
        kFill,   // reading the first bytes into the window
        kCode,   // the symbol at the current position is next
        kDrain,  // whole bytes of the last symbol wait for room
        kRead,   // reading the bytes that replace the ones just coded
        kFinish, // end symbol coded, its bytes wait for room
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
        bool final;
        BitWriter bits;
        int oldest;   // window position that leaves next
        int current;  // the position coded next
        int ahead;    // bytes from the current position on that are input (32 until input ends)
        int coded;    // bytes the last symbol covered
        int replaced; // of those, replaced so far
    };

    void Start();
    void RunFast(Cursor& k);
    Outcome Advance(Cursor& k);
    Outcome Fill(Cursor& k);
    [[gnu::always_inline]] void CodeSymbol(Cursor& k);
    void CodeEnd(Cursor& k);
    [[gnu::always_inline]] void Replace(Cursor& k, std::uint8_t byte);
    Outcome Read(Cursor& k);
    void SlideOut(Cursor& k);
    [[gnu::always_inline]] void Put(Cursor& k, int symbol);

    Window& window_;
    AdaptiveTree& tree_;
    MatchFinder finder_;

    // Saved between calls.
    Phase phase_ = Phase::kIdle;
    BitWriter bits_;
    int oldest_ = 0;
    int current_ = 0;
    int ahead_ = 0;
    int coded_ = 0;
    int replaced_ = 0;
};

} // namespace qs::lzhuf
