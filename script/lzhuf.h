// The resumable LZHUF coder: LZSS over a 4,096-byte window with an adaptive Huffman code.
// One coder state serves both directions; only one stream may be in progress at a time.
#pragma once

#include "util/fileio.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace qs {

class LzhufCodec {
public:
    LzhufCodec();
    ~LzhufCodec();
    LzhufCodec(const LzhufCodec&) = delete;
    LzhufCodec& operator=(const LzhufCodec&) = delete;

    // Consumes input[inPos..inLength) and fills output[outPos..outLength). Returns true when
    // it suspended for more input or room, false when the stream is complete. `final` says no
    // input follows this call's.
    bool EncodeStep(const std::uint8_t* input, std::uint8_t* output, std::size_t& inPos,
                    std::size_t& outPos, std::size_t inLength, std::size_t outLength, bool final);
    // Same conventions; false once the end symbol has been decoded.
    bool DecodeStep(const std::uint8_t* input, std::uint8_t* output, std::size_t& inPos,
                    std::size_t& outPos, std::size_t inLength, std::size_t outLength);
    // Abandons any stream in progress; the coder is idle afterwards.
    void ResetCodec();
    bool IsIdle() const;

    // Encodes data into the open file through a 16 KB buffer; with `final` the stream is
    // completed. Returns the bytes written, or -1 when a write failed.
    std::int32_t CompressToFile(const std::uint8_t* data, std::size_t length, FileHandle file,
                                bool final);

private:
    struct State;
    // Window, Huffman tree and match trees: about 140 KB, out of line.
    std::unique_ptr<State> state_;
};

// The program's single coder.
LzhufCodec& ProgramCodec();

} // namespace qs
