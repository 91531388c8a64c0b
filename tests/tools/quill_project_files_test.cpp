// quill export, import and check over the sample script and over damaged or hostile files:
// the companion must agree with itself (inf2 and import store the same bytes) and refuse
// anything it cannot read with one line, leaving the target alone.
#include "platform/path.h"
#include "tools/quill_runner.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace quilltest {
namespace {

// Like the plain fixture, but SetUp also requires the sample script to be readable and non-empty,
// because every test here builds its expectations from the sample's bytes.
class QuillProjectFiles : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Exists(kQuill)) {
            GTEST_SKIP() << "quill is not built";
        }
        ASSERT_TRUE(dir_.Ok());
        // Stop here rather than compare later outputs against an empty sample.
        ASSERT_FALSE(ReadBytes(kExample).empty()) << kExample;
    }
    Scratch dir_;
};

TEST_F(QuillProjectFiles, SampleScriptSurvivesImportAndExport) {
    // A clean import must be silent on both streams, so any warning shows up as a failure.
    Outcome run = dir_.Quill({"import", kExample, dir_ / "ex.inf"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");

    // The sample is written the way the saver writes, so the project and the document paths
    // store identical containers.
    run = dir_.Quill({"inf2", "pack", kExample, dir_ / "doc.inf"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Comparing hex spellings makes a mismatch print as readable byte pairs rather than raw
    // binary.
    EXPECT_EQ(Hex(ReadBytes(dir_ / "ex.inf")), Hex(ReadBytes(dir_ / "doc.inf")));

    run = dir_.Quill({"export", dir_ / "ex.inf", dir_ / "ex.txt"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Export must give back the sample byte for byte, line ends included, which closes the round
    // trip.
    EXPECT_EQ(ReadBytes(dir_ / "ex.txt"), ReadBytes(kExample));

    const std::string summary =
        ": 2 disks, 4 components, 3 directories, 8 files, 3 INI items, 4 PM items; no problems "
        "found\n";
    run = dir_.Quill({"check", dir_ / "ex.inf"});
    EXPECT_EQ(run.status, 0) << run.err;
    // Because / binds tighter than +, this is the path exactly as passed followed by the summary.
    EXPECT_EQ(run.out, dir_ / "ex.inf" + summary);
    // With --text, check reads the plain script directly and must count the same items as from the
    // container.
    run = dir_.Quill({"check", "--text", kExample});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, kExample + summary);
}

TEST_F(QuillProjectFiles, StoredFixturesExportLikeTheDocumentUnpacksThem) {
    // A script the loader takes whole saves back as the document holds it.
    const std::string inf = kTestData + "/script/example.inf";
    Outcome run = dir_.Quill({"export", inf, dir_ / "a.txt"});
    ASSERT_EQ(run.status, 0) << run.err;
    run = dir_.Quill({"inf2", "unpack", inf, dir_ / "b.txt"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Export and inf2 unpack are two routes to the same text, so their outputs must match byte for
    // byte.
    EXPECT_EQ(ReadBytes(dir_ / "a.txt"), ReadBytes(dir_ / "b.txt"));
    EXPECT_EQ(dir_.Quill({"check", inf}).status, 0);
}

TEST_F(QuillProjectFiles, LineEndsOfAnyEditorImportAlike) {
    std::string crlf = ReadBytes(kExample);
    std::string lf;
    std::string cr;
    // Each CR LF pair becomes a lone LF in one copy and a lone CR in the other; every other byte
    // is copied as is, so "a\r\nb" gives "a\nb" and "a\rb".
    for (std::size_t i = 0; i < crlf.size(); ++i) {
        if (crlf[i] == '\r' && i + 1 < crlf.size() && crlf[i + 1] == '\n') {
            lf += '\n';
            cr += '\r';
            // Skip the LF of the pair just handled.
            ++i;
        } else {
            lf += crlf[i];
            cr += crlf[i];
        }
    }
    // If the sample had no CR LF pairs, both copies would equal it and the test would prove
    // nothing.
    ASSERT_NE(lf, crlf);
    WriteBytes(dir_ / "lf.txt", lf);
    WriteBytes(dir_ / "cr.txt", cr);
    // The reference container comes from the untouched CR LF original.
    ASSERT_EQ(dir_.Quill({"import", kExample, dir_ / "crlf.inf"}).status, 0);
    for (const char* name : {"lf", "cr"}) {
        SCOPED_TRACE(name);
        const std::string inf = dir_ / (std::string(name) + ".inf");
        const Outcome run = dir_.Quill({"import", dir_ / (std::string(name) + ".txt"), inf});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(Hex(ReadBytes(inf)), Hex(ReadBytes(dir_ / "crlf.inf")));
    }
}

TEST_F(QuillProjectFiles, DamagedAndHostileInputIsRefusedWithOneLine) {
    ASSERT_EQ(dir_.Quill({"import", kExample, dir_ / "good.inf"}).status, 0);
    const std::string good = ReadBytes(dir_ / "good.inf");
    std::string flipped = good;
    // XOR with 0x5A flips four bits of the middle byte.
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x5A);
    std::string noise;
    // A linear congruential generator seeded with 7 gives the same 3000 bytes on every run, so a
    // failure reproduces; each byte is the low eight bits of x >> 23.
    for (unsigned i = 0, x = 7; i < 3000; ++i) {
        x = x * 1103515245U + 12345U;
        noise += static_cast<char>(x >> 23);
    }
    const struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"cut short", good.substr(0, good.size() / 2)},
        {"header only", good.substr(0, 6)},
        {"bit damage", flipped},
        {"INF2 then noise", "INF2" + noise},
        {"noise", noise},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string in = dir_ / "bad.inf";
        // Both files are rewritten for each case, so one case's result cannot carry into the next.
        WriteBytes(in, c.bytes);
        WriteBytes(dir_ / "kept.txt", "kept");
        // Export to a new name, export over an existing file, and check must all refuse the same
        // bytes.
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"export", in, dir_ / "new.txt"},
              std::vector<std::string>{"export", in, dir_ / "kept.txt"},
              std::vector<std::string>{"check", in}}) {
            const Outcome run = dir_.Quill(args);
            // A flipped bit may still decode to a loadable script; anything else must fail.
            if (run.status == 0 && std::string(c.name) == "bit damage") {
                continue;
            }
            // The extra text after the command and target lets the output show which of the three
            // calls failed.
            EXPECT_EQ(run.status, 1) << args[0] << " " << args.back() << ": " << run.err;
            EXPECT_EQ(Lines(run.err).size(), 1U) << run.err;
            // The input must be named the way the platform spells the path.
            EXPECT_NE(run.err.find(qs::platform::HostSpelling(in)), std::string::npos) << run.err;
        }
        // A refused export creates no file and leaves an existing target unchanged.
        EXPECT_FALSE(Exists(dir_ / "new.txt"));
        EXPECT_EQ(ReadBytes(dir_ / "kept.txt"), "kept");

        // The same bytes as a plain script: import refuses them, nothing written.
        const Outcome run = dir_.Quill({"import", in, dir_ / "new.inf"});
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_EQ(Lines(run.err).size(), 1U) << run.err;
        EXPECT_FALSE(Exists(dir_ / "new.inf"));
    }
}

TEST_F(QuillProjectFiles, ScanFromAScriptItCannotLoadSaysSoOnce) {
    std::filesystem::create_directory(dir_ / "disk");
    WriteBytes(dir_ / "disk/readme.txt", "hello");
    // Seven bytes that begin with the container's four-letter tag and end early.
    WriteBytes(dir_ / "cut.inf", std::string("INF2\x30\x00\x1D", 7));
    for (const std::string& from :
         {kTestData + "/project/old_version.txt", dir_ / "cut.inf", dir_ / "missing.inf"}) {
        SCOPED_TRACE(from);
        const Outcome run = dir_.Quill(
            {"scan", "--disk", "DISK1=" + (dir_ / "disk"), "--from", from, "-o", dir_ / "o.inf"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(Lines(run.err).size(), 1U) << run.err;
        EXPECT_NE(run.err.find(qs::platform::HostSpelling(from)), std::string::npos) << run.err;
        // A failed --from must stop the scan before it writes any output.
        EXPECT_FALSE(Exists(dir_ / "o.inf"));
    }
}

TEST_F(QuillProjectFiles, ArchiveExtractNamesTheOutputItCannotWrite) {
    const std::string archive = kTestData + "/archive/abc.arv";
    WriteBytes(dir_ / "locked", "kept");
    // A read-only file, so writing to it fails with access denied rather than path not found.
    MakeReadOnly(dir_ / "locked");
    const struct Case {
        std::string output;
        std::string err;
    } cases[] = {
        {dir_ / "no/dir/out",
         "quill arcv extract: " + qs::platform::HostSpelling(dir_ / "no/dir/out") +
             ": path not found\n"},
        {dir_ / "locked", "quill arcv extract: " + qs::platform::HostSpelling(dir_ / "locked") +
                              ": access denied\n"},
    };
    for (const Case& c : cases) {
        const Outcome run = dir_.Quill({"arcv", "extract", archive, c.output});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.err);
    }
    // The refused write left the read-only file's contents as they were.
    EXPECT_EQ(ReadBytes(dir_ / "locked"), "kept");
    // The archive is still the one named when it is the archive that is missing.
    const Outcome run = dir_.Quill({"arcv", "extract", dir_ / "none.arv", dir_ / "out"});
    EXPECT_EQ(run.err, "quill arcv extract: " + qs::platform::HostSpelling(dir_ / "none.arv") +
                           ": file not found\n");
}

TEST_F(QuillProjectFiles, FailedArchiveExtractKeepsTheOldOutputAndLeavesNoScratch) {
    const std::string good = ReadBytes(kTestData + "/archive/abc.arv");
    ASSERT_FALSE(good.empty());
    std::string bad = good;
    bad.back() = static_cast<char>(bad.back() ^ 0x55); // payload no longer matches its checksum
    WriteBytes(dir_ / "bad.arv", bad);
    WriteBytes(dir_ / "out", "previous contents");
    const Outcome run = dir_.Quill({"arcv", "extract", dir_ / "bad.arv", dir_ / "out"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "quill arcv extract: " + qs::platform::HostSpelling(dir_ / "bad.arv") +
                           ": error 902: Incorrect file checksum\n");
    // A checksum failure must not replace an output that already exists.
    EXPECT_EQ(ReadBytes(dir_ / "out"), "previous contents");
    const Outcome fresh = dir_.Quill({"arcv", "extract", dir_ / "bad.arv", dir_ / "new"});
    EXPECT_EQ(fresh.status, 1);
    EXPECT_FALSE(Exists(dir_ / "new"));
    // Strays ignores the standard stream files, so any other name here is something extract
    // created and did not remove.
    EXPECT_EQ(dir_.Strays({"bad.arv", "out"}), std::vector<std::string>{})
        << "scratch file left behind";
}

} // namespace
} // namespace quilltest
