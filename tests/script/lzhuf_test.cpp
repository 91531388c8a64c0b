// The LZHUF coder: known streams, the resumable protocol under every way of splitting input
// and output, tree rebuilds, and the promise never to read past a stream's last byte.
#include "bench/lzhuf_reference.h"
#include "script/lzhuf.h"
#include "script/lzhuf_drivers.h"
#include "script/lzhuf_tables.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace qs {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ToBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// How a call sequence hands out its areas: piece sizes for input and output (0 = all at once).
struct Feed {
    const char* name;
    std::size_t inPiece;  // input bytes per call; 0 = everything in the first call
    std::size_t outPiece; // output room per call; 0 = plenty
    bool randomPieces;    // piece sizes drawn from 1..inPiece / 1..outPiece instead
};

const Feed kFeeds[] = {
    {"one call", 0, 0, false},
    {"1-byte output", 0, 1, false},
    {"1-byte input", 1, 0, false},
    {"1-byte input and output", 1, 1, false},
    {"random input pieces", 700, 0, true},
    {"random input and output pieces", 300, 50, true},
    {"16 KB pieces", 16384, 16384, false},
};

std::size_t NextPiece(std::size_t piece, bool random, std::mt19937& rng) {
    if (!random || piece <= 1) {
        return piece;
    }
    return std::uniform_int_distribution<std::size_t>(1, piece)(rng);
}

lzhuf_test::PieceSizes Pieces(std::size_t piece, bool random, std::mt19937& rng) {
    return [piece, random, &rng] { return NextPiece(piece, random, rng); };
}

// Encodes with `final` only on the call that hands over the last piece.
Bytes Encode(LzhufCodec& codec, const Bytes& data, const Feed& feed, unsigned seed = 1) {
    std::mt19937 rng(seed);
    const lzhuf_test::CodecRun run = lzhuf_test::EncodeInPieces(
        codec, data.data(), data.size(), Pieces(feed.inPiece, feed.randomPieces, rng),
        Pieces(feed.outPiece, feed.randomPieces, rng));
    EXPECT_FALSE(run.overran);
    EXPECT_FALSE(run.stalled) << "encoder makes no progress";
    EXPECT_EQ(run.consumed, data.size());
    EXPECT_TRUE(codec.IsIdle());
    return run.data;
}

struct Decoded {
    Bytes data;
    bool complete = false; // the end symbol was seen
    std::size_t consumed = 0;
};

Decoded Decode(LzhufCodec& codec, const Bytes& stream, const Feed& feed, unsigned seed = 1) {
    std::mt19937 rng(seed);
    lzhuf_test::CodecRun run = lzhuf_test::DecodeInPieces(
        codec, stream.data(), stream.size(), Pieces(feed.inPiece, feed.randomPieces, rng),
        Pieces(feed.outPiece, feed.randomPieces, rng));
    EXPECT_FALSE(run.overran);
    EXPECT_FALSE(run.stalled) << "decoder makes no progress";
    return {std::move(run.data), run.complete, run.consumed};
}

Bytes EncodeOnce(const Bytes& data) {
    LzhufCodec codec;
    return Encode(codec, data, kFeeds[0]);
}

Bytes VariedText(std::size_t size, unsigned seed) {
    static const char* const kWords[] = {"DISK",    "install",   "Setup",      "=",   "\r\n",
                                         "[FILES]", "component", "README.TXT", "1",   "0",
                                         "C:\\",    "WINDOWS",   "ORV3D",      " ",   "program",
                                         "group",   "Tarnwell",  "version",    "2.8", "copy"};
    std::mt19937 rng(seed);
    std::string text;
    while (text.size() < size) {
        text += kWords[rng() % std::size(kWords)];
        if (rng() % 7 == 0) {
            text += std::to_string(rng() % 100000);
        }
    }
    text.resize(size);
    return ToBytes(text);
}

Bytes RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes data(size);
    for (auto& b : data) {
        b = static_cast<std::uint8_t>(rng());
    }
    return data;
}

// Mostly literals with a skewed byte distribution, so that a stream codes many symbols.
Bytes SkewedBytes(std::size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::geometric_distribution<int> skew(0.05);
    Bytes data(size);
    for (auto& b : data) {
        b = static_cast<std::uint8_t>(skew(rng));
    }
    return data;
}

TEST(LzhufTables, PositionCodeIsTheFixedPrefixCode) {
    using namespace lzhuf;
    // Group lengths and the first code of every group.
    const struct {
        int entry;
        int length;
        int code;
    } kCases[] = {{0, 3, 0x00},  {1, 4, 0x20},  {3, 4, 0x40},  {4, 5, 0x50},
                  {11, 5, 0x88}, {12, 6, 0x90}, {23, 6, 0xBC}, {24, 7, 0xC0},
                  {47, 7, 0xEE}, {48, 8, 0xF0}, {63, 8, 0xFF}};
    for (const auto& c : kCases) {
        EXPECT_EQ(kPositionLength[c.entry], c.length) << c.entry;
        EXPECT_EQ(kPositionCode[c.entry], c.code) << c.entry;
    }
    // Every byte decodes to the entry whose code is its prefix.
    for (int b = 0; b < 256; ++b) {
        const int entry = kDecodeCode[b];
        const int length = kDecodeLength[b];
        ASSERT_EQ(length, kPositionLength[entry]);
        const int mask = (0xFF << (8 - length)) & 0xFF;
        EXPECT_EQ(b & mask, kPositionCode[entry]) << b;
    }
}

TEST(LzhufVectors, KnownStreams) {
    const struct {
        const char* name;
        Bytes input;
        Bytes stream;
    } kCases[] = {
        {"empty", {}, {0xC2}},
        {"abc", ToBytes("abc"), {0x23, 0x24, 0x25, 0xC2}},
        {"55 times a", Bytes(55, 'a'), {0x23, 0x23, 0x00, 0x6B, 0x00, 0x30, 0x80}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        for (const Feed& feed : kFeeds) {
            SCOPED_TRACE(feed.name);
            LzhufCodec codec;
            EXPECT_EQ(Encode(codec, c.input, feed), c.stream);
            const Decoded back = Decode(codec, c.stream, feed);
            EXPECT_TRUE(back.complete);
            EXPECT_EQ(back.data, c.input);
            EXPECT_EQ(back.consumed, c.stream.size());
            EXPECT_TRUE(codec.IsIdle());
        }
    }
}

// Window positions a short input does not reach keep what the coder's previous stream left
// there (zero in a new coder), and the match finder sees them: the same text codes differently.
TEST(LzhufVectors, ShortInputSeesWhatThePreviousStreamLeft) {
    const Bytes text = ToBytes(" ba  b b bbb b");
    const Bytes fresh = {0xF1, 0x12, 0x11, 0xE1, 0x80, 0xF1, 0x00, 0x3B, 0xFB, 0xA0, 0x5C, 0x20};
    const Bytes afterRun = {0xF1, 0x12, 0x11, 0xE1, 0x80, 0xF1, 0x00, 0x3B, 0xFB, 0xA0, 0x3C, 0x20};
    LzhufCodec codec;
    EXPECT_EQ(Encode(codec, text, kFeeds[0]), fresh);
    LzhufCodec used;
    Encode(used, ToBytes(std::string(5000, 'a') + "abcab"), kFeeds[0]);
    EXPECT_EQ(Encode(used, text, kFeeds[1]), afterRun);
    for (const Bytes& stream : {fresh, afterRun}) {
        const Decoded back = Decode(codec, stream, kFeeds[0]);
        EXPECT_TRUE(back.complete);
        EXPECT_EQ(back.data, text);
    }
}

TEST(LzhufVectors, ProgramCodecIsOneSharedCoder) {
    EXPECT_EQ(&ProgramCodec(), &ProgramCodec());
    EXPECT_TRUE(ProgramCodec().IsIdle());
    EXPECT_EQ(Encode(ProgramCodec(), ToBytes("abc"), kFeeds[0]), Bytes({0x23, 0x24, 0x25, 0xC2}));
}

struct Sample {
    const char* name;
    Bytes data;
};

std::vector<Sample> Samples() {
    std::vector<Sample> samples;
    samples.push_back({"one byte", {0x00}});
    samples.push_back({"32 bytes", ToBytes("0123456789abcdefghijklmnopqrstuv")});
    samples.push_back({"33 bytes", ToBytes("0123456789abcdefghijklmnopqrstuvw")});
    samples.push_back({"blanks", Bytes(5000, ' ')});
    samples.push_back({"runs", ToBytes(std::string(100, 'x') + std::string(3, 'y') +
                                       std::string(4100, 'x') + "end")});
    samples.push_back({"script text", VariedText(9000, 3)});
    samples.push_back({"random", RandomBytes(6000, 5)});
    samples.push_back({"skewed", SkewedBytes(7000, 7)});
    Bytes period(10000);
    for (std::size_t i = 0; i < period.size(); ++i) {
        period[i] = static_cast<std::uint8_t>((i * 7) % 4099); // repeats just past the window
    }
    samples.push_back({"period beyond the window", period});
    return samples;
}

// Whatever the pieces, the stream is the one of a single call, and it decodes back whole.
TEST(LzhufProtocol, EveryFeedGivesTheSameStream) {
    for (const Sample& sample : Samples()) {
        SCOPED_TRACE(sample.name);
        const Bytes reference = EncodeOnce(sample.data);
        for (const Feed& feed : kFeeds) {
            SCOPED_TRACE(feed.name);
            for (unsigned seed : {1u, 2u}) {
                LzhufCodec codec;
                EXPECT_EQ(Encode(codec, sample.data, feed, seed), reference);
                const Decoded back = Decode(codec, reference, feed, seed);
                EXPECT_TRUE(back.complete);
                EXPECT_EQ(back.data, sample.data);
                EXPECT_EQ(back.consumed, reference.size());
                if (!feed.randomPieces) {
                    break;
                }
            }
        }
    }
}

// The first tree rebuild comes with the 32,482nd symbol; a megabyte goes through many. A round
// trip alone cannot see a rebuild fault that encoder and decoder share, so the plain reference
// coder is the oracle: the same stream from the same input, and the same bytes back.
TEST(LzhufProtocol, StreamsThroughTreeRebuildsMatchTheReferenceCoder) {
    const Sample kCases[] = {
        {"40,000 varied bytes", SkewedBytes(40000, 11)},
        {"200,000 skewed bytes, several rebuilds", SkewedBytes(200000, 14)},
        {"1 MB of text", VariedText(1 << 20, 12)},
        {"1 MB of random bytes", RandomBytes(1 << 20, 13)},
    };
    for (const Sample& sample : kCases) {
        SCOPED_TRACE(sample.name);
        LzhufCodec codec;
        const Bytes stream = Encode(codec, sample.data, kFeeds[0]);
        lzhuf_reference::Coder reference;
        EXPECT_TRUE(stream == reference.Encode(sample.data.data(), sample.data.size()))
            << "the stream differs from the reference coder's";
        std::size_t consumed = 0;
        EXPECT_TRUE(reference.Decode(stream.data(), stream.size(), &consumed) == sample.data);
        EXPECT_EQ(consumed, stream.size());

        EXPECT_EQ(Encode(codec, sample.data, kFeeds[5], 4), stream);
        const Decoded whole = Decode(codec, stream, kFeeds[0]);
        EXPECT_TRUE(whole.complete);
        EXPECT_TRUE(whole.data == sample.data);
        const Decoded pieces = Decode(codec, stream, kFeeds[5], 9);
        EXPECT_TRUE(pieces.complete);
        EXPECT_TRUE(pieces.data == sample.data);
    }
}

// Data behind a stream must stay unread, however the stream is handed out.
TEST(LzhufProtocol, DecoderStopsAtTheLastByteOfTheStream) {
    for (const Sample& sample : Samples()) {
        SCOPED_TRACE(sample.name);
        const Bytes stream = EncodeOnce(sample.data);
        Bytes followed = stream;
        followed.insert(followed.end(), {0xFF, 0x00, 0xAA, 0x55, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
        for (const Feed& feed : kFeeds) {
            SCOPED_TRACE(feed.name);
            LzhufCodec codec;
            const Decoded back = Decode(codec, followed, feed);
            EXPECT_TRUE(back.complete);
            EXPECT_EQ(back.consumed, stream.size());
            EXPECT_EQ(back.data, sample.data);
        }
    }
}

// An output area that is exactly full must still let the end symbol through.
TEST(LzhufProtocol, EndSymbolDecodesIntoAFullArea) {
    const Bytes stream = {0x23, 0x24, 0x25, 0xC2};
    LzhufCodec codec;
    Bytes out(3);
    std::size_t inPos = 0;
    std::size_t outPos = 0;
    EXPECT_FALSE(codec.DecodeStep(stream.data(), out.data(), inPos, outPos, stream.size(), 3));
    EXPECT_EQ(outPos, 3U);
    EXPECT_EQ(inPos, 4U);
    EXPECT_EQ(out, ToBytes("abc"));
}

TEST(LzhufProtocol, SuspensionsAndReset) {
    LzhufCodec codec;
    const Bytes text = VariedText(3000, 21);
    const Bytes stream = EncodeOnce(text);
    Bytes out(1 << 16);

    // Encoder without `final`: suspends once the piece is consumed, and stays in the stream.
    std::size_t inPos = 0;
    std::size_t outPos = 0;
    EXPECT_TRUE(codec.EncodeStep(text.data(), out.data(), inPos, outPos, 100, out.size(), false));
    EXPECT_EQ(inPos, 100U);
    EXPECT_FALSE(codec.IsIdle());
    // A call with nothing new and no `final` changes nothing.
    const std::size_t before = outPos;
    EXPECT_TRUE(codec.EncodeStep(text.data(), out.data(), inPos, outPos, 100, out.size(), false));
    EXPECT_EQ(outPos, before);
    codec.ResetCodec();
    EXPECT_TRUE(codec.IsIdle());

    // A truncated stream: the decoder suspends for input having used all it was given.
    inPos = 0;
    outPos = 0;
    const std::size_t cut = stream.size() / 2;
    EXPECT_TRUE(codec.DecodeStep(stream.data(), out.data(), inPos, outPos, cut, out.size()));
    EXPECT_EQ(inPos, cut);
    EXPECT_FALSE(codec.IsIdle());
    codec.ResetCodec();
    EXPECT_TRUE(codec.IsIdle());

    // After a reset in the middle of a stream, the next stream is unaffected.
    EXPECT_EQ(EncodeOnce(text), Encode(codec, text, kFeeds[0]));
    const Decoded back = Decode(codec, stream, kFeeds[0]);
    EXPECT_TRUE(back.complete);
    EXPECT_EQ(back.data, text);
}

// One stream at a time: a call of the other direction continues the suspended stream.
TEST(LzhufProtocol, EitherCallResumesTheSuspendedStream) {
    const Bytes text = VariedText(2000, 31);
    const Bytes stream = EncodeOnce(text);
    LzhufCodec codec;
    Bytes out(text.size());
    std::size_t inPos = 0;
    std::size_t outPos = 0;
    EXPECT_TRUE(codec.DecodeStep(stream.data(), out.data(), inPos, outPos, stream.size(), 10));
    EXPECT_FALSE(codec.EncodeStep(stream.data(), out.data(), inPos, outPos, stream.size(),
                                  out.size(), false));
    EXPECT_EQ(out, text);
    EXPECT_TRUE(codec.IsIdle());
}

// A damaged stream decodes to something or suspends; it never runs outside its areas.
TEST(LzhufProtocol, DamagedStreamsStayInsideTheirAreas) {
    const Bytes stream = EncodeOnce(VariedText(5000, 41));
    std::mt19937 rng(43);
    for (int round = 0; round < 200; ++round) {
        Bytes damaged = stream;
        damaged[rng() % damaged.size()] ^= static_cast<std::uint8_t>(1U << (rng() % 8));
        LzhufCodec codec;
        Bytes out(6000);
        std::size_t inPos = 0;
        std::size_t outPos = 0;
        const bool more =
            codec.DecodeStep(damaged.data(), out.data(), inPos, outPos, damaged.size(), out.size());
        EXPECT_LE(inPos, damaged.size());
        EXPECT_LE(outPos, out.size());
        EXPECT_EQ(codec.IsIdle(), !more);
    }
}

} // namespace
} // namespace qs
