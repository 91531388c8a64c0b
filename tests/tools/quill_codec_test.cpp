// quill lzhuf and quill inf2 end to end: the codec's known streams through files and through
// standard input and output, round trips, and the refusals of damaged or oversize input.
#include "platform/path.h"
#include "tools/quill_runner.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quilltest {
namespace {

// Text-like runs and noise, so that both matches and literals take part.
std::string SampleData(std::size_t size) {
    std::string data;
    data.reserve(size);
    // A fixed seed makes the sample the same on every run. Each step is a linear congruential
    // update whose unsigned arithmetic wraps modulo 2^32.
    std::uint32_t seed = 12345;
    while (data.size() < size) {
        seed = seed * 1103515245U + 12345U;
        // Bits from the upper half of the seed choose about one piece in three to be the repeated
        // script line, which gives the encoder matches to find. The other pieces give it literals.
        if ((seed >> 16) % 3 == 0) {
            data += "DISK1=Program files, version 3.0\r\n";
        } else {
            // Forty noise bytes, each taken from the top byte of a freshly stepped seed.
            for (int i = 0; i < 40; ++i) {
                seed = seed * 1103515245U + 12345U;
                data += static_cast<char>(seed >> 24);
            }
        }
    }
    // The last piece can overshoot by up to 40 bytes or one script line, so the result is cut to
    // exactly `size` bytes.
    data.resize(size);
    return data;
}

// The same fixture in every file whose cases are split by host.
using QuillCodec = QuillTest;

// The failure contract: status 1, nothing on standard output, one line on standard error
// that names the file.
void ExpectOneLineFailure(const Outcome& run, const std::string& file, const std::string& context) {
    // `context` tells which call of a case failed, because one case may call this more than once.
    EXPECT_EQ(run.status, 1) << context << ": " << run.err;
    EXPECT_EQ(Lines(run.err).size(), 1U) << context << ": " << run.err;
    // The file is looked for in standard error under the name HostSpelling gives it, not as passed
    // in.
    EXPECT_NE(run.err.find(qs::platform::HostSpelling(file)), std::string::npos)
        << context << ": " << run.err;
}

// One known stream: `name` labels the trace, `plain` is the input, and `stream` is the exact
// encoded bytes expected for it.
struct Vector {
    const char* name;
    std::string plain;
    std::string stream;
};

const std::vector<Vector>& KnownStreams() {
    // Built once on the first call and kept as a function-local static, so the returned reference
    // stays valid for every test.
    static const std::vector<Vector> vectors = {
        {"empty", "", std::string("\xC2", 1)},
        {"abc", "abc", std::string("\x23\x24\x25\xC2", 4)},
        {"55 a", std::string(55, 'a'), std::string("\x23\x23\x00\x6B\x00\x30\x80", 7)},
    };
    return vectors;
}

// Each vector is run through every way of naming input and output, and each one must give the same
// bytes.
TEST_F(QuillCodec, LzhufKnownStreamsThroughFilesAndStandardStreams) {
    for (const Vector& v : KnownStreams()) {
        SCOPED_TRACE(v.name);
        const std::string plain = dir_ / (std::string(v.name) + ".txt");
        const std::string packed = dir_ / (std::string(v.name) + ".lzh");
        WriteBytes(plain, v.plain);

        // File to file: status 0 and nothing on either standard stream.
        Outcome run = dir_.Quill({"lzhuf", "encode", plain, packed});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "");
        // Compared as hex strings so that a mismatch prints readable bytes.
        EXPECT_EQ(Hex(ReadBytes(packed)), Hex(v.stream));

        // Absent and "-" both mean the standard streams.
        run = dir_.Quill({"lzhuf", "encode"}, plain);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(Hex(run.out), Hex(v.stream));
        run = dir_.Quill({"lzhuf", "encode", "-", "-"}, plain);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(Hex(run.out), Hex(v.stream));

        // Decode with no output named writes the plain text to standard output.
        run = dir_.Quill({"lzhuf", "decode", packed});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, v.plain);
        const std::string unpacked = dir_ / (std::string(v.name) + ".out");
        // "-" as input reads the packed file from standard input while the output goes to a named
        // file.
        run = dir_.Quill({"lzhuf", "decode", "-", unpacked}, packed);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(Exists(unpacked));
        EXPECT_EQ(ReadBytes(unpacked), v.plain);
    }
}

TEST_F(QuillCodec, LzhufRoundTripOfSeveralPieces) {
    // Larger than the pieces the command reads, and long enough for the Huffman tree to be
    // rebuilt, so piece boundaries and the rebuild both fall inside the stream.
    const std::string data = SampleData(300'000);
    WriteBytes(dir_ / "data.bin", data);
    Outcome run = dir_.Quill({"lzhuf", "encode", dir_ / "data.bin", dir_ / "data.lzh"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string stream = ReadBytes(dir_ / "data.lzh");
    // The repeated script line in SampleData is what lets the stream come out shorter than the
    // data.
    EXPECT_LT(stream.size(), data.size());

    run = dir_.Quill({"lzhuf", "encode"}, dir_ / "data.bin");
    EXPECT_EQ(run.status, 0) << run.err;
    // EXPECT_TRUE on == keeps a failure from printing two strings of some 300 KB.
    EXPECT_TRUE(run.out == stream) << "standard output differs from the file output";

    run = dir_.Quill({"lzhuf", "decode", dir_ / "data.lzh", dir_ / "back.bin"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(ReadBytes(dir_ / "back.bin") == data);
    run = dir_.Quill({"lzhuf", "decode"}, dir_ / "data.lzh");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out == data);

    // The output may be the input itself: it is replaced only once the stream is complete.
    run = dir_.Quill({"lzhuf", "encode", dir_ / "data.bin", dir_ / "data.bin"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The replaced file must equal the stream the first encode produced from the same data.
    EXPECT_TRUE(ReadBytes(dir_ / "data.bin") == stream);
}

TEST_F(QuillCodec, LzhufDecodeRefusesAStreamWithoutItsEnd) {
    // A real stream of 200,000 bytes supplies the cut versions. The 4-byte abc stream without its
    // last byte covers the short case.
    const std::string data = SampleData(200'000);
    WriteBytes(dir_ / "data.bin", data);
    ASSERT_EQ(dir_.Quill({"lzhuf", "encode", dir_ / "data.bin", dir_ / "data.lzh"}).status, 0);
    const std::string stream = ReadBytes(dir_ / "data.lzh");
    const struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"cut in half", stream.substr(0, stream.size() / 2)},
        {"last byte missing", stream.substr(0, stream.size() - 1)},
        {"abc without its end", std::string("\x23\x24\x25", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string in = dir_ / "cut.lzh";
        const std::string out = dir_ / "cut.out";
        // The input and a sentinel output are rewritten for each case, so no case depends on the
        // one before.
        WriteBytes(in, c.bytes);
        WriteBytes(out, "kept");
        Outcome run = dir_.Quill({"lzhuf", "decode", in, out});
        // File to file, the message must name the damaged input.
        ExpectOneLineFailure(run, in, "file to file");
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(ReadBytes(out), "kept") << "a refused stream must not replace the output";

        // From standard input the message names "standard input" instead of a path.
        run = dir_.Quill({"lzhuf", "decode"}, in);
        ExpectOneLineFailure(run, "standard input", "standard streams");
    }
    // No temporary file is left behind beside the output.
    EXPECT_EQ(dir_.Strays({"data.bin", "data.lzh", "cut.lzh", "cut.out"}),
              std::vector<std::string>{});
}

TEST_F(QuillCodec, LzhufDecodeRefusesBytesAfterTheEndUnlessTold) {
    const std::string in = dir_ / "tail.lzh";
    // The 4-byte abc stream followed by the 7 bytes "garbage": 11 bytes in all.
    WriteBytes(in, std::string("\x23\x24\x25\xC2garbage", 11));
    WriteBytes(dir_ / "out", "kept");
    Outcome run = dir_.Quill({"lzhuf", "decode", in, dir_ / "out"});
    EXPECT_EQ(run.status, 1);
    // The message gives the offset where the stream ended. Here that is 4, the length of the abc
    // stream.
    EXPECT_EQ(run.err, "quill lzhuf decode: " + qs::platform::HostSpelling(in) +
                           ": the stream ends at byte 4, before the end of the input "
                           "(--ignore-trailing accepts bytes after the stream)\n");
    EXPECT_EQ(ReadBytes(dir_ / "out"), "kept");

    // With --ignore-trailing the trailing bytes are skipped. No output is named, so "abc" goes to
    // standard output.
    run = dir_.Quill({"lzhuf", "decode", "--ignore-trailing", in});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "abc");
    EXPECT_EQ(run.err, "");
}

TEST_F(QuillCodec, LzhufFilesThatCannotBeUsed) {
    WriteBytes(dir_ / "in.txt", "abc");
    // A directory fails both as input and as output.
    std::filesystem::create_directory(dir_ / "sub");
    WriteBytes(dir_ / "locked.lzh", "kept");
    // The read-only target checks that a refused write leaves its contents unchanged.
    MakeReadOnly(dir_ / "locked.lzh");
    const struct Case {
        std::vector<std::string> args;
        std::string named; // the file the message names
    } cases[] = {
        {{"lzhuf", "encode", dir_ / "missing.txt", dir_ / "x.lzh"}, dir_ / "missing.txt"},
        {{"lzhuf", "decode", dir_ / "missing.lzh"}, dir_ / "missing.lzh"},
        {{"lzhuf", "encode", dir_ / "sub"}, dir_ / "sub"},
        {{"lzhuf", "encode", dir_ / "in.txt", dir_ / "no/such/dir.lzh"}, dir_ / "no/such/dir.lzh"},
        {{"lzhuf", "encode", dir_ / "in.txt", dir_ / "sub"}, dir_ / "sub"},
        {{"lzhuf", "encode", dir_ / "in.txt", dir_ / "locked.lzh"}, dir_ / "locked.lzh"},
    };
    for (const Case& c : cases) {
        // The last argument is enough to tell the cases apart in a failure trace.
        SCOPED_TRACE(c.args.back());
        const Outcome run = dir_.Quill(c.args);
        // The subcommand word, "encode" or "decode", serves as the context.
        ExpectOneLineFailure(run, c.named, c.args[1]);
    }
    // A missing input must not leave an output file behind.
    EXPECT_FALSE(Exists(dir_ / "x.lzh"));
    EXPECT_EQ(ReadBytes(dir_ / "locked.lzh"), "kept");
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "sub"));
}

// Wrong calls have status 2, which sets them apart from status 1 for files that fail.
TEST_F(QuillCodec, WrongCallsExitWithTwo) {
    // In order: no subcommand, an unknown subcommand, too many arguments, inf2 with no subcommand,
    // pack with only an input, unpack with three paths, and an unknown inf2 subcommand.
    const std::vector<std::vector<std::string>> calls = {
        {"lzhuf"},
        {"lzhuf", "compress", "a"},
        {"lzhuf", "encode", "a", "b", "c"},
        {"inf2"},
        {"inf2", "pack", "a"},
        {"inf2", "unpack", "a", "b", "c"},
        {"inf2", "squash", "a", "b"},
    };
    for (const auto& call : calls) {
        const Outcome run = dir_.Quill(call);
        // The word count identifies which call failed.
        EXPECT_EQ(run.status, 2) << call.size() << " words: " << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(Lines(run.err).size(), 1U) << run.err;
    }
}

// --- inf2 -----------------------------------------------------------------------------------

TEST_F(QuillCodec, Inf2PacksTheSingleHeaderDocumentToItsKnownBytes) {
    WriteBytes(dir_ / "a.txt", "[A]\r\n");
    Outcome run = dir_.Quill({"inf2", "pack", dir_ / "a.txt", dir_ / "a.inf"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // After "INF2" come the length bytes 07 00, little-endian 7. That is the five bytes of
    // "[A]\r\n" plus the container's closing CR LF.
    EXPECT_EQ(Hex(ReadBytes(dir_ / "a.inf")), "49 4E 46 32 07 00 1D 03 1F E7 F3 37 77 30 80");
    run = dir_.Quill({"inf2", "unpack", dir_ / "a.inf", dir_ / "a.out"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBytes(dir_ / "a.out"), "[A]\r\n");
}

// The packed header is checked, and then unpacking must give the expected plain text.
TEST_F(QuillCodec, Inf2RoundTripKeepsEverySectionAndLine) {
    const struct Case {
        const char* name;
        std::string text;
        std::string plain; // what unpack writes back
    } cases[] = {
        {"example script", ReadBytes(kSourceDir + "/examples/example.txt"),
         ReadBytes(kSourceDir + "/examples/example.txt")},
        // Unknown sections, comments, blanks and LF-only line ends: every kept line survives.
        {"loose text",
         "; comment\n  [Odd Section]  \nkey = value \n\nno equals sign\r\n[APPLICATION]\r"
         "NAME=x\r\n",
         "[Odd Section]\r\nkey = value\r\nno equals sign\r\n\r\n[APPLICATION]\r\nNAME=x\r\n"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.text.empty() && c.plain != "") << "fixture missing";
        WriteBytes(dir_ / "in.txt", c.text);
        Outcome run = dir_.Quill({"inf2", "pack", dir_ / "in.txt", dir_ / "s.inf"});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string packed = ReadBytes(dir_ / "s.inf");
        // At least the four-byte tag and the two length bytes.
        ASSERT_GE(packed.size(), 6U);
        EXPECT_EQ(packed.substr(0, 4), "INF2");
        // The length is read little-endian from bytes 4 and 5. For example, 07 00 gives 7.
        const std::size_t length =
            static_cast<unsigned char>(packed[4]) |
            (static_cast<std::size_t>(static_cast<unsigned char>(packed[5])) << 8);
        EXPECT_EQ(length, c.plain.size() + 2) << "the text plus the container's closing CR LF";

        run = dir_.Quill({"inf2", "unpack", dir_ / "s.inf", dir_ / "out.txt"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(Exists(dir_ / "out.txt"));
        // For "loose text", the comment and the blank line after "key = value" are dropped and
        // spaces around lines are trimmed. LF and lone CR line ends come back as CR LF, and a
        // blank line is placed before the second header.
        EXPECT_EQ(ReadBytes(dir_ / "out.txt"), c.plain);
    }
}

// A script text of `length` bytes as the document writes it: one header and lines of
// 98 characters.
std::string ScriptOfLength(std::size_t length) {
    // The header takes 5 bytes, and each K line takes 2 + 96 + 2 = 100 bytes.
    std::string text = "[S]\r\n";
    // Full lines are added while one more still fits. That leaves `rest` below 100.
    while (text.size() + 100 <= length) {
        text += "K=" + std::string(96, 'v') + "\r\n";
    }
    // For 65,248 this gives 5 + 652 × 100 = 65,205, so `rest` is 43. The L line then holds 39 'w's
    // plus "L=" and CR LF.
    const std::size_t rest = length - text.size();
    if (rest > 0) {
        // Four of the `rest` bytes go to "L=" and CR LF, so the text ends exactly at `length`.
        text += "L=" + std::string(rest - 4, 'w') + "\r\n";
    }
    return text;
}

TEST_F(QuillCodec, Inf2PackTakesTheLongestTextAndRefusesOneByteMore) {
    // The container's text carries a closing CR LF of its own.
    const std::string longest = ScriptOfLength(65'250 - 2);
    // 65,248 bytes plus the closing CR LF makes 65,250, the largest text accepted.
    ASSERT_EQ(longest.size(), 65'248U);
    WriteBytes(dir_ / "longest.txt", longest);
    Outcome run = dir_.Quill({"inf2", "pack", dir_ / "longest.txt", dir_ / "longest.inf"});
    ASSERT_EQ(run.status, 0) << run.err;
    run = dir_.Quill({"inf2", "unpack", dir_ / "longest.inf", dir_ / "longest.out"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(ReadBytes(dir_ / "longest.out") == longest);

    // 65,249 bytes plus CR LF makes 65,251. This is the size the message must report.
    WriteBytes(dir_ / "over.txt", ScriptOfLength(65'250 - 1));
    // An oversize pack must neither create a new target nor touch an existing one.
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "existing target" : "new target");
        if (existing) {
            WriteBytes(dir_ / "over.inf", "kept");
        }
        run = dir_.Quill({"inf2", "pack", dir_ / "over.txt", dir_ / "over.inf"});
        ExpectOneLineFailure(run, dir_ / "over.txt", "oversize");
        EXPECT_NE(run.err.find("65251"), std::string::npos) << run.err;
        // The target exists afterwards only if it was written before the call.
        EXPECT_EQ(Exists(dir_ / "over.inf"), existing);
        if (existing) {
            EXPECT_EQ(ReadBytes(dir_ / "over.inf"), "kept");
        }
    }
}

TEST_F(QuillCodec, Inf2UnpackRefusesWhatIsNotASoundContainer) {
    WriteBytes(dir_ / "a.txt", "[A]\r\n");
    ASSERT_EQ(dir_.Quill({"inf2", "pack", dir_ / "a.txt", dir_ / "a.inf"}).status, 0);
    const std::string good = ReadBytes(dir_ / "a.inf");
    std::string longLength = good;
    // 65,251 is written into the little-endian length field, one above the largest accepted.
    longLength[4] = static_cast<char>(65'251 & 0xFF);
    longLength[5] = static_cast<char>(65'251 >> 8);
    std::string shortLength = good;
    shortLength[4] = 6; // the stream ends after 7 bytes, not at 6
    const struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"plain text", ReadBytes(kSourceDir + "/examples/example.txt")},
        {"header only", good.substr(0, 6)},
        {"cut inside the header", good.substr(0, 5)},
        {"empty file", ""},
        {"length above the limit", longLength},
        {"length shorter than the stream", shortLength},
        {"stream cut short", good.substr(0, good.size() - 2)},
    };
    // Each damaged container is unpacked twice: once to a new name, which must not appear, and
    // once over an existing file, which must keep its contents.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(dir_ / "bad.inf", c.bytes);
        Outcome run = dir_.Quill({"inf2", "unpack", dir_ / "bad.inf", dir_ / "bad.txt"});
        // The message names the container, not the output.
        ExpectOneLineFailure(run, dir_ / "bad.inf", c.name);
        EXPECT_FALSE(Exists(dir_ / "bad.txt"));

        WriteBytes(dir_ / "kept.txt", "kept");
        run = dir_.Quill({"inf2", "unpack", dir_ / "bad.inf", dir_ / "kept.txt"});
        EXPECT_EQ(run.status, 1);
        // A refused unpack leaves an existing output byte for byte as it was.
        EXPECT_EQ(ReadBytes(dir_ / "kept.txt"), "kept");
    }
}

TEST_F(QuillCodec, Inf2FilesThatCannotBeUsed) {
    WriteBytes(dir_ / "a.txt", "[A]\r\n");
    // A sound container is needed for the unpack cases, where only the output path is at fault.
    ASSERT_EQ(dir_.Quill({"inf2", "pack", dir_ / "a.txt", dir_ / "a.inf"}).status, 0);
    WriteBytes(dir_ / "locked", "kept");
    MakeReadOnly(dir_ / "locked");
    const struct Case {
        std::vector<std::string> args;
        std::string named;
    } cases[] = {
        {{"inf2", "pack", dir_ / "missing.txt", dir_ / "x.inf"}, dir_ / "missing.txt"},
        {{"inf2", "unpack", dir_ / "missing.inf", dir_ / "x.txt"}, dir_ / "missing.inf"},
        {{"inf2", "pack", dir_ / "a.txt", dir_ / "no/dir.inf"}, dir_ / "no/dir.inf"},
        {{"inf2", "unpack", dir_ / "a.inf", dir_ / "no/dir.txt"}, dir_ / "no/dir.txt"},
        {{"inf2", "pack", dir_ / "a.txt", dir_ / "locked"}, dir_ / "locked"},
        {{"inf2", "unpack", dir_ / "a.inf", dir_ / "locked"}, dir_ / "locked"},
    };
    for (const Case& c : cases) {
        // The subcommand and the first path identify the case.
        SCOPED_TRACE(c.args[1] + " " + c.args[2]);
        ExpectOneLineFailure(dir_.Quill(c.args), c.named, c.args[1]);
    }
    // Failed commands must create neither output.
    EXPECT_FALSE(Exists(dir_ / "x.inf"));
    EXPECT_FALSE(Exists(dir_ / "x.txt"));
    // Neither pack nor unpack may write through the read-only target.
    EXPECT_EQ(ReadBytes(dir_ / "locked"), "kept");
}

TEST_F(QuillCodec, Inf2EmptyScriptStillReplacesItsTargetSafely) {
    // Only blanks and comments: nothing is kept, yet each command leaves a file standing for
    // the empty script, and a read-only target stays as it is.
    WriteBytes(dir_ / "empty.txt", "; nothing here\r\n   \r\n");
    WriteBytes(dir_ / "old.inf", "old");
    Outcome run = dir_.Quill({"inf2", "pack", dir_ / "empty.txt", dir_ / "old.inf"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string packed = ReadBytes(dir_ / "old.inf");
    // Nothing is kept, so the length field is 2: only the closing CR LF.
    EXPECT_EQ(packed.substr(0, 6), std::string("INF2\x02\x00", 6));

    run = dir_.Quill({"inf2", "unpack", dir_ / "old.inf", dir_ / "empty.out"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Unpacking gives an empty file, which must still be created.
    EXPECT_TRUE(Exists(dir_ / "empty.out"));
    EXPECT_EQ(ReadBytes(dir_ / "empty.out"), "");

    WriteBytes(dir_ / "locked.txt", "kept");
    MakeReadOnly(dir_ / "locked.txt");
    WriteBytes(dir_ / "locked.inf", "kept");
    MakeReadOnly(dir_ / "locked.inf");
    // Even with nothing to write, a read-only target is refused, and the message names that
    // target.
    ExpectOneLineFailure(dir_.Quill({"inf2", "unpack", dir_ / "old.inf", dir_ / "locked.txt"}),
                         dir_ / "locked.txt", "unpack");
    ExpectOneLineFailure(dir_.Quill({"inf2", "pack", dir_ / "empty.txt", dir_ / "locked.inf"}),
                         dir_ / "locked.inf", "pack");
    EXPECT_EQ(ReadBytes(dir_ / "locked.txt"), "kept");
    EXPECT_EQ(ReadBytes(dir_ / "locked.inf"), "kept");
    EXPECT_EQ(dir_.Strays({"empty.txt", "old.inf", "empty.out", "locked.txt", "locked.inf"}),
              std::vector<std::string>{});
}

} // namespace
} // namespace quilltest
