/*
 * Runs the quill tool through quilltest::RunQuill in a scratch directory and checks its exit
 * status, standard output and standard error. check lists each loading problem as "script:
 * [SECTION] entry N (key): text" and exits 1 when there is one, 0 otherwise; import writes a
 * container from a plain script and export writes it back, and repeated round trips must keep the
 * bytes. Wrong calls exit 2, failures 1, each with one error line.
 */
#include "platform/path.h"
#include "project/project_helpers.h"
#include "tools/quill_runner.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace qs {
namespace {

using RunResult = quilltest::Outcome;

RunResult Quill(const std::vector<std::string>& args, const test::TempDir& dir) {
    return quilltest::RunQuill(dir.path(), args);
}

// Splits on '\n' only, so any '\r' stays in the line; a trailing newline adds no empty last line
// because start then jumps to the end, while a last piece without one is still kept.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// Every expected line carries the script path exactly as passed on the command line, and the count
// of problems goes to standard error.
TEST(QuillCheck, ListsEveryProblemWithItsSectionAndEntry) {
    const test::TempDir dir;
    const std::string script = test::Fixture("problems.txt");
    const RunResult run = Quill({"check", script, "--text"}, dir);
    EXPECT_EQ(run.status, 1);
    std::vector<std::string> expected;
    for (const char* line : {
             "[FILES] entry 2 (eight.dll): 10 values instead of 9; skipped",
             "[FILES] entry 3 (stray.dll): component 4 does not exist; read as no component",
             "[FILES] entry 4 (far.dll): disk 2 but 2 disk(s)",
             "[FILES] entry 5 (deep.dll): directory 2 but 1 directory",
             "[FILES] entry 6 (long.dll): source name \"longfilename.dll\" is not a DOS 8.3 name",
             "[FILES] entry 7 (SETUP.EXE): the key appears earlier in the section",
             "[INI ITEMS] entry 2 (Lonely): 1 value(s), at least 2 needed; skipped",
             "[PM ITEMS] entry 2 (Nothing): 0 value(s), at least 2 needed; skipped",
             "[PM ITEMS] entry 3 (Ghost): component 9 does not exist; read as no component",
         }) {
        expected.push_back(script + ": " + line);
    }
    EXPECT_EQ(Lines(run.out), expected);
    EXPECT_NE(run.err.find("9 problems found"), std::string::npos) << run.err;
}

// One entry past each limit, 32 components against 31 and 51 PM items against 50, so each limit
// gives a single line, at entries 32 and 51. The --text option is also accepted before the path.
TEST(QuillCheck, ReportsTheLimitsAndTheVersion) {
    const test::TempDir dir;
    std::string text = "[APPLICATION]\r\nVERSION=2.8\r\n[COMPONENTS]\r\n";
    for (int i = 1; i <= 32; ++i) {
        text += std::to_string(i) + "=C\r\n";
    }
    text += "[PM ITEMS]\r\n";
    for (int i = 1; i <= 51; ++i) {
        text += "P" + std::to_string(i) + "=0 \"x.exe\"\r\n";
    }
    test::WriteFile(dir / "limits.txt", text);
    RunResult run = Quill({"check", "--text", dir / "limits.txt"}, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(Lines(run.out),
              (std::vector<std::string>{
                  (dir / "limits.txt") + ": [COMPONENTS] entry 32 (32): more than 31 "
                                         "components; ignored",
                  (dir / "limits.txt") + ": [PM ITEMS] entry 51 (P51): more than 50 Program "
                                         "Manager items; ignored"}));

    // A script with VERSION=2.7 is refused as a whole under [APPLICATION] VERSION, still with
    // status 1.
    run = Quill({"check", test::Fixture("old_version.txt"), "--text"}, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("[APPLICATION] VERSION: VERSION=2.7; the script was not loaded"),
              std::string::npos)
        << run.out;
}

// A TAB or another control character in a key or value is no reason to refuse a script: it
// loads, checks, imports and exports, and comes back the same.
TEST(QuillCheck, ScriptsHoldingTabsSaveAsTheyLoad) {
    const test::TempDir dir;
    const std::string script = dir / "tabs.txt";
    test::WriteFile(
        script, test::CrLf({"[APPLICATION]", "VERSION=2.8", "TITLE=Tab\there", "NAME=\tInk",
                            "[DISKS]", "0=One", "[DIRECTORIES]", "1=sub\\\\", "[FILES]",
                            "a\tb.dll=a.dll 1 0 A 0 0 1 N A", "c.dll=\"c\x01.dll\" 1 0 A 0 0 0 N A",
                            "[PM ITEMS]", "\tItem=0 \"run\tit\" \"d\tir\""}));
    // The TABs cause no problem. The file's two trailing backslashes in "sub\\" load as "sub\",
    // which still ends in one, and the control byte in "c\x01.dll" is written as \x01.
    const RunResult check = Quill({"check", script, "--text"}, dir);
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(Lines(check.out),
              (std::vector<std::string>{
                  script + ": [DIRECTORIES] entry 1 (1): directory text \"sub\\\" still ends in "
                           "\\; the next save and load change it again",
                  script + ": [FILES] entry 2 (c.dll): source name \"c\\x01.dll\" is not a DOS "
                           "8.3 name"}));

    const std::string inf = dir / "tabs.inf";
    const std::string txt = dir / "tabs-out.txt";
    const RunResult import = Quill({"import", script, inf}, dir);
    ASSERT_EQ(import.status, 0) << import.err;
    ASSERT_EQ(Quill({"export", inf, txt}, dir).status, 0);
    const std::string exported = test::ReadFile(txt);
    // Each fragment starts with CR LF, so it matches only at a line start and shows that a leading
    // TAB in a key or value was kept, not trimmed.
    for (const char* part :
         {"\r\nTITLE=Tab\there\r\n", "\r\nNAME=\tInk\r\n", "\r\na\tb.dll=a.dll ",
          "\r\nc.dll=\"c\x01.dll\" ", "\r\n\tItem=0 \"run\tit\" \"d\tir\"\r\n"}) {
        EXPECT_NE(exported.find(part), std::string::npos) << part << "\n" << exported;
    }
    // Once more round: the same bytes.
    ASSERT_EQ(Quill({"import", txt, dir / "again.inf"}, dir).status, 0);
    ASSERT_EQ(Quill({"export", dir / "again.inf", dir / "again.txt"}, dir).status, 0);
    EXPECT_EQ(test::ReadFile(dir / "again.txt"), exported);
}

// What the loader changes without a word is listed by check: a text cut to its field, a number
// read as another value. Each line names the section, the entry and the value as written.
TEST(QuillCheck, ReportsTextsCutAndNumbersReadAsAnotherValue) {
    // Numbers too wide for their field wrap: 99999 in 16 unsigned bits is 99999 - 65536 = 34463,
    // in the signed component 34463 - 65536 = -31073, -40000 + 65536 = 25536, and 70000 - 65536 =
    // 4464. Values past 32 bits and texts like "12x" read as 0. The wrapped number is then checked
    // like any other, which gives some cases a second line.
    const test::TempDir dir;
    struct Case {
        std::vector<std::string> lines; // after a DISKS section of one disk and one component
        std::vector<std::string> problems;
    };
    const std::string longName(300, 'N');
    // Texts over 255 characters are reported with their first 40; the INSTALL DLL value counts 256
    // + 4 = 260 because ".dll" is part of it and the trailing Y is not.
    const std::vector<Case> cases = {
        {{"[APPLICATION]", "NAME=" + longName},
         {"[APPLICATION] NAME: a text of 300 characters (\"" + std::string(40, 'N') +
          "...\"); cut to 255 characters"}},
        {{"[APPLICATION]", "INSTALL DLL=" + std::string(256, 'd') + ".dll Y"},
         {"[APPLICATION] INSTALL DLL: a text of 260 characters (\"" + std::string(40, 'd') +
          "...\"); cut to 255 characters"}},
        {{"[FILES]", "big.dll=big.dll 99999999999999999999 0 A 0 0 0 N A"},
         {"[FILES] entry 1 (big.dll): size 99999999999999999999 does not fit 32 bits; read as "
          "0"}},
        {{"[FILES]", "ovh.dll=ovh.dll 1 12x A 0 0 0 N A"},
         {"[FILES] entry 1 (ovh.dll): overhead 12x is not a number; read as 0"}},
        {{"[FILES]", "far.dll=far.dll 1 0 A 0 99999 0 N A"},
         {"[FILES] entry 1 (far.dll): disk 99999 does not fit 16 bits; read as 34463",
          "[FILES] entry 1 (far.dll): disk 34463 but 1 disk(s)"}},
        {{"[FILES]", "cmp.dll=cmp.dll 1 0 A 99999 0 0 N A"},
         {"[FILES] entry 1 (cmp.dll): component 99999 does not fit 16 bits; read as -31073",
          "[FILES] entry 1 (cmp.dll): component -31073 does not exist; read as no component"}},
        {{"[FILES]", "dir.dll=dir.dll 1 0 A 0 0 -40000 N A"},
         {"[FILES] entry 1 (dir.dll): directory -40000 does not fit 16 bits; read as 25536",
          "[FILES] entry 1 (dir.dll): directory 25536 but 0 directories"}},
        {{"[PM ITEMS]", "Icon=1 \"run.exe\" dir icon.ico 70000"},
         {"[PM ITEMS] entry 1 (Icon): icon index 70000 does not fit 16 bits; read as 4464"}},
        {{"[INI ITEMS]", "Ini=$FFFFFFFFF win.ini"},
         {"[INI ITEMS] entry 1 (Ini): component $FFFFFFFFF does not fit 32 bits; read as 0"}},
        // Numbers that read as written: the limits of each field, hexadecimal, a sign.
        {{"[FILES]", "ok.dll=ok.dll -2147483648 $7FFFFFFF A -32768 65535 0 N A",
          "ok2.dll=ok2.dll +0 0 A 1 0 0 N A", "[PM ITEMS]", "Icon=\"\" \"run.exe\" d i.ico -1"},
         {"[FILES] entry 1 (ok.dll): component -32768 does not exist; read as no component",
          "[FILES] entry 1 (ok.dll): disk 65535 but 1 disk(s)"}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        std::vector<std::string> lines = {"[APPLICATION]", "VERSION=2.8",  "[DISKS]",
                                          "0=One",         "[COMPONENTS]", "1=Main"};
        // The case's APPLICATION entries join the first section.
        const Case& c = cases[i];
        // APPLICATION lines go in at index 2, right after VERSION=2.8, so they join the first
        // section instead of opening a second one.
        if (c.lines.front() == "[APPLICATION]") {
            lines.insert(lines.begin() + 2, c.lines.begin() + 1, c.lines.end());
        } else {
            lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        }
        const std::string script = dir / ("case" + std::to_string(i) + ".txt");
        test::WriteFile(script, test::CrLf(lines));
        const RunResult check = Quill({"check", "--text", script}, dir);
        EXPECT_EQ(check.status, 1);
        std::vector<std::string> expected;
        for (const std::string& problem : c.problems) {
            expected.push_back(script);
            expected.back() += ": ";
            expected.back() += problem;
        }
        // Only the case's problems appear: the base script of one disk and one component gives
        // none.
        EXPECT_EQ(Lines(check.out), expected);
    }
}

// A clean script gives one summary line on standard output, with singular and plural counts, and
// status 0.
TEST(QuillCheck, SummarisesAScriptWithoutProblems) {
    const test::TempDir dir;
    const RunResult run = Quill({"check", test::Fixture("small_script.txt"), "--text"}, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, test::Fixture("small_script.txt") +
                           ": 1 disk, 1 component, 1 directory, 2 files, 0 INI items, 0 PM "
                           "items; no problems found\n");
}

// The container starts with the four bytes "INF2", check reads it without --text, and exporting it
// must reproduce the fixture exactly.
TEST(QuillImportExport, RoundTripThroughTheContainerKeepsTheBytes) {
    const test::TempDir dir;
    const std::string inf = dir / "small.inf";
    const std::string txt = dir / "small.txt";
    ASSERT_EQ(Quill({"import", test::Fixture("small_script.txt"), inf}, dir).status, 0);
    EXPECT_EQ(test::ReadFile(inf).substr(0, 4), "INF2");
    EXPECT_EQ(Quill({"check", inf}, dir).status, 0);
    ASSERT_EQ(Quill({"export", inf, txt}, dir).status, 0);
    EXPECT_EQ(test::ReadFile(txt), test::ReadFile(test::Fixture("small_script.txt")));
}

// Wrong calls exit 2 and failed ones 1, each with exactly one line on standard error. Messages
// show paths in host spelling from platform::HostSpelling, so the expected texts are built the
// same way.
TEST(QuillImportExport, FailuresAndWrongCalls) {
    const test::TempDir dir;
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message; // part of the standard error line
    };
    const std::string missing = dir / "missing.txt";
    const std::string shown = platform::HostSpelling(missing); // as messages name it
    // The import into this read-only file must fail with access denied and leave "kept", checked
    // after the loop.
    test::WriteFile(dir / "readonly.inf", "kept");
    std::filesystem::permissions(dir / "readonly.inf", std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::group_read |
                                                           std::filesystem::perms::others_read);
    const std::vector<Case> cases = {
        {{"check"}, 2, "quill check: missing argument; usage: quill check [--text] SCRIPT"},
        {{"check", "a", "b"}, 2, "quill check: unexpected argument 'b'"},
        {{"export", "only-one"}, 2, "quill export: missing argument"},
        {{"import", "a", "b", "c"}, 2, "quill import: unexpected argument 'c'"},
        {{"check", missing, "--text"}, 1, "quill check: " + shown + ": file not found\n"},
        {{"export", missing, dir / "x.txt"}, 1, "quill export: " + shown + ": file not found\n"},
        // A plain script is not a container.
        {{"check", test::Fixture("small_script.txt")}, 1, "(add --text for a plain-text script)"},
        {{"import", test::Fixture("old_version.txt"), dir / "x.inf"},
         1,
         ": Unable to load file - incorrect version number.\n"},
        {{"import", test::Fixture("small_script.txt"), dir / "readonly.inf"},
         1,
         "quill import: " + platform::HostSpelling(dir / "readonly.inf") + ": access denied\n"},
    };
    for (const Case& c : cases) {
        const RunResult run = Quill(c.args, dir);
        EXPECT_EQ(run.status, c.status) << c.args[0] << " " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(Lines(run.err).size(), 1U) << run.err;
    }
    EXPECT_EQ(test::ReadFile(dir / "readonly.inf"), "kept");
}

} // namespace
} // namespace qs
