// Decodes arbitrary bytes as an LZHUF stream, handed out in random pieces through random
// output areas, and checks that every split decodes the same and that a complete stream decodes
// as the plain reference coder decodes it. The same bytes also go through the encoder in pieces
// and must give the reference coder's stream and come back unchanged. One input in 32 is
// first stretched past 32,482 literals, so the adaptive tree is rebuilt on both sides of the
// comparison: a symmetric rebuild fault survives a round trip, never the reference.
#include "bench/lzhuf_reference.h"
#include "script/lzhuf.h"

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

struct Result {
    std::vector<std::uint8_t> out;
    bool complete = false;
    std::size_t consumed = 0;
};

Result Decode(const std::uint8_t* data, std::size_t size, Splitter* split, std::size_t inMax,
              std::size_t outMax) {
    qs::LzhufCodec codec;
    Result result;
    std::vector<std::uint8_t> area(outMax);
    std::size_t given = 0;
    std::size_t inPos = 0;
    bool filled = false; // the last call may have stopped for room, not for input
    while (result.out.size() < kMaxOutput) {
        if (inPos == given && !filled) {
            if (given == size) {
                break;
            }
            given = split == nullptr ? size : std::min(size, given + split->Next(inMax));
        }
        const std::size_t room = split == nullptr ? outMax : split->Next(outMax);
        std::size_t outPos = 0;
        const bool more = codec.DecodeStep(data, area.data(), inPos, outPos, given, room);
        if (inPos > given || outPos > room) {
            std::abort();
        }
        filled = outPos == room;
        result.out.insert(result.out.end(), area.begin(), area.begin() + outPos);
        if (!more) {
            result.complete = true;
            if (!codec.IsIdle()) {
                std::abort();
            }
            break;
        }
    }
    result.consumed = inPos;
    codec.ResetCodec();
    return result;
}

std::vector<std::uint8_t> Encode(const std::uint8_t* data, std::size_t size, Splitter& split) {
    qs::LzhufCodec codec;
    std::vector<std::uint8_t> stream;
    std::vector<std::uint8_t> area(64);
    std::size_t given = 0;
    std::size_t inPos = 0;
    bool more = true;
    while (more) {
        if (inPos == given && given < size) {
            given = std::min(size, given + split.Next(300));
        }
        const std::size_t room = split.Next(area.size());
        std::size_t outPos = 0;
        more = codec.EncodeStep(data, area.data(), inPos, outPos, given, room, given == size);
        stream.insert(stream.end(), area.begin(), area.begin() + outPos);
    }
    return stream;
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

    const Result whole = Decode(data, size, nullptr, size, 1 << 16);
    const Result pieces = Decode(data, size, &split, 64, 40);
    // Splits change nothing, as long as both stopped for the same reason.
    if (whole.out.size() < kMaxOutput && pieces.out.size() < kMaxOutput) {
        if (whole.complete != pieces.complete || whole.out != pieces.out ||
            whole.consumed != pieces.consumed) {
            std::abort();
        }
    }

    // A complete stream decodes as the reference decodes it, and ends where it ends.
    if (whole.complete && whole.out.size() < kMaxOutput) {
        lzhuf_reference::Coder reference;
        std::size_t consumed = 0;
        if (reference.Decode(data, size, &consumed) != whole.out || consumed != whole.consumed) {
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
    const Result back = Decode(stream.data(), stream.size(), &split, 512, 512);
    if (!back.complete || back.consumed != stream.size() || back.out != input) {
        std::abort();
    }
    return 0;
}
