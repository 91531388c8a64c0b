// Decodes arbitrary bytes as an LZHUF stream, handed out in random pieces through random
// output areas, and checks that every split decodes the same and that a complete stream decodes
// as the plain reference coder decodes it. The same bytes also go through the encoder in pieces
// and must give the reference coder's stream and come back unchanged. One input in 32 is
// first stretched past 32,482 literals, so the adaptive tree is rebuilt on both sides of the
// comparison: a symmetric rebuild fault survives a round trip, never the reference.
#include "bench/lzhuf_reference.h"
#include "script/lzhuf.h"
#include "tests/script/lzhuf_drivers.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kMaxOutput = 1 << 20; // a damaged stream may expand without end
// Past the 32,482 symbols after which the first tree rebuild comes, with room to spare.
constexpr std::size_t kRebuildBytes = 40000;

// Small deterministic generator seeded from the input, for piece sizes.
struct Splitter {
    std::uint32_t state;
    std::size_t Next(std::size_t limit) {
        state = state * 1664525U + 1013904223U;
        return 1 + (state >> 8) % limit;
    }
};

using qs::lzhuf_test::CodecRun;

// Whole (no splitter) or in pieces of at most inMax input bytes and outMax bytes of room.
CodecRun Decode(const std::uint8_t* data, std::size_t size, Splitter* split, std::size_t inMax,
                std::size_t outMax) {
    qs::LzhufCodec codec;
    CodecRun run = qs::lzhuf_test::DecodeInPieces(
        codec, data, size, [&] { return split == nullptr ? std::size_t{0} : split->Next(inMax); },
        [&] { return split == nullptr ? outMax : split->Next(outMax); }, kMaxOutput);
    if (run.overran || run.stalled || (run.complete && !codec.IsIdle())) {
        std::abort();
    }
    codec.ResetCodec();
    return run;
}

std::vector<std::uint8_t> Encode(const std::uint8_t* data, std::size_t size, Splitter& split) {
    qs::LzhufCodec codec;
    CodecRun run = qs::lzhuf_test::EncodeInPieces(
        codec, data, size, [&] { return split.Next(300); }, [&] { return split.Next(64); });
    if (!run.complete || run.consumed != size) {
        std::abort();
    }
    return std::move(run.data);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) {
        return 0;
    }
    Splitter split{0};
    std::memcpy(&split.state, data, 4);
    data += 4;
    size -= 4;

    const CodecRun whole = Decode(data, size, nullptr, size, 1 << 16);
    const CodecRun pieces = Decode(data, size, &split, 64, 40);
    // Splits change nothing, as long as both stopped for the same reason.
    if (whole.data.size() < kMaxOutput && pieces.data.size() < kMaxOutput) {
        if (whole.complete != pieces.complete || whole.data != pieces.data ||
            whole.consumed != pieces.consumed) {
            std::abort();
        }
    }

    // A complete stream decodes as the reference decodes it, and ends where it ends.
    if (whole.complete && whole.data.size() < kMaxOutput) {
        lzhuf_reference::Coder reference;
        std::size_t consumed = 0;
        if (reference.Decode(data, size, &consumed) != whole.data || consumed != whole.consumed) {
            std::abort();
        }
    }

    std::vector<std::uint8_t> input(data, data + size);
    if ((split.state & 0x1F) == 0 && !input.empty()) {
        // Mostly literals: every byte of the input, each followed by generated noise.
        std::vector<std::uint8_t> stretched;
        stretched.reserve(kRebuildBytes + input.size());
        for (std::size_t i = 0; stretched.size() < kRebuildBytes; ++i) {
            stretched.push_back(input[i % input.size()]);
            stretched.push_back(static_cast<std::uint8_t>(split.Next(256)));
        }
        input = std::move(stretched);
    }
    const std::vector<std::uint8_t> stream = Encode(input.data(), input.size(), split);
    lzhuf_reference::Coder reference;
    if (stream != reference.Encode(input.data(), input.size())) {
        std::abort();
    }
    const CodecRun back = Decode(stream.data(), stream.size(), &split, 512, 512);
    if (!back.complete || back.consumed != stream.size() || back.data != input) {
        std::abort();
    }
    return 0;
}
