// The resumable protocol on top of the two directions: one coder state serves both, and only
// one stream is in progress at a time. A call continues the stream in progress whichever
// direction it asks for; an idle coder starts a new stream in the direction asked.
//
// The stages live in their own files: lzhuf_huffman (the adaptive tree), lzhuf_match (the
// encoder's match trees), lzhuf_bits (bit input and output), lzhuf_encoder and lzhuf_decoder.
#include "script/lzhuf.h"

#include "script/lzhuf_decoder.h"
#include "script/lzhuf_encoder.h"

#include <algorithm>
#include <vector>

namespace qs {

struct LzhufCodec::State {
    // The window outlives streams: the encoder only fills 0..4063 with blanks, so what lies
    // beyond the input of a short stream is whatever the previous stream left (zero at first).
    lzhuf::Window window{};
    lzhuf::AdaptiveTree tree;
    lzhuf::Encoder encoder{window, tree};
    lzhuf::Decoder decoder{window, tree};
};

LzhufCodec::LzhufCodec() : state_(std::make_unique<State>()) {}

LzhufCodec::~LzhufCodec() = default;

bool LzhufCodec::EncodeStep(const std::uint8_t* input, std::uint8_t* output, std::size_t& inPos,
                            std::size_t& outPos, std::size_t inLength, std::size_t outLength,
                            bool final) {
    lzhuf::Areas areas{input, output, inPos, outPos, inLength, outLength};
    // One stream at a time: a suspended decoding goes on, whichever call comes.
    const bool more =
        state_->decoder.Busy() ? state_->decoder.Step(areas) : state_->encoder.Step(areas, final);
    inPos = areas.inPos;
    outPos = areas.outPos;
    return more;
}

bool LzhufCodec::DecodeStep(const std::uint8_t* input, std::uint8_t* output, std::size_t& inPos,
                            std::size_t& outPos, std::size_t inLength, std::size_t outLength) {
    lzhuf::Areas areas{input, output, inPos, outPos, inLength, outLength};
    const bool more =
        state_->encoder.Busy() ? state_->encoder.Step(areas, false) : state_->decoder.Step(areas);
    inPos = areas.inPos;
    outPos = areas.outPos;
    return more;
}

void LzhufCodec::ResetCodec() {
    state_->encoder.Abandon();
    state_->decoder.Abandon();
}

bool LzhufCodec::IsIdle() const {
    return !state_->encoder.Busy() && !state_->decoder.Busy();
}

std::int32_t LzhufCodec::CompressToFile(const std::uint8_t* data, std::size_t length,
                                        FileHandle file, bool final) {
    constexpr std::size_t kBufferSize = 0x4000;
    std::vector<std::uint8_t> buffer(kBufferSize);
    std::size_t inPos = 0;
    std::int64_t total = 0;
    bool failed = false;
    bool more = true;
    // A failed write loses that buffer but the loop runs on, so the coder ends up exactly
    // where a successful call would leave it.
    while (inPos < length || (final && more)) {
        std::size_t outPos = 0;
        more = EncodeStep(data, buffer.data(), inPos, outPos, length, kBufferSize, final);
        if (outPos > 0) {
            const std::int32_t written =
                FileWrite(file, buffer.data(), static_cast<std::uint32_t>(outPos));
            if (written < 0) {
                failed = true;
            } else {
                total += written;
            }
        }
    }
    if (failed) {
        return -1;
    }
    return static_cast<std::int32_t>(std::min<std::int64_t>(total, INT32_MAX));
}

LzhufCodec& ProgramCodec() {
    static LzhufCodec codec;
    return codec;
}

} // namespace qs
