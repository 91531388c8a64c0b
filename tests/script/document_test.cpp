/*
 * Exercises ScriptDocument through files in a temporary directory and through in-memory text.
 * Loading splits on CR, LF or CR LF, trims spaces but not tabs, and drops blank and semicolon
 * lines. It appends to what the document already holds, and it refuses a leading byte-order mark
 * or any NUL with code 13 while leaving the lines untouched. Lookups fold only a..z when matching
 * names, and a section body runs to the next line starting with a bracket. Saving writes CR LF
 * lines with a blank line before each later header, trims each line, and keeps the previous file
 * whenever a write fails.
 */
#include "common/temp_dir.h"
#include "script/document.h"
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

using test::ReadFile;
using test::TempDir;

// Each call overwrites the same in.txt and loads it into a fresh document, so cases share no
// lines; a failed load is flagged by EXPECT_TRUE, but its lines still come back for comparison.
Lines LoadText(const TempDir& dir, const std::string& text) {
    const std::string path = dir / "in.txt";
    Write(path, text);
    ScriptDocument doc;
    EXPECT_TRUE(doc.Load(path, false).ok());
    return LinesOf(doc);
}

TEST(ScriptDocumentLoad, SplitsTrimsAndDropsComments) {
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    struct Case {
        const char* what;
        std::string text;
        Lines lines;
    };
    // A line is kept once spaces are stripped from both ends if it is non-empty and does not start
    // with ';'. Every CR, LF or CR LF pair ends a line, so LF followed by CR counts as two ends,
    // and the empty line between them is dropped.
    const std::vector<Case> cases = {
        {"empty file", "", {}},
        {"CR LF lines", "[A]\r\nK=V\r\n", {"[A]", "K=V"}},
        {"blanks around an entry", "   NAME=Setup   \r\n", {"NAME=Setup"}},
        {"blank-only and comment lines dropped", "   \r\n; note\r\n  ;x\r\nA=1\r\n", {"A=1"}},
        {"semicolon further inside stays", "A=1;2 ; 3\r\n", {"A=1;2 ; 3"}},
        {"no final line end", "A=1\r\nB=2", {"A=1", "B=2"}},
        {"ends in CR without LF", "A=1\r\nB=2\r", {"A=1", "B=2"}},
        {"trailing blanks then next line", "A=1   \r\nB = 2\r\n", {"A=1", "B = 2"}},
        {"tabs are not blanks", "\tA=1 \t\r\n", {"\tA=1 \t"}},
        {"LF-only line ends", "[A]\nK=V\nL=W\n", {"[A]", "K=V", "L=W"}},
        {"CR-only line ends", "[A]\rK=V\rL=W", {"[A]", "K=V", "L=W"}},
        {"mixed line ends", "A=1\nB=2\r\nC=3\rD=4", {"A=1", "B=2", "C=3", "D=4"}},
        {"LF CR is two line ends", "A=1\n\rB=2", {"A=1", "B=2"}},
        {"text between CR and LF is its own line", "A=1\rX\nB=2", {"A=1", "X", "B=2"}},
        {"only line ends", "\r\n\n\r\r\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LoadText(dir, c.text), c.lines);
    }
}

TEST(ScriptDocumentLoad, KeepsLongLinesWhole) {
    TempDir dir;
    // The 5002-byte line must come back as one line, not cut into pieces, with the following line
    // unaffected.
    const std::string longValue(5000, 'v');
    EXPECT_EQ(LoadText(dir, "K=" + longValue + "\r\nB=1\r\n"), (Lines{"K=" + longValue, "B=1"}));
}

TEST(ScriptDocumentLoad, ReadsLargeFilesWhole) {
    TempDir dir;
    std::string text;
    // One hundred thousand CR LF lines; the count and the first and last entries show that nothing
    // was lost or merged along the way.
    for (int i = 0; i < 100000; ++i) {
        text += "E" + std::to_string(i) + "=value\r\n";
    }
    const Lines lines = LoadText(dir, text);
    ASSERT_EQ(lines.size(), 100000U);
    EXPECT_EQ(lines.front(), "E0=value");
    EXPECT_EQ(lines.back(), "E99999=value");
}

TEST(ScriptDocumentLoad, BinaryGarbageLoadsWithoutHarm) {
    TempDir dir;
    std::string garbage;
    // A fixed seed makes the byte sequence the same on every run; the only check is that each kept
    // line is non-empty and carries no CR or LF.
    unsigned state = 12345;
    for (int i = 0; i < 70000; ++i) {
        state = state * 1103515245U + 12345U;
        // Every byte but NUL, which refuses the whole text.
        garbage += static_cast<char>(((state >> 16) % 255) + 1);
    }
    const Lines lines = LoadText(dir, garbage);
    for (const auto& line : lines) {
        EXPECT_FALSE(line.empty());
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
    }
}

// A byte-order mark would hide the first section from the installer; a text whose first kept line
// begins with one is refused with the way out, by file and in memory; a mark later is only text.
TEST(ScriptDocumentLoad, TextBeginningWithAByteOrderMarkIsRefused) {
    TempDir dir;
    const std::string reason = "saved as UTF-8 with a byte-order mark; save it as ANSI text";
    const std::string marked = "\xEF\xBB\xBF[A]\r\nK=V\r\n";

    ScriptDocument inMemory = Document({"[KEEP]"});
    // Both refusals carry code 13 and this exact reason text; the in-memory load leaves the
    // earlier [KEEP] line in place.
    const Status loaded = inMemory.LoadText(marked);
    EXPECT_EQ(loaded.code, 13);
    EXPECT_EQ(loaded.reason, reason);
    EXPECT_EQ(LinesOf(inMemory), Lines{"[KEEP]"});

    Write(dir / "marked.txt", marked);
    ScriptDocument plain;
    const Status markedLoad = plain.Load(dir / "marked.txt", false);
    EXPECT_EQ(markedLoad.code, 13);
    EXPECT_EQ(markedLoad.reason, reason);

    // Blank and comment lines before the mark would leave it at the start of a saved text.
    ScriptDocument hidden;
    // The mark is judged on the first kept line, after blanks and comments are dropped, and the
    // refusal leaves even those earlier lines out of the document.
    EXPECT_EQ(hidden.LoadText("  \r\n; note\r\n\xEF\xBB\xBF[A]\r\n").reason, reason);
    EXPECT_TRUE(hidden.Lines().empty());

    ScriptDocument inside;
    EXPECT_TRUE(inside.LoadText("[A]\r\nK=\xEF\xBB\xBF\r\n").ok());
    EXPECT_EQ(LinesOf(inside), (Lines{"[A]", "K=\xEF\xBB\xBF"}));
}

// A NUL byte would end the text unseen and drop everything after it, so the text is refused
// whole, naming the offset, by every way a text comes in; the document keeps what it held.
TEST(ScriptDocumentLoad, TextHoldingANulIsRefusedWithItsOffset) {
    TempDir dir;
    struct Case {
        const char* what;
        std::string text;
        std::size_t offset;
    };
    // Each text is built with an explicit length so that the string keeps its embedded NUL. The
    // offset counts raw bytes from the start, line ends and comment lines included:
    // "[A]\r\nNAME=Ink" is 13 bytes, so the NUL sits at 13.
    const std::vector<Case> cases = {
        {"inside a value", std::string("[A]\r\nNAME=Ink\0well\r\n", 20), 13},
        {"inside a section header", std::string("[FI\0LES]\r\nA=1\r\n", 15), 3},
        {"first byte", std::string("\0[A]\r\n", 6), 0},
        {"last byte, after the last line end", std::string("[A]\r\nK=V\r\n\0", 11), 10},
        {"inside a comment line", std::string("; a\0b\r\n[A]\r\n", 12), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reason names the offset in decimal; the in-memory load and the file load must both
        // give the same code, the same reason and an untouched [KEEP] line.
        const std::string reason = "holds a zero byte at offset " + std::to_string(c.offset) +
                                   "; a plain-text script holds none";

        ScriptDocument inMemory = Document({"[KEEP]"});
        const Status loaded = inMemory.LoadText(c.text);
        EXPECT_EQ(loaded.code, 13);
        EXPECT_EQ(loaded.reason, reason);
        EXPECT_EQ(LinesOf(inMemory), Lines{"[KEEP]"});

        Write(dir / "plain.txt", c.text);
        ScriptDocument plain = Document({"[KEEP]"});
        const Status plainLoad = plain.Load(dir / "plain.txt", false);
        EXPECT_EQ(plainLoad.code, 13);
        EXPECT_EQ(plainLoad.reason, reason);
        EXPECT_EQ(LinesOf(plain), Lines{"[KEEP]"});
    }
    // The container's text is split by the same rules, so a NUL there is refused as well.
    const std::string path = dir / "zero.inf";
    // Saving with the compressed flag writes the container. Its text before the NUL is
    // "[A]\r\nK=v", eight bytes, so loading it back names offset 8.
    ASSERT_TRUE(Document({"[A]", std::string("K=v\0w", 5)}).Save(path, true).ok());
    ScriptDocument compressed;
    const Status compressedLoad = compressed.Load(path, true);
    EXPECT_FALSE(compressedLoad.ok());
    EXPECT_EQ(compressedLoad.reason, "holds a zero byte at offset 8; a plain-text script "
                                     "holds none");
    EXPECT_TRUE(compressed.Lines().empty());
    // A later load that succeeds says nothing of the earlier refusal.
    Write(dir / "fine.txt", "[A]\r\n");
    // The same document object loads again after the refusal; a successful Status carries an empty
    // reason, not the earlier text.
    const Status fineLoad = compressed.Load(dir / "fine.txt", false);
    EXPECT_TRUE(fineLoad.ok());
    EXPECT_EQ(fineLoad.reason, "");
}

TEST(ScriptDocumentLoad, FailuresLeaveTheDocumentAsItWas) {
    TempDir dir;
    ScriptDocument doc = Document({"[KEEP]"});
    // A missing file gives kFileNotFound and a directory gives some failure; neither changes the
    // lines, while a good load afterwards adds its lines after [KEEP] instead of replacing them.
    EXPECT_EQ(doc.Load(dir / "missing.txt", false).code, DosError::kFileNotFound);
    EXPECT_FALSE(doc.Load(dir.path(), false).ok()); // a directory
    EXPECT_EQ(LinesOf(doc), Lines{"[KEEP]"});

    Write(dir / "more.txt", "A=1\r\n");
    EXPECT_TRUE(doc.Load(dir / "more.txt", false).ok()); // appends to what is there
    EXPECT_EQ(LinesOf(doc), (Lines{"[KEEP]", "A=1"}));
}

TEST(ScriptDocumentLoad, CompressedBranchFailureIsReported) {
    // The container reader refuses a plain file, so the compressed load fails cleanly.
    TempDir dir;
    Write(dir / "plain.txt", "[A]\r\nK=V\r\n");
    ScriptDocument doc;
    // Loading a plain text file with the compressed flag fails and adds no lines to an empty
    // document.
    EXPECT_FALSE(doc.Load(dir / "plain.txt", true).ok());
    EXPECT_TRUE(doc.Lines().empty());
}

TEST(ScriptDocumentLoad, FixturesReadLineByLine) {
    // QUILLSET_TEST_DATA names the fixture directory; canonical.txt must already be in the form
    // Serialise writes, so that its bytes come back exactly.
    const std::string data = QUILLSET_TEST_DATA;
    ScriptDocument canonical;
    ASSERT_TRUE(canonical.Load(data + "/script/canonical.txt", false).ok());
    EXPECT_EQ(canonical.GetKeyValue("APPLICATION", "VERSION", ""), "2.8");
    EXPECT_EQ(canonical.CountEntries("DISKS"), 2);
    EXPECT_EQ(canonical.GetNthValue("DIRECTORIES", 1, ""), "BIN\\HELP");
    // A script in the saved form comes back byte for byte.
    EXPECT_EQ(canonical.Serialise(), ReadFile(data + "/script/canonical.txt"));

    // lf_only.txt uses LF line ends and a lower-case header, which the lookup by the upper-case
    // name still finds.
    ScriptDocument unix;
    ASSERT_TRUE(unix.Load(data + "/script/lf_only.txt", false).ok());
    EXPECT_EQ(LinesOf(unix),
              (Lines{"[application]", "VERSION=2.8", "NAME=Setup", "[DISKS]", "0=Sample Disk 1"}));
    EXPECT_EQ(unix.GetKeyValue("APPLICATION", "NAME", ""), "Setup");
}

// --- lookup ---

TEST(ScriptDocumentLookup, FindSectionIgnoresOnlyLetterCase) {
    const ScriptDocument doc =
        Document({"[application]", "[Application]", "[ APPLICATION ]", "[DISKS]", "[ÄB]"});
    // FindSection returns the header's index among all lines and takes the first of equal names.
    // Blanks inside the brackets are part of the name, so [ APPLICATION ] matches only a name
    // spelled with those blanks.
    EXPECT_EQ(doc.FindSection("APPLICATION"), 0);
    EXPECT_EQ(doc.FindSection("disks"), 3);
    EXPECT_EQ(doc.FindSection(" APPLICATION "), 2);
    EXPECT_EQ(doc.FindSection("MISSING"), -1);
    EXPECT_EQ(doc.FindSection("äB"), -1); // only a..z fold
    EXPECT_EQ(Document({"[APPLICATION]"}).FindSection("APPLICATION"), 0);
    EXPECT_EQ(Document({"[ APPLICATION]"}).FindSection("APPLICATION"), -1);
}

TEST(ScriptDocumentLookup, EntriesByKeyAndByPosition) {
    const ScriptDocument doc = Document({
        "[APPLICATION]",
        "Name=Setup",
        "NoEquals",
        "TITLE=Setup",
        "=lead",
        "KEY =spaced",
        "[EMPTY]",
        "[LIST]",
        "A=1",
        "=x",
        "plain",
        "B=2=3",
        "[LAST]",
    });
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    // GetKeyValue takes the text before the first '=' as the key, blanks included, and compares it
    // folding only letter case. It returns the rest of the line, stops at a body line without '='
    // or starting with '=', and gives the default when the section or key is absent.
    const std::vector<Case> byKey = {
        {"APPLICATION", "NAME", "Setup"},
        {"application", "name", "Setup"},
        {"APPLICATION", "TITLE", "dflt"}, // the scan stops at the line without "="
        {"EMPTY", "A", "dflt"},           // the next header ends the scan
        {"MISSING", "NAME", "dflt"},
        {"LIST", "A", "1"},
        {"LIST", "B", "dflt"}, // "=x" stops the scan before B
        {"LAST", "A", "dflt"},
    };
    for (const auto& c : byKey) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(doc.GetKeyValue(c.section, c.key, "dflt"), c.expected);
    }
    // "KEY =v" holds the key "KEY " with its blank, so only that spelling finds it; with duplicate
    // keys, the first one wins.
    EXPECT_EQ(Document({"[S]", "KEY =v"}).GetKeyValue("S", "KEY", "d"), "d");
    EXPECT_EQ(Document({"[S]", "KEY =v"}).GetKeyValue("S", "KEY ", "d"), "v");
    EXPECT_EQ(Document({"[S]", "K=a", "K=b"}).GetKeyValue("S", "K", "d"), "a");

    // CountEntries counts every body line, entry or not: APPLICATION's five include NoEquals and
    // =lead, and LIST's four include =x and plain.
    EXPECT_EQ(doc.CountEntries("APPLICATION"), 5);
    EXPECT_EQ(doc.CountEntries("EMPTY"), 0);
    EXPECT_EQ(doc.CountEntries("LIST"), 4);
    EXPECT_EQ(doc.CountEntries("LAST"), 0);
    EXPECT_EQ(doc.CountEntries("MISSING"), 0);

    struct Nth {
        int n;
        const char* key;
        const char* value;
    };
    // Positions count every body line. Positions 1 and 2 of LIST (=x and plain) give an empty key
    // and the default value. Position 3 splits B=2=3 at the first '=', and positions past the end
    // or below zero give the defaults.
    const std::vector<Nth> list = {{0, "A", "1"},   {1, "", "d"}, {2, "", "d"},
                                   {3, "B", "2=3"}, {4, "", "d"}, {-1, "", "d"}};
    for (const auto& c : list) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(doc.GetNthKey("LIST", c.n), c.key);
        EXPECT_EQ(doc.GetNthValue("LIST", c.n, "d"), c.value);
    }
    EXPECT_EQ(doc.GetNthValue("LAST", 0, "d"), "d");
    EXPECT_EQ(doc.GetNthKey("MISSING", 0), "");

    // SectionBody matches the name folding case, like the lookups, and yields the raw body lines;
    // it is empty when the section has no body or is missing.
    const auto body = doc.SectionBody("list");
    EXPECT_EQ(Lines(body.begin(), body.end()), (Lines{"A=1", "=x", "plain", "B=2=3"}));
    EXPECT_TRUE(doc.SectionBody("EMPTY").empty());
    EXPECT_TRUE(doc.SectionBody("MISSING").empty());
}

TEST(ScriptDocumentLookup, BodyEndsAtAnyLineStartingWithBracket) {
    // Any line beginning with '[' ends a body, even without a closing bracket, so only A=1 counts.
    const ScriptDocument doc = Document({"[S]", "A=1", "[not a header", "B=2"});
    EXPECT_EQ(doc.CountEntries("S"), 1);
}

// --- editing ---

TEST(ScriptDocumentEdit, SetKeyValuePlacement) {
    struct Case {
        const char* what;
        Lines before;
        const char* section;
        const char* key;
        const char* value;
        Lines after;
    };
    // SetKeyValue rewrites the first matching line with the key as the caller spelled it, adds a
    // new key after the section's last body line, and appends a header and entry when the section
    // is missing. The value is stored untrimmed.
    const std::vector<Case> cases = {
        {"missing section appended at the end",
         {"[A]", "K=1"},
         "New",
         "X",
         "y",
         {"[A]", "K=1", "[New]", "X=y"}},
        {"existing key replaced in place",
         {"[A]", "K=1", "L=2", "[B]"},
         "a",
         "k",
         "9",
         {"[A]", "k=9", "L=2", "[B]"}},
        {"new key before the next header",
         {"[A]", "K=1", "[B]", "Z=0"},
         "A",
         "M",
         "3",
         {"[A]", "K=1", "M=3", "[B]", "Z=0"}},
        {"only the first of equal keys replaced",
         {"[A]", "K=1", "K=2"},
         "A",
         "K",
         "x",
         {"[A]", "K=x", "K=2"}},
        {"value with blanks kept", {"[A]"}, "A", "K", " v ", {"[A]", "K= v "}},
        {"empty document", {}, "S", "K", "V", {"[S]", "K=V"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptDocument doc = Document(c.before);
        doc.SetKeyValue(c.section, c.key, c.value);
        EXPECT_EQ(LinesOf(doc), c.after);
    }
}

TEST(ScriptDocumentEdit, AddEntryAppendsInCallOrder) {
    // AddEntry never replaces: each call adds after the section's last body line, so K=2 and K=3
    // follow K=1 before [B]. A missing section C is appended with an entry whose value is empty.
    ScriptDocument doc = Document({"[A]", "K=1", "[B]"});
    doc.AddEntry("A", "K", "2");
    doc.AddEntry("A", "K", "3");
    doc.AddEntry("C", "X", "");
    EXPECT_EQ(LinesOf(doc), (Lines{"[A]", "K=1", "K=2", "K=3", "[B]", "[C]", "X="}));
}

// --- saving ---

TEST(ScriptDocumentSave, SerialiseWritesExactBytes) {
    struct Case {
        Lines lines;
        std::string bytes;
    };
    // Each line is trimmed of spaces at both ends and ended with CR LF, and each header after the
    // first line gets a blank line before it. {"A=1", "[S]"} thus becomes 5 + 2 + 5 = 12 bytes.
    const std::vector<Case> cases = {
        {{"[APPLICATION]", "NAME=Setup", "[DISKS]", "0=Disk"},
         "[APPLICATION]\r\nNAME=Setup\r\n\r\n[DISKS]\r\n0=Disk\r\n"},
        {{"A=1", "[S]"}, "A=1\r\n\r\n[S]\r\n"},
        {{"[S]", "K=v  ", "  L=w"}, "[S]\r\nK=v\r\nL=w\r\n"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Document(c.lines).Serialise(), c.bytes);
        // The measure a save checks against the container's limit, without building the text.
        EXPECT_EQ(Document(c.lines).SerialisedSize(), c.bytes.size());
    }
}

TEST(ScriptDocumentSave, WritesTheSerialisedBytesAndReadsBack) {
    TempDir dir;
    const std::string path = dir / "out.txt";
    ScriptDocument doc = Document({"[APPLICATION]", "NAME=Setup", "[DISKS]", "0=Disk"});
    doc.SetKeyValue("APPLICATION", "TITLE", "My App   ");
    EXPECT_TRUE(doc.Save(path, false).ok());
    // The value's trailing blanks, kept by SetKeyValue, are trimmed on the way out, and the new
    // TITLE sits before the blank line that precedes [DISKS].
    EXPECT_EQ(ReadFile(path),
              "[APPLICATION]\r\nNAME=Setup\r\nTITLE=My App\r\n\r\n[DISKS]\r\n0=Disk\r\n");
    ScriptDocument back;
    ASSERT_TRUE(back.Load(path, false).ok());
    EXPECT_EQ(LinesOf(back),
              (Lines{"[APPLICATION]", "NAME=Setup", "TITLE=My App", "[DISKS]", "0=Disk"}));
    // Nothing but the target is left in the directory.
    EXPECT_EQ(EntriesIn(dir.path()), 1U);
}

TEST(ScriptDocumentSave, EmptyDocumentTouchesNothing) {
    TempDir dir;
    Write(dir / "keep.txt", "old bytes");
    // Saving an empty document succeeds without writing: an existing file keeps its bytes, and a
    // missing one is not created.
    EXPECT_TRUE(ScriptDocument().Save(dir / "keep.txt", false).ok());
    EXPECT_EQ(ReadFile(dir / "keep.txt"), "old bytes");
    EXPECT_TRUE(ScriptDocument().Save(dir / "none.txt", false).ok());
    EXPECT_FALSE(std::filesystem::exists(dir / "none.txt"));
}

TEST(ScriptDocumentSave, FailedSavesKeepThePreviousFile) {
    TempDir dir;
    Write(dir / "readonly.txt", "old bytes");
    test::MakeReadOnly(dir / "readonly.txt");
    std::filesystem::create_directory(dir / "sub");
    const ScriptDocument doc = Document({"[S]", "K=V"});
    struct Case {
        const char* what;
        std::string path;
        int code;
    };
    // Each failure is reported as a DosError code; afterwards the read-only file still holds its
    // bytes, and the directory named as a target still exists.
    const std::vector<Case> cases = {
        {"read-only target", dir / "readonly.txt", DosError::kAccessDenied},
        {"directory missing", dir / "nodir/out.txt", DosError::kPathNotFound},
        {"target is a directory", dir / "sub", DosError::kAccessDenied},
        {"no path", "", DosError::kPathNotFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(doc.Save(c.path, false).code, c.code);
    }
    EXPECT_EQ(ReadFile(dir / "readonly.txt"), "old bytes");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "sub"));
}

TEST(ScriptDocumentSave, FailedCompressedWriteKeepsThePreviousFile) {
    // Whatever the container writer refuses, the target keeps its bytes and no scratch file
    // is left behind.
    TempDir dir;
    const std::string path = dir / "script.inf";
    Write(path, "previous");
    // A 70,000-byte line pushes the saved text past the container's limit, so the compressed save
    // fails; the old contents stay, and the directory still holds only the target.
    const std::string huge(70000, 'x'); // beyond what the container accepts
    const ScriptDocument doc = Document({"[S]", "K=" + huge});
    EXPECT_FALSE(doc.Save(path, true).ok());
    EXPECT_EQ(ReadFile(path), "previous");
    EXPECT_EQ(EntriesIn(dir.path()), 1U);
}

} // namespace
} // namespace qs
