// How quill answers: help for every command, and for each (command, situation) the exit status
// and the one line on standard error, in the one style "quill CMD: PATH: reason (hint)".
#include "platform/path.h"
#include "tools/quill_runner.h"
#include "tools/quill_usage.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quilltest {
namespace {

// The same fixture in every file whose cases are split by host.
using QuillMessages = QuillTest;

// Drops empty words. A command without a subcommand then yields no empty argument, which quill
// would otherwise reject with "an argument is empty".
std::vector<std::string> Words(std::initializer_list<std::string> words) {
    std::vector<std::string> out;
    for (const std::string& word : words) {
        if (!word.empty()) {
            out.push_back(word);
        }
    }
    return out;
}

// For every command listed in CommandUsages, each of four forms of asking for help must exit 0
// with nothing on standard error. Standard output must start with "Usage: " and the command's
// usage line, then list -h/--help and describe the exit statuses.
TEST_F(QuillMessages, EveryCommandAnswersHelpOnStandardOutput) {
    for (const CommandUsage& e : CommandUsages()) {
        const std::string head = std::string("Usage: ") + e.usage + "\n\n";
        // Help wins over anything else on the line, however wrong the rest is.
        for (const std::vector<std::string>& call : {
                 // The help subcommand, --help, -h, and --help after an unknown option and stray
                 // words all have to print the same help.
                 Words({"help", e.command, e.sub}),
                 Words({e.command, e.sub, "--help"}),
                 Words({e.command, e.sub, "-h"}),
                 Words({e.command, e.sub, "--bogus", "a", "b", "c", "--help"}),
             }) {
            // Joins the call into one traceable string so that a failure shows which form broke.
            std::string text;
            for (const std::string& word : call) {
                text += word + " ";
            }
            SCOPED_TRACE(text);
            const Outcome run = dir_.Quill(call);
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.err, "");
            // Compares only the leading part, because what follows the usage line differs from
            // command to command.
            EXPECT_EQ(run.out.substr(0, head.size()), head);
            EXPECT_NE(run.out.find("\n  -h, --help "), std::string::npos);
            EXPECT_NE(run.out.find("\nExit status: 0 success, 1 "), std::string::npos);
        }
    }
    // A command with subcommands lists them all, in either form.
    for (const std::vector<std::string>& call :
         {std::vector<std::string>{"help", "arcv"}, std::vector<std::string>{"arcv", "--help"}}) {
        const Outcome run = dir_.Quill(call);
        EXPECT_EQ(run.status, 0);
        for (const char* usage :
             {"Usage: quill arcv info ", "Usage: quill arcv extract ", "Usage: quill arcv pack "}) {
            EXPECT_NE(run.out.find(usage), std::string::npos) << usage;
        }
    }
    // Options are listed one a line, with their values; -o is the short form of --output, and
    // the help says what --text does.
    const Outcome scan = dir_.Quill({"help", "scan"});
    // The help of scan shows -o as the short form on the same line as --output and its value name.
    // Options without a short form are indented to the same column.
    EXPECT_NE(scan.out.find("\n  -o, --output OUT.INF "), std::string::npos) << scan.out;
    EXPECT_NE(scan.out.find("\n      --text  "), std::string::npos) << scan.out;
    EXPECT_NE(scan.out.find("plain-text script instead of a compressed one"), std::string::npos);
    EXPECT_NE(scan.out.find("\n      --disk LABEL=PATH "), std::string::npos);
}

// Every mistake in the call itself exits 2 and prints nothing on standard output. Standard error
// holds exactly the expected line, usually ending with a pointer to the matching help.
TEST_F(QuillMessages, WrongCallsExitWithTwoAndOneLine) {
    const std::string see = " (see quill help ";
    const struct Case {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"bogus"}, "quill: unknown command 'bogus' (see quill help)"},
        // A command name with a slip or two: the nearest one is offered.
        {{"chek", "a"}, "quill: unknown command 'chek'; did you mean 'check'? (see quill help)"},
        {{"scna"}, "quill: unknown command 'scna'; did you mean 'scan'? (see quill help)"},
        {{"lzh"}, "quill: unknown command 'lzh'; did you mean 'lzhuf'? (see quill help)"},
        {{"Exporte"}, "quill: unknown command 'Exporte'; did you mean 'export'? (see quill help)"},
        {{"x"}, "quill: unknown command 'x' (see quill help)"},
        {{"help", "bogus"}, "quill help: unknown command 'bogus' (see quill help)"},
        {{"help", "imprt"},
         "quill help: unknown command 'imprt'; did you mean 'import'? (see quill help)"},
        {{"help", "arcv", "bogus"}, "quill help: unknown command 'arcv bogus' (see quill help)"},
        {{"arcv"}, "quill arcv: needs a subcommand: info, extract, pack (see quill help arcv)"},
        {{"lzhuf", "squash"},
         "quill lzhuf: unknown subcommand 'squash'; it has encode, decode (see quill help lzhuf)"},
        {{"lzhuf", "encode", "a", "b", "c"},
         "quill lzhuf encode: unexpected argument 'c' (see quill help lzhuf encode)"},
        {{"export", "a"},
         "quill export: missing argument; usage: quill export IN.INF OUT.TXT (see quill help "
         "export)"},
        {{"check", "--txt", "a"}, "quill check: unknown option '--txt' (see quill help check)"},
        {{"check", "--text=yes", "a"}, "quill check: --text takes no value (see quill help check)"},
        {{"arcv", "extract", "a", "b", "--next"},
         "quill arcv extract: --next needs a value (VOLUME) (see quill help arcv extract)"},
        {{"export", "", "out.txt"}, "quill export: an argument is empty (see quill help export)"},
        {{"scan", "--disk", "X=d", "--output=", "--text"},
         "quill scan: --output needs a value (OUT.INF) (see quill help scan)"},
        {{"arcv", "pack", "--volume-size=ten", "a", "b"},
         "quill arcv pack: --volume-size needs a positive number, not 'ten' (see quill help arcv "
         "pack)"},
        {{"arcv", "pack", "--chunk-size", "1", "--chunk-size", "2", "a", "b"},
         "quill arcv pack: --chunk-size is given twice (see quill help arcv pack)"},
        {{"arcv", "extract", kAbc, kAbc},
         "quill arcv extract: the output would overwrite the archive " + kAbc +
             " (see quill help arcv extract)"},
        {{"scan", "--disk", "X=d"},
         "quill scan: --output OUT.INF is required (see quill help scan)"},
        {{"scan", "-o", "o.inf"},
         "quill scan: --disk LABEL=PATH is required (see quill help scan)"},
        {{"scan", "--disk=X", "-o", "o.inf"},
         "quill scan: --disk X has no volume label; give it as LABEL=PATH (see quill help scan)"},
        {{"scan", "--disk==d", "-o", "o.inf"},
         "quill scan: --disk needs LABEL=PATH, not '=d' (see quill help scan)"},
        {{"scan", "--disk", "X=d", "--rebuild", "--update-only", "-o", "o.inf"},
         "quill scan: --rebuild and --update-only exclude each other (see quill help scan)"},
    };
    // Each case's expected text is compared whole, so the hint and the closing newline must match
    // too.
    for (const Case& c : cases) {
        // The first and last words identify the case in a failure trace, since several cases share
        // a command.
        SCOPED_TRACE(c.args[0] + " " + c.args.back());
        const Outcome run = dir_.Quill(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err + "\n");
    }
    // Nothing at all: the list of commands, on standard error.
    const Outcome run = dir_.Quill({});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.substr(0, 7), "Usage: ");
}

// Each option value can be given as a separate word or after "=". Both forms must produce the same
// files.
TEST_F(QuillMessages, OptionsTakeTheirValueEitherWay) {
    WriteBytes(dir_ / "in.bin", std::string(3000, 'x'));
    // 3000 bytes split at a volume size of 1000 give a first volume of exactly 1000 bytes and at
    // least a second volume, in.arv.2.
    for (const std::vector<std::string>& sizes :
         {std::vector<std::string>{"--volume-size", "1000", "--chunk-size", "100"},
          std::vector<std::string>{"--volume-size=1000", "--chunk-size=100"}}) {
        std::vector<std::string> args{"arcv", "pack"};
        args.insert(args.end(), sizes.begin(), sizes.end());
        args.push_back(dir_ / "in.bin");
        args.push_back(dir_ / "in.arv");
        const Outcome run = dir_.Quill(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(ReadBytes(dir_ / "in.arv").size(), 1000U) << "split as asked";
        EXPECT_TRUE(Exists(dir_ / "in.arv.2"));
    }
    std::filesystem::create_directory(dir_ / "disk");
    WriteBytes(dir_ / "disk/a.txt", "a");
    // The three scans order their options differently and mix the two value forms, including -o.
    // Their plain-text outputs must match byte for byte.
    for (const std::vector<std::string>& call : {
             std::vector<std::string>{"scan", "--disk=D=" + (dir_ / "disk"), "--output",
                                      dir_ / "1.txt", "--text"},
             std::vector<std::string>{"scan", "--disk", "D=" + (dir_ / "disk"),
                                      "--output=" + (dir_ / "2.txt"), "--text"},
             std::vector<std::string>{"scan", "--text", "-o", dir_ / "3.txt", "--disk",
                                      "D=" + (dir_ / "disk")},
         }) {
        const Outcome run = dir_.Quill(call);
        EXPECT_EQ(run.status, 0) << run.err;
    }
    EXPECT_EQ(ReadBytes(dir_ / "1.txt"), ReadBytes(dir_ / "2.txt"));
    EXPECT_EQ(ReadBytes(dir_ / "1.txt"), ReadBytes(dir_ / "3.txt"));
    EXPECT_NE(ReadBytes(dir_ / "1.txt").find("a.txt="), std::string::npos);
    // After -- every word is an argument, also one that begins with a dash.
    WriteBytes(dir_ / "-x", "abc");
    const Outcome run = dir_.Quill({"lzhuf", "encode", "--", dir_ / "-x", dir_ / "x.lzh"});
    EXPECT_EQ(run.status, 0) << run.err;
}

// Each case fails with status 1 and exactly one line of the form "quill CMD: PATH: reason (hint)".
// Paths appear as the host spells them.
TEST_F(QuillMessages, FailuresHaveOneStyle) {
    const std::string missing = dir_ / "missing";
    // A compressed script is made first, because several cases need one as the wrong input for a
    // command that expects plain text.
    ASSERT_EQ(dir_.Quill({"import", kExample, dir_ / "ex.inf"}).status, 0);
    const std::string inf = dir_ / "ex.inf";
    WriteBytes(dir_ / "plain.txt", ReadBytes(kExample));
    const std::string plain = dir_ / "plain.txt";
    // The explicit length 12 keeps the zero byte: "[A]\r\n" is 5 bytes and "K=v" is 3, so the zero
    // sits at offset 8, as the zero-byte cases expect.
    WriteBytes(dir_ / "zero.txt", std::string("[A]\r\nK=v\0w\r\n", 12));
    WriteBytes(dir_ / "locked", "kept");
    // A read-only file that cases write to as an output. Its contents are checked after all cases
    // to show that no failed write changed it.
    MakeReadOnly(dir_ / "locked");
    const std::string locked = dir_ / "locked";
    // A path whose parent folders do not exist, so writing to it fails with "path not found".
    const std::string nodir = dir_ / "no/such/out";
    WriteBytes(dir_ / "cut.lzh", std::string("\x23\x24", 2));
    WriteBytes(dir_ / "big.bin", std::string(5000, 'y'));
    // 5000 bytes in volumes of 2000 give at least three volumes. The case that names only the
    // second one therefore stops at volume 3.
    ASSERT_EQ(
        dir_.Quill({"arcv", "pack", "--volume-size", "2000", dir_ / "big.bin", dir_ / "split.arv"})
            .status,
        0);
    const std::string split = dir_ / "split.arv";
    std::filesystem::create_directory(dir_ / "disk");
    WriteBytes(dir_ / "disk/a.txt", "a");
    const std::string disk = "D=" + (dir_ / "disk");
    std::filesystem::create_directory(dir_ / "folder");
    const std::string folder = dir_ / "folder";
    ASSERT_EQ(dir_.Quill({"arcv", "pack", "--compress", kExample, dir_ / "whole.arv"}).status, 0);
    const std::string whole = ReadBytes(dir_ / "whole.arv");
    // Keeping only the first half of a compressed archive makes extraction fail on an unreadable
    // chunk.
    WriteBytes(dir_ / "cut.arv", whole.substr(0, whole.size() / 2));

    const struct Case {
        const char* situation;
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        // A file that is not there: one reason, whatever the command.
        {"lzhuf input missing", {"lzhuf", "encode", missing}, missing + ": file not found"},
        {"lzhuf decode input missing",
         {"lzhuf", "decode", missing, dir_ / "o"},
         missing + ": file not found"},
        {"inf2 pack input missing",
         {"inf2", "pack", missing, dir_ / "o"},
         missing + ": file not found"},
        {"inf2 unpack input missing",
         {"inf2", "unpack", missing, dir_ / "o"},
         missing + ": file not found"},
        {"export input missing", {"export", missing, dir_ / "o"}, missing + ": file not found"},
        {"import input missing", {"import", missing, dir_ / "o"}, missing + ": file not found"},
        {"check input missing", {"check", missing}, missing + ": file not found"},
        {"check --text input missing", {"check", "--text", missing}, missing + ": file not found"},
        {"arcv info archive missing", {"arcv", "info", missing}, missing + ": file not found"},
        {"arcv extract archive missing",
         {"arcv", "extract", missing, dir_ / "o"},
         missing + ": file not found"},
        {"arcv pack input missing",
         {"arcv", "pack", missing, dir_ / "o"},
         missing + ": file not found"},
        {"scan --from missing",
         {"scan", "--disk", disk, "--from", missing, "-o", dir_ / "o"},
         missing + ": file not found"},
        {"scan disk missing",
         {"scan", "--disk", "D=" + missing, "--keep-partial", "-o", dir_ / "partial.inf"},
         missing + ": path not found"},

        // A folder where a file belongs, and a file where a folder belongs: said so.
        {"check of a folder", {"check", folder}, folder + ": is a directory"},
        {"check --text of a folder", {"check", "--text", folder}, folder + ": is a directory"},
        {"import from a folder", {"import", folder, dir_ / "o"}, folder + ": is a directory"},
        {"import into a folder", {"import", plain, folder}, folder + ": is a directory"},
        {"export from a folder", {"export", folder, dir_ / "o"}, folder + ": is a directory"},
        {"export into a folder", {"export", inf, folder}, folder + ": is a directory"},
        {"arcv info of a folder", {"arcv", "info", folder}, folder + ": is a directory"},
        {"arcv extract from a folder",
         {"arcv", "extract", folder, dir_ / "o"},
         folder + ": is a directory"},
        {"arcv extract into a folder",
         {"arcv", "extract", kAbc, folder},
         folder + ": is a directory"},
        {"arcv pack of a folder",
         {"arcv", "pack", folder, dir_ / "o"},
         folder + ": is a directory"},
        {"arcv pack into a folder", {"arcv", "pack", plain, folder}, folder + ": is a directory"},
        {"lzhuf encode of a folder",
         {"lzhuf", "encode", folder, dir_ / "o"},
         folder + ": is a directory"},
        {"lzhuf decode into a folder",
         {"lzhuf", "decode", dir_ / "cut.lzh", folder},
         folder + ": is a directory"},
        {"inf2 pack into a folder", {"inf2", "pack", plain, folder}, folder + ": is a directory"},
        {"scan --output a folder",
         {"scan", "--disk", disk, "-o", folder},
         folder + ": is a directory"},
        {"scan --from a folder",
         {"scan", "--disk", disk, "--from", folder, "-o", dir_ / "o"},
         folder + ": is a directory"},
        {"scan disk that is a file",
         {"scan", "--disk", "D=" + plain, "--keep-partial", "-o", dir_ / "partial.inf"},
         plain + ": not a directory"},

        // Outputs that cannot be written name the output.
        {"lzhuf output read-only", {"lzhuf", "encode", plain, locked}, locked + ": access denied"},
        {"inf2 output read-only", {"inf2", "pack", plain, locked}, locked + ": access denied"},
        {"import output read-only", {"import", plain, locked}, locked + ": access denied"},
        {"export output read-only", {"export", inf, locked}, locked + ": access denied"},
        {"arcv extract output read-only",
         {"arcv", "extract", kAbc, locked},
         locked + ": access denied"},
        {"arcv pack output read-only", {"arcv", "pack", plain, locked}, locked + ": access denied"},
        {"arcv pack into a missing folder",
         {"arcv", "pack", plain, nodir},
         nodir + ": path not found"},
        {"import into a missing folder", {"import", plain, nodir}, nodir + ": path not found"},
        {"arcv extract into a missing folder",
         {"arcv", "extract", kAbc, nodir},
         nodir + ": path not found"},

        // A script in the other form: said so, with what to do instead.
        {"export of plain text",
         {"export", plain, dir_ / "o"},
         plain + ": not a compressed script: it does not begin with INF2 (it is plain text "
                 "already)"},
        {"check of plain text",
         {"check", plain},
         plain + ": not a compressed script: it does not begin with INF2 (add --text for a "
                 "plain-text script)"},
        {"inf2 unpack of plain text",
         {"inf2", "unpack", plain, dir_ / "o"},
         plain + ": not a compressed script: it does not begin with INF2 (it is plain text "
                 "already; quill inf2 pack stores it compressed)"},
        {"import of a compressed script",
         {"import", inf, dir_ / "o"},
         inf + ": a compressed script, not plain text (quill export writes it out as plain "
               "text)"},
        {"check --text of a compressed script",
         {"check", "--text", inf},
         inf + ": a compressed script, not plain text (leave out --text for a compressed one)"},
        {"inf2 pack of a compressed script",
         {"inf2", "pack", inf, dir_ / "o"},
         inf + ": a compressed script, not plain text (quill inf2 unpack writes it out as plain "
               "text)"},

        // Bad input is refused, not half taken.
        {"inf2 pack of text with a zero byte",
         {"inf2", "pack", dir_ / "zero.txt", dir_ / "o"},
         dir_ / "zero.txt" + ": holds a zero byte at offset 8; a plain-text script holds none"},
        {"check --text of text with a zero byte",
         {"check", "--text", dir_ / "zero.txt"},
         dir_ / "zero.txt" + ": holds a zero byte at offset 8; a plain-text script holds none"},
        {"import of text with a zero byte",
         {"import", dir_ / "zero.txt", dir_ / "o"},
         dir_ / "zero.txt" + ": holds a zero byte at offset 8; a plain-text script holds none"},
        {"scan --from text with a zero byte",
         {"scan", "--disk", disk, "--from", dir_ / "zero.txt", "-o", dir_ / "o"},
         dir_ / "zero.txt" + ": holds a zero byte at offset 8; a plain-text script holds none"},
        {"lzhuf decode of a cut stream",
         {"lzhuf", "decode", dir_ / "cut.lzh", dir_ / "o"},
         dir_ / "cut.lzh" +
             ": the stream ends without its end mark (cut short, or not an LZHUF stream)"},

        {"arcv extract of an archive cut short",
         {"arcv", "extract", dir_ / "cut.arv", dir_ / "o"},
         dir_ / "cut.arv" + ": error -1: a chunk could not be read or decoded; the archive is cut "
                            "short or damaged"},

        // Split archives.
        {"arcv info of a later volume",
         {"arcv", "info", split + ".2"},
         split + ".2: error 900: Not an ARCV file (it is a later volume of a split archive; "
                 "give the first volume)"},
        {"arcv extract of a later volume",
         {"arcv", "extract", split + ".2", dir_ / "o"},
         split + ".2: error 900: Not an ARCV file (it is a later volume of a split archive; "
                 "give the first volume)"},
        {"arcv extract with too few volumes",
         {"arcv", "extract", split, dir_ / "o", "--next", split + ".2"},
         split + ": the archive continues in volume 3, which was not given (add --next VOLUME "
                 "for it)"},
    };
    // Runs every case and compares the whole line on standard error, built from the command words
    // and the expected reason.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        const Outcome run = dir_.Quill(c.args);
        EXPECT_EQ(run.status, 1);
        // The texts hold no slash but those of paths, which quill names as the host spells them.
        EXPECT_EQ(run.err, "quill " + CommandWords(c.args) + ": " +
                               qs::platform::HostSpelling(c.err) + "\n");
    }
    // No case created "o" or the missing folders. The read-only file still holds its text. The
    // scan-disk-missing case used --keep-partial, so it still wrote partial.inf despite failing.
    EXPECT_FALSE(Exists(dir_ / "o"));
    EXPECT_FALSE(Exists(nodir));
    EXPECT_EQ(ReadBytes(locked), "kept");
    EXPECT_TRUE(Exists(dir_ / "partial.inf")) << "--keep-partial writes what was scanned";
}

// Renaming the second volume away makes extraction fail on its default name. The message must
// suggest --next and must not create the output.
TEST_F(QuillMessages, SplitArchiveWithoutItsVolumesSuggestsNext) {
    WriteBytes(dir_ / "big.bin", std::string(5000, 'y'));
    ASSERT_EQ(
        dir_.Quill({"arcv", "pack", "--volume-size", "2000", dir_ / "big.bin", dir_ / "split.arv"})
            .status,
        0);
    // The volume is moved under another name instead of being deleted.
    ASSERT_EQ(::rename((dir_ / "split.arv.2").c_str(), (dir_ / "disk2").c_str()), 0);
    Outcome run = dir_.Quill({"arcv", "extract", dir_ / "split.arv", dir_ / "out"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "quill arcv extract: " + qs::platform::HostSpelling(dir_ / "split.arv.2") +
                           ": file not found (the archive continues there; name its volumes "
                           "with --next)\n");
    EXPECT_FALSE(Exists(dir_ / "out"));
}

// A scan that misses one disk exits 1 and leaves an existing output untouched. With --keep-partial
// it overwrites the output with what was scanned.
TEST_F(QuillMessages, ScanWritesNothingUnlessEveryDiskWasScanned) {
    std::filesystem::create_directory(dir_ / "disk");
    WriteBytes(dir_ / "disk/a.txt", "a");
    WriteBytes(dir_ / "old.inf", "old");
    const std::vector<std::string> call{
        "scan", "--disk",        "A=" + (dir_ / "disk"), "--disk", "B=" + (dir_ / "gone"),
        "-o",   dir_ / "old.inf"};
    Outcome run = dir_.Quill(call);
    EXPECT_EQ(run.status, 1);
    // Without --keep-partial there are two lines: the missing disk, then the reason the output was
    // not written.
    EXPECT_EQ(Lines(run.err),
              (std::vector<std::string>{
                  "quill scan: " + qs::platform::HostSpelling(dir_ / "gone") + ": path not found",
                  "quill scan: " + qs::platform::HostSpelling(dir_ / "old.inf") +
                      ": not written: 1 disk was not scanned completely (--keep-partial writes "
                      "what was scanned)"}));
    EXPECT_EQ(ReadBytes(dir_ / "old.inf"), "old");

    std::vector<std::string> partial = call;
    partial.push_back("--keep-partial");
    run = dir_.Quill(partial);
    EXPECT_EQ(run.status, 1);
    // With --keep-partial only the missing-disk line remains. The old output is replaced by a
    // compressed script, which begins with INF2.
    EXPECT_EQ(run.err,
              "quill scan: " + qs::platform::HostSpelling(dir_ / "gone") + ": path not found\n");
    EXPECT_EQ(ReadBytes(dir_ / "old.inf").substr(0, 4), "INF2");
}

// Enough entries push the script text past 65250 bytes. The compressed scan must say so and
// suggest --text, and the same scan with --text succeeds.
TEST_F(QuillMessages, ScanOverTheContainerLimitSaysWhy) {
    // Enough files that the script no longer fits a compressed script.
    std::filesystem::create_directory(dir_ / "disk");
    for (int i = 0; i < 1500; ++i) {
        WriteBytes(dir_ / ("disk/file" + std::to_string(i) + ".txt"), "x");
    }
    const Outcome run =
        dir_.Quill({"scan", "--disk", "D=" + (dir_ / "disk"), "-o", dir_ / "out.inf"});
    EXPECT_EQ(run.status, 1);
    // The message must begin with the prefix, which find checks by expecting position 0.
    EXPECT_EQ(run.err.find("quill scan: " + qs::platform::HostSpelling(dir_ / "out.inf") +
                           ": the script text is "),
              0U)
        << run.err;
    EXPECT_NE(run.err.find(" bytes long; a compressed script holds at most 65250 bytes (--text "
                           "writes a plain-text script, which has no such limit)\n"),
              std::string::npos)
        << run.err;
    // The specific reason has to replace any generic failure text.
    EXPECT_EQ(run.err.find("general failure"), std::string::npos);
    // The failed scan leaves no partial output file.
    EXPECT_FALSE(Exists(dir_ / "out.inf"));
    EXPECT_EQ(
        dir_.Quill({"scan", "--disk", "D=" + (dir_ / "disk"), "-o", dir_ / "out.txt", "--text"})
            .status,
        0);
}

// With one disk, one file, one component and one directory, the summaries must use the singular
// ("1 file", not "1 files").
TEST_F(QuillMessages, SummariesCountOneThingInTheSingular) {
    std::filesystem::create_directory(dir_ / "product");
    WriteBytes(dir_ / "product/only.txt", std::string(2000, 'o'));
    WriteBytes(dir_ / "script.txt", "[APPLICATION]\r\nVERSION=2.8\r\n");
    const Outcome layout =
        dir_.Quill({"layout", dir_ / "script.txt", dir_ / "product", dir_ / "out", "--dry-run"});
    EXPECT_EQ(layout.status, 0) << layout.err;
    EXPECT_NE(layout.out.find("\n1 disk; 1 file of 2,000 bytes stored in "), std::string::npos)
        << layout.out;
    const Outcome check = dir_.Quill({"check", "--text", kTestData + "/project/small_script.txt"});
    EXPECT_NE(check.out.find(": 1 disk, 1 component, 1 directory, 2 files, "), std::string::npos)
        << check.out;
}

TEST_F(QuillMessages, TextFromFilesIsPrintedEscaped) {
    // A stored name with a line end must not add lines to the header listing.
    std::string archive = ReadBytes(kAbc);
    // Guards that the fixture archive has the expected size, so the in-place edit below lands on
    // its stored name.
    ASSERT_EQ(archive.size(), 73U);
    const std::string name = "ABC.TXT";
    const auto at = archive.find(name);
    ASSERT_NE(at, std::string::npos);
    // The replacement is the same length as "ABC.TXT" (7 bytes each), so the archive stays 73
    // bytes long and every later offset is unchanged.
    archive.replace(at, name.size(), "A\nsize:");
    WriteBytes(dir_ / "evil.arv", archive);
    const Outcome run = dir_.Quill({"arcv", "info", dir_ / "evil.arv"});
    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_FALSE(run.out.empty());
    // The line end inside the name is printed as backslash and n, so it cannot start a forged
    // "size:" line.
    EXPECT_EQ(Lines(run.out).front(), "name: A\\nsize:");
    // The listing keeps its usual seven lines. An unescaped line end inside the name would add
    // one.
    EXPECT_EQ(Lines(run.out).size(), 7U);

    // Keys and values of a script, as check lists them.
    WriteBytes(dir_ / "evil.txt", "[APPLICATION]\r\nVERSION=2.8\r\n[FILES]\r\nbad\x01key=1\r\n");
    // The control byte in a key must be printed as \x01. The check still exits 1 with a single
    // line on standard error.
    const Outcome check = dir_.Quill({"check", "--text", dir_ / "evil.txt"});
    EXPECT_EQ(check.status, 1);
    for (const std::string& line : Lines(check.out)) {
        EXPECT_EQ(line.find('\x01'), std::string::npos) << line;
    }
    EXPECT_NE(check.out.find("bad\\x01key"), std::string::npos) << check.out;
    EXPECT_EQ(Lines(check.err).size(), 1U) << check.err;
}

} // namespace
} // namespace quilltest
