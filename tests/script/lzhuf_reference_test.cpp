// The resumable coder against a plain textbook coder of the same algorithm: many streams of
// mixed kinds and sizes, one coder instance carried through all of them as the program does,
// so that leftovers of earlier streams in the shared window are part of what is compared.
#include "bench/lzhuf_reference.h"
#include "script/lzhuf.h"
#include "script/lzhuf_drivers.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace qs {
namespace {

using Bytes = std::vector<std::uint8_t>;

enum class Kind { kText, kBinary, kRandom, kRuns, kFewSymbols };

// Words and numbers, like a script.
Bytes MakeText(std::size_t size, std::mt19937& rng) {
    static const char* const kWords[] = {"[FILES]", "DISK", "=", "\r\n",      "setup", " ",
                                         "C:\\",    ",",    "1", "WINDOWS\\", "group", "README"};
    std::string text;
    while (text.size() < size) {
        text += kWords[rng() % std::size(kWords)];
        if (rng() % 5 == 0) {
            text += std::to_string(rng() % 5000);
        }
    }
    text.resize(size);
    return Bytes(text.begin(), text.end());
}

// Records of small integers with copies of earlier stretches, like machine code and tables.
Bytes MakeBinary(std::size_t size, std::mt19937& rng) {
    Bytes data;
    while (data.size() < size) {
        if (data.size() > 64 && rng() % 3 == 0) {
            const std::size_t from = rng() % (data.size() - 32);
            const std::size_t count = 3 + rng() % 40;
            for (std::size_t i = 0; i < count; ++i) {
                data.push_back(data[from + i]);
            }
        } else {
            const std::uint32_t value = rng() % 4 == 0 ? rng() : rng() % 300;
            for (int i = 0; i < 4; ++i) {
                data.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
            }
        }
    }
    data.resize(size);
    return data;
}

Bytes Make(Kind kind, std::size_t size, std::mt19937& rng) {
    switch (kind) {
    case Kind::kText:
        return MakeText(size, rng);
    case Kind::kBinary:
        return MakeBinary(size, rng);
    case Kind::kRandom: {
        Bytes data(size);
        for (auto& b : data) {
            b = static_cast<std::uint8_t>(rng());
        }
        return data;
    }
    case Kind::kRuns: {
        // Long runs (full 32-byte matches at distance 1) broken now and then.
        Bytes data(size);
        std::uint8_t value = ' ';
        for (auto& b : data) {
            if (rng() % 200 == 0) {
                value = static_cast<std::uint8_t>(rng());
            }
            b = value;
        }
        return data;
    }
    case Kind::kFewSymbols: {
        // Few distinct bytes: many equal-length candidates, so the nearest-match rule and long
        // runs of equal counts in the Huffman tree both get exercised, and rebuilds come early.
        Bytes data(size);
        for (auto& b : data) {
            b = static_cast<std::uint8_t>('a' + rng() % 3);
        }
        return data;
    }
    }
    return {};
}

// The resumable interface in random input pieces and output areas.
Bytes EncodeInPieces(LzhufCodec& codec, const Bytes& data, std::mt19937& rng) {
    const lzhuf_test::CodecRun run = lzhuf_test::EncodeInPieces(
        codec, data.data(), data.size(), [&rng] { return 1 + rng() % 20000; },
        [&rng] { return 1 + rng() % 9000; });
    EXPECT_TRUE(run.complete) << "the encoder overran its areas or stalled";
    return run.data;
}

lzhuf_test::CodecRun DecodeInPieces(LzhufCodec& codec, const Bytes& stream, std::mt19937& rng) {
    return lzhuf_test::DecodeInPieces(
        codec, stream.data(), stream.size(), [&rng] { return 1 + rng() % 20000; },
        [&rng] { return 1 + rng() % 30000; });
}

struct Case {
    const char* name;
    unsigned seed;
    int streams;
    std::size_t maxSize;
};

const Case kCases[] = {
    {"tiny streams, where the window's leftovers show", 11, 300, 70},
    {"small streams", 12, 120, 5000},
    {"streams up to 200 KB, past the first tree rebuilds", 13, 30, 200000},
};

TEST(LzhufReferenceTest, SameStreamsAsThePlainCoder) {
    for (const Case& test : kCases) {
        SCOPED_TRACE(test.name);
        std::mt19937 rng(test.seed);
        LzhufCodec codec;
        lzhuf_reference::Coder reference;
        for (int n = 0; n < test.streams; ++n) {
            const auto kind = static_cast<Kind>(rng() % 5);
            const std::size_t size = rng() % (test.maxSize + 1);
            const Bytes data = Make(kind, size, rng);
            SCOPED_TRACE("stream " + std::to_string(n) + ", kind " +
                         std::to_string(static_cast<int>(kind)) + ", " + std::to_string(size) +
                         " bytes");

            const Bytes expected = reference.Encode(data.data(), data.size());
            const Bytes stream = EncodeInPieces(codec, data, rng);
            ASSERT_EQ(stream, expected);
            ASSERT_TRUE(codec.IsIdle());

            // Sometimes encode again straight away, so that a stream also starts from what an
            // encoder (not a decoder) left in the window.
            if (rng() % 3 == 0) {
                continue;
            }
            // Trailing bytes after the stream must be left alone by both decoders.
            Bytes followed = stream;
            followed.push_back(0x5A);
            followed.push_back(0xA5);
            const lzhuf_test::CodecRun ours = DecodeInPieces(codec, followed, rng);
            ASSERT_TRUE(ours.complete);
            ASSERT_EQ(ours.data, data);
            ASSERT_EQ(ours.consumed, stream.size());

            std::size_t consumed = 0;
            ASSERT_EQ(reference.Decode(followed.data(), followed.size(), &consumed), data);
            ASSERT_EQ(consumed, stream.size());
        }
    }
}

} // namespace
} // namespace qs
