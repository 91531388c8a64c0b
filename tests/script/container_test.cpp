// The INF2 container: exact bytes of a known script, round trips through the document, and
// every way a file is refused, with the codec idle after each.
#include "common/temp_dir.h"
#include "script/container.h"
#include "script/document.h"
#include "script/lzhuf.h"
#include "script/script_helpers.h"
#include "util/fileio.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace qs {
namespace {

using Bytes = std::string;

using test::ReadFile;
using test::TempDir;

// ASSERT_TRUE here only ends this helper on failure; the calling test goes on and reads whatever
// is at the path.
void WriteBytes(const std::string& path, const Bytes& bytes) {
    ASSERT_TRUE(test::WriteFile(path, bytes));
}

// A raw stream of `text`, without header.
Bytes Compress(const Bytes& text) {
    LzhufCodec codec;
    // The output buffer is the text size plus a quarter plus 64 bytes, so that text which does not
    // compress still fits; "abc\r\n" gets 5 + 1 + 64 = 70 bytes.
    Bytes stream(text.size() + text.size() / 4 + 64, '\0');
    std::size_t inPos = 0;
    std::size_t outPos = 0;
    // A single call with the final flag set must finish the whole stream, end mark included;
    // `more` coming back true would mean the buffer was too small.
    const bool more = codec.EncodeStep(reinterpret_cast<const std::uint8_t*>(text.data()),
                                       reinterpret_cast<std::uint8_t*>(stream.data()), inPos,
                                       outPos, text.size(), stream.size(), true);
    EXPECT_FALSE(more);
    stream.resize(outPos);
    return stream;
}

// Builds a file by hand: the magic, then the stored length as two bytes, low byte first, then the
// raw stream; 65251 is stored as E3 FE, and any length above 65535 keeps only its low 16 bits.
Bytes Container(std::size_t storedLength, const Bytes& stream) {
    Bytes file = "INF2";
    file += static_cast<char>(storedLength & 0xFF);
    file += static_cast<char>((storedLength >> 8) & 0xFF);
    return file + stream;
}

// The fifteen bytes the writer must produce for the one-line script "[A]\r\n", which also pins the
// coder's exact output.
const Bytes kSingleHeaderFile("\x49\x4E\x46\x32\x07\x00\x1D\x03\x1F\xE7\xF3\x37\x77\x30\x80", 15);

TEST(ContainerWrite, KnownScriptGivesKnownBytes) {
    TempDir dir;
    // Through the writer directly and through the document's compressed save.
    EXPECT_TRUE(WritePieces(dir / "direct.inf", {"[A]\r\n"}).ok());
    EXPECT_EQ(ReadFile(dir / "direct.inf"), kSingleHeaderFile);
    ScriptDocument document;
    document.AppendLine("[A]");
    // A document holding the line "[A]" must save to the same bytes as the writer given "[A]\r\n",
    // so the compressed save ends each line with CR LF.
    EXPECT_TRUE(document.Save(dir / "document.inf", true).ok());
    EXPECT_EQ(ReadFile(dir / "document.inf"), kSingleHeaderFile);
    EXPECT_EQ(ReadFile(std::string(QUILLSET_TEST_DATA) + "/script/single_header.inf"),
              kSingleHeaderFile);
    EXPECT_TRUE(ProgramCodec().IsIdle());
}

// Splitting the text into 37-byte pieces, with one empty piece among them, must not change a
// single byte of the file.
TEST(ContainerWrite, PiecesMakeTheSameFileAsOneText) {
    TempDir dir;
    const Bytes text = ScriptText(20000);
    EXPECT_TRUE(WritePieces(dir / "whole.inf", {text}).ok());
    std::vector<std::string_view> pieces;
    for (std::size_t at = 0; at < text.size(); at += 37) {
        pieces.push_back(std::string_view(text).substr(at, 37));
    }
    pieces.insert(pieces.begin() + 3, std::string_view());
    EXPECT_TRUE(WritePieces(dir / "pieces.inf", pieces).ok());
    EXPECT_EQ(ReadFile(dir / "whole.inf"), ReadFile(dir / "pieces.inf"));
    const Expected<std::string> back = ReadCompressedScript(dir / "whole.inf");
    ASSERT_TRUE(back.ok()) << back.status().Message();
    // This is the same as size == text.size() + 2: the reader returns the text plus the closing CR
    // LF that the writer adds.
    EXPECT_EQ(back->size() + 1, text.size() + 3);
    EXPECT_EQ(*back, text + "\r\n");
}

// The limit counts the closing CR LF: 65,248 bytes of lines fit, one more does not.
TEST(ContainerWrite, OversizeTextIsRefusedBeforeAnythingIsWritten) {
    TempDir dir;
    const struct {
        std::size_t lines;
        bool accepted;
    } kCases[] = {{kMaxCompressedScriptText - 2, true},
                  {kMaxCompressedScriptText - 1, false},
                  {65534, false},
                  {65536 + 100, false}}; // would wrap to a small, wrong length
    // Although the field is called `lines`, text.resize cuts ScriptText down to exactly that many
    // bytes.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.lines);
        Bytes text = ScriptText(c.lines);
        text.resize(c.lines);
        const std::string path = dir / ("size" + std::to_string(c.lines) + ".inf");
        const Status result = WritePieces(path, {text});
        // The codec must end idle whether the text was refused or written.
        EXPECT_TRUE(ProgramCodec().IsIdle());
        if (c.accepted) {
            EXPECT_TRUE(result.ok());
            const Expected<std::string> back = ReadCompressedScript(path);
            ASSERT_TRUE(back.ok()) << back.status().Message();
            EXPECT_EQ(back->size() + 1, kMaxCompressedScriptText + 1);
            EXPECT_EQ(*back, text + "\r\n");
        } else {
            EXPECT_FALSE(result.ok());
            // A refusal must quote the limit 65250 in its reason.
            EXPECT_NE(result.reason.find("65250"), std::string::npos) << result.reason;
            // A refusal happens before the file gets any content, so reading it back gives an
            // empty string.
            EXPECT_EQ(ReadFile(path), "");
        }
    }
}

TEST(ContainerRead, KnownFileAndDocumentRoundTrip) {
    const Expected<std::string> known =
        ReadCompressedScript(std::string(QUILLSET_TEST_DATA) + "/script/single_header.inf");
    ASSERT_TRUE(known.ok()) << known.status().Message();
    EXPECT_EQ(known->size() + 1, 8U);
    // The stored script keeps its closing CR LF, so a one-line script reads back as seven
    // characters.
    EXPECT_EQ(*known, "[A]\r\n\r\n");

    TempDir dir;
    ScriptDocument out;
    for (const char* line : {"[APPLICATION]", "NAME=Setup  ", "  TITLE=My Product", "[DISKS]",
                             "0=Disk 1", "[FILES]", "0=README.TXT,0,1"}) {
        out.AppendLine(line);
    }
    ASSERT_TRUE(out.Save(dir / "round.inf", true).ok());
    ScriptDocument in;
    ASSERT_TRUE(in.Load(dir / "round.inf", true).ok());
    // The loaded lines lack the spaces that were around NAME and TITLE when they were appended.
    const std::vector<std::string> expected = {"[APPLICATION]",   "NAME=Setup", "TITLE=My Product",
                                               "[DISKS]",         "0=Disk 1",   "[FILES]",
                                               "0=README.TXT,0,1"};
    EXPECT_EQ(LinesOf(in), expected);
    const Expected<std::string> text = ReadCompressedScript(dir / "round.inf");
    ASSERT_TRUE(text.ok()) << text.status().Message();
    // The file holds exactly the serialised document plus one closing CR LF, checked by length
    // first and then by content.
    EXPECT_EQ(text->size() + 1, out.Serialise().size() + 3);
    EXPECT_EQ(*text, out.Serialise() + "\r\n");
}

// Stored scripts pin the coder's exact output: decoding them and storing the text again must
// give the same bytes (a longer one runs the window round more than once).
TEST(ContainerRead, StoredScriptsWriteBackByteForByte) {
    TempDir dir;
    for (const char* name : {"single_header.inf", "example.inf", "many_files.inf"}) {
        SCOPED_TRACE(name);
        const std::string path = std::string(QUILLSET_TEST_DATA) + "/script/" + name;
        const Expected<std::string> read = ReadCompressedScript(path);
        ASSERT_TRUE(read.ok()) << read.status().Message();
        const std::string& text = *read;
        ASSERT_GT(text.size() + 1, 2U);
        ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
        const std::string copy = dir / name;
        // The closing CR LF is stripped before the text is written again, because the writer adds
        // it back; keeping it would end the copy with two of them.
        EXPECT_TRUE(WritePieces(copy, {std::string_view(text).substr(0, text.size() - 2)}).ok());
        EXPECT_EQ(ReadFile(copy), ReadFile(path));
    }
}

// Bytes after the end mark (padding added by a copying tool) do not spoil a script.
TEST(ContainerRead, BytesAfterTheStreamAreIgnored) {
    TempDir dir;
    // A hundred 0x1A bytes follow the real file; the reader must stop at the end mark and return
    // the same seven characters as for the unpadded file.
    WriteBytes(dir / "padded.inf", kSingleHeaderFile + Bytes(100, '\x1A'));
    const Expected<std::string> text = ReadCompressedScript(dir / "padded.inf");
    ASSERT_TRUE(text.ok()) << text.status().Message();
    EXPECT_EQ(text->size() + 1, 8U);
    EXPECT_EQ(*text, "[A]\r\n\r\n");
}

TEST(ContainerRead, DamagedAndForeignFilesAreRefused) {
    const Bytes abc = Compress("abc\r\n"); // 5 bytes of text
    // With 60,000 bytes of text, the stream cut to 3,000 bytes ends long before its end mark.
    const Bytes big = ScriptText(60000);
    Bytes noise(70000, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i) {
        // Fills the buffer with a fixed byte pattern worked out from each index, so the case is
        // the same on every run and does not decode as a valid stream.
        noise[i] = static_cast<char>((i * 2654435761U) >> 13);
    }
    const struct {
        const char* name;
        Bytes file; // empty name below means: no file at all
        bool exists;
    } kCases[] = {
        {"missing file", "", false},
        {"empty file", "", true},
        {"short magic", "INF", true},
        {"wrong magic", "INF3" + Bytes("\x05\x00", 2) + abc, true},
        {"plain text script", "[APPLICATION]\r\nNAME=Setup\r\n", true},
        {"header without length", "INF2\x05", true},
        {"header only (6 bytes)", Container(5, ""), true},
        {"length 65,251", Container(65251, Compress(Bytes(65251, 'x'))), true},
        {"length 65,535", Container(65535, abc), true},
        {"truncated stream", Container(5, abc.substr(0, abc.size() - 1)), true},
        {"truncated long stream", Container(big.size(), Compress(big).substr(0, 3000)), true},
        {"end mark early", Container(6, abc), true},
        {"end mark late", Container(4, abc), true},
        {"end mark late by a whole text", Container(0, abc), true},
        {"compressed part of 65,536 bytes", Container(10, noise.substr(0, 65536)), true},
        {"noise", Container(60000, noise.substr(0, 30000)), true},
    };
    // Every case reuses one path, and the file is removed first so that the "missing file" case
    // really finds nothing there.
    TempDir dir;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / "case.inf";
        std::remove(path.c_str());
        if (c.exists) {
            WriteBytes(path, c.file);
        }
        const Expected<std::string> text = ReadCompressedScript(path);
        // Each file must be refused with a reason, and the shared codec must end idle even when
        // the refusal comes from the middle of a stream.
        EXPECT_FALSE(text.ok());
        EXPECT_FALSE(text.status().reason.empty());
        EXPECT_TRUE(ProgramCodec().IsIdle());
        ScriptDocument document;
        // A fresh document that fails to load must keep no lines from the partial read.
        EXPECT_FALSE(document.Load(path, true).ok());
        EXPECT_TRUE(document.Lines().empty());
    }
}

// A stream that someone abandoned must not be continued by the next read or write.
TEST(ContainerRead, AnAbandonedStreamDoesNotLeakIntoTheNext) {
    const Bytes stream = Compress(ScriptText(5000));
    Bytes out(100, '\0');
    std::size_t inPos = 0;
    std::size_t outPos = 0;
    // A 100-byte output buffer is far too small for this stream, so DecodeStep returns true and
    // leaves the shared ProgramCodec in the middle of a decode.
    ASSERT_TRUE(ProgramCodec().DecodeStep(reinterpret_cast<const std::uint8_t*>(stream.data()),
                                          reinterpret_cast<std::uint8_t*>(out.data()), inPos,
                                          outPos, stream.size(), out.size()));
    // The reader must begin a new stream instead of carrying on from the abandoned one, and still
    // return the exact text.
    const Expected<std::string> text =
        ReadCompressedScript(std::string(QUILLSET_TEST_DATA) + "/script/single_header.inf");
    ASSERT_TRUE(text.ok()) << text.status().Message();
    EXPECT_EQ(text->size() + 1, 8U);
    EXPECT_EQ(*text, "[A]\r\n\r\n");

    // The positions are reset so that a second decode can be left unfinished, this time just
    // before a write.
    inPos = 0;
    outPos = 0;
    ASSERT_TRUE(ProgramCodec().DecodeStep(reinterpret_cast<const std::uint8_t*>(stream.data()),
                                          reinterpret_cast<std::uint8_t*>(out.data()), inPos,
                                          outPos, stream.size(), out.size()));
    TempDir dir;
    EXPECT_TRUE(WritePieces(dir / "after.inf", {"[A]\r\n"}).ok());
    // The writer must also reset the codec first; any state left over from the abandoned decode
    // would change the bytes it writes.
    EXPECT_EQ(ReadFile(dir / "after.inf"), kSingleHeaderFile);
    EXPECT_TRUE(ProgramCodec().IsIdle());
}

} // namespace
} // namespace qs
