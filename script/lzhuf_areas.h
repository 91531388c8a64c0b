// The input and output areas of one call of the resumable coder, and how a stage of it ended.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qs::lzhuf {

struct Areas {
    const std::uint8_t* input;
    std::uint8_t* output;
    std::size_t inPos;
    std::size_t outPos;
    std::size_t inLength;
    std::size_t outLength;
};

// How one careful stage of a coder ended.
enum class Outcome : std::uint8_t {
    kGoOn,    // the stage is done; the next one may run
    kSuspend, // input or room ran out; the call returns and a later one continues here
    kEnd,     // the stream is complete
};

// Bytes left between pos and end (none when pos has passed end).
inline std::size_t Left(std::size_t pos, std::size_t end) {
    return pos < end ? end - pos : 0;
}

} // namespace qs::lzhuf
