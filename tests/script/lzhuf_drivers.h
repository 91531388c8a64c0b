// Drives the resumable LZHUF coder through a whole stream in pieces: the input handed out and
// the output room given a piece at a time, as the codec tests, the reference cross-check and the
// decoder fuzz target each need it. No test framework here: what a run saw comes back for the
// caller to check, so the fuzz target can use it too.
#pragma once

#include "script/lzhuf.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace qs::lzhuf_test {

using Bytes = std::vector<std::uint8_t>;

// The size of the next piece of input or output room; 0 stands for all the input that is left,
// or for room enough for everything.
using PieceSizes = std::function<std::size_t()>;

struct CodecRun {
    Bytes data;               // what came out
    bool complete = false;    // encoder: the stream ended; decoder: the end symbol was seen
    std::size_t consumed = 0; // input bytes taken
    bool overran = false;     // a call moved past the input it was given or the room
    bool stalled = false;     // a call neither took input nor gave output nor ended
};

// Encodes `size` bytes, with `final` only on the call that hands over the last piece.
inline CodecRun EncodeInPieces(LzhufCodec& codec, const std::uint8_t* data, std::size_t size,
                               const PieceSizes& inPieces, const PieceSizes& outPieces) {
    CodecRun run;
    std::size_t given = 0;
    std::size_t inPos = 0;
    for (bool more = true; more;) {
        if (inPos == given && given < size) {
            const std::size_t piece = inPieces();
            given = piece == 0 ? size : std::min(size, given + piece);
        }
        const std::size_t piece = outPieces();
        const std::size_t room = piece == 0 ? size + 64 : piece;
        Bytes out(room);
        std::size_t outPos = 0;
        const std::size_t before = inPos;
        more = codec.EncodeStep(data, out.data(), inPos, outPos, given, room, given == size);
        if (inPos > given || outPos > room) {
            run.overran = true;
            break;
        }
        run.data.insert(run.data.end(), out.begin(),
                        out.begin() + static_cast<std::ptrdiff_t>(outPos));
        if (more && inPos == before && outPos == 0 && (inPos < given || given == size)) {
            run.stalled = true;
            break;
        }
    }
    run.complete = !run.overran && !run.stalled;
    run.consumed = inPos;
    return run;
}

// Decodes until the end symbol, until the input runs out, or until `maxOutput` bytes came out
// (a damaged stream may expand without end).
inline CodecRun DecodeInPieces(LzhufCodec& codec, const std::uint8_t* stream, std::size_t size,
                               const PieceSizes& inPieces, const PieceSizes& outPieces,
                               std::size_t maxOutput = std::numeric_limits<std::size_t>::max()) {
    CodecRun run;
    std::size_t given = 0;
    std::size_t inPos = 0;
    bool filled = false; // the last call may have stopped for room, not for input
    while (run.data.size() < maxOutput) {
        if (inPos == given && !filled) {
            if (given == size) {
                break; // suspended for input with none left
            }
            const std::size_t piece = inPieces();
            given = piece == 0 ? size : std::min(size, given + piece);
        }
        const std::size_t piece = outPieces();
        const std::size_t room = piece == 0 ? std::size_t{1} << 16 : piece;
        Bytes out(room);
        std::size_t outPos = 0;
        const std::size_t before = inPos;
        const bool more = codec.DecodeStep(stream, out.data(), inPos, outPos, given, room);
        if (inPos > given || outPos > room) {
            run.overran = true;
            break;
        }
        filled = outPos == room;
        run.data.insert(run.data.end(), out.begin(),
                        out.begin() + static_cast<std::ptrdiff_t>(outPos));
        if (!more) {
            run.complete = true;
            break;
        }
        if (inPos == before && outPos == 0 && inPos < given) {
            run.stalled = true;
            break;
        }
    }
    run.consumed = inPos;
    return run;
}

} // namespace qs::lzhuf_test
