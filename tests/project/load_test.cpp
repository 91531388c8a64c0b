/*
 * Tests how a setup script's text is loaded into an InstallProject. Each test builds the text with
 * Script or CrLf, passes it to LoadText or LoadProject with recorders for captions, messages and
 * problems, then compares the project's fields with what the rules of each section give. The
 * recorder braces are filled in the order captions, messages, problems, and nullptr leaves one
 * out. The last test checks ReadProject against a ScriptDocument's by-position accessors, so the
 * one-pass reader and entry-by-entry reads must agree on which lines count.
 */
#include "project/project_helpers.h"
#include "project/script_io.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace qs {
namespace {

using test::CrLf;
using test::LoadText;

// Puts "[APPLICATION]" first, then the application lines, then `rest` (which may open further
// sections), joined by CrLf. For example, Script({"VERSION=2.8"}, {"[DISKS]", "0=A"}) gives four
// CR LF lines.
std::string Script(const std::vector<std::string>& application,
                   const std::vector<std::string>& rest = {}) {
    std::vector<std::string> lines = {"[APPLICATION]"};
    lines.insert(lines.end(), application.begin(), application.end());
    lines.insert(lines.end(), rest.begin(), rest.end());
    return CrLf(lines);
}

// The version must be the exact text "2.8": "2.80" and blanks on either side of "=" are refused.
// Key and section names match in any case, and LF line ends also load. "after a line without ="
// fails because the key search stops at "oops" before reaching VERSION.
TEST(LoadVersion, OnlyTwoPointEightLoads) {
    struct Case {
        const char* name;
        std::string text;
        bool loads;
    };
    const std::vector<Case> cases = {
        {"capitals", Script({"VERSION=2.8", "NAME=x"}), true},
        {"small letters", Script({"version=2.8", "NAME=x"}), true},
        {"LF line ends", "[application]\nVERSION=2.8\nNAME=x\n", true},
        {"2.80", Script({"VERSION=2.80", "NAME=x"}), false},
        {"leading blank", Script({"VERSION= 2.8", "NAME=x"}), false},
        {"blank before =", Script({"VERSION =2.8", "NAME=x"}), false},
        {"no VERSION", Script({"NAME=x"}), false},
        {"after a line without =", Script({"NAME=x", "oops", "VERSION=2.8"}), false},
        {"no APPLICATION", CrLf({"[DISKS]", "0=Disk", "VERSION=2.8"}), false},
        {"empty file", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The project is filled with a leftover disk and title first, so a failed load can show
        // that the project was cleared rather than left alone.
        InstallProject project;
        project.Disks.Append(DiskLabel{"left over"});
        project.Settings.General.Title = "left over";
        test::MessageRecorder messages;
        test::CaptionRecorder captions;
        const bool loaded = LoadText(project, c.text, {&captions, &messages, nullptr});
        EXPECT_EQ(loaded, c.loads);
        if (c.loads) {
            EXPECT_TRUE(messages.texts.empty());
            EXPECT_EQ(project.Settings.General.Name, "x");
            // On success the last caption recorded is "<title>", the same end the caption sequence
            // in the FILES test has.
            EXPECT_EQ(captions.captions.back(), "<title>");
        } else {
            // A refused version gives exactly one message with the Stop icon and sets no caption
            // at all.
            ASSERT_EQ(messages.texts.size(), 1U);
            EXPECT_EQ(messages.texts[0], "Unable to load file - incorrect version number.");
            EXPECT_EQ(messages.icons[0], MessageIcon::Stop);
            EXPECT_TRUE(captions.captions.empty());
            // Cleared, not left as it was.
            EXPECT_TRUE(project.Disks.empty());
            EXPECT_TRUE(project.Settings.General.Title.empty());
        }
    }
}

// These failures differ from a refused version: no message is recorded and the project keeps its
// Name, because loading stops before anything is read. A missing file, a directory path and a text
// file opened with the third argument true all fail this way.
TEST(LoadProject, UnreadableFileLeavesTheProjectAlone) {
    const test::TempDir dir;
    InstallProject project;
    project.Settings.General.Name = "kept";
    test::MessageRecorder messages;
    EXPECT_FALSE(LoadProject(project, dir / "missing.txt", false, {nullptr, &messages}).ok());
    // Passing the directory itself as the file must fail just as a missing file does.
    EXPECT_FALSE(LoadProject(project, dir.path(), false, {nullptr, &messages}).ok());
    // A plain text file is not a container.
    test::WriteFile(dir / "plain.inf", Script({"VERSION=2.8"}));
    EXPECT_FALSE(LoadProject(project, dir / "plain.inf", true, {nullptr, &messages}).ok());
    EXPECT_EQ(project.Settings.General.Name, "kept");
    EXPECT_TRUE(messages.texts.empty());
}

// Each case's lines follow a VERSION=2.8 line. The expected settings come from applying `expected`
// to default ApplicationSettings, so every field a case doesn't touch must load at its default.
// The value is everything after the first "=", so "Name=a=b" gives "a=b" and " padded" keeps its
// leading blank.
TEST(LoadApplication, ReadsEveryKeyWithItsRule) {
    using Edit = std::function<void(ApplicationSettings&)>;
    struct Case {
        std::vector<std::string> lines;
        Edit expected; // applied to the settings of a cleared project
    };
    const std::vector<Case> cases = {
        {{}, [](ApplicationSettings&) {}},
        {{"NAME=My App", "TITLE= padded", "DIRECTORY=c:\\app", "PM GROUP=Tools"},
         [](ApplicationSettings& s) {
             // The brace list replaces all of General, so a field it doesn't name takes its
             // value-initialized default.
             s.General = {"My App", " padded", "c:\\app", "Tools", false};
         }},
        {{"Name=a=b"}, [](ApplicationSettings& s) { s.General.Name = "a=b"; }},
        {{"NAME=" + std::string(300, 'n')},
         [](ApplicationSettings& s) { s.General.Name = std::string(255, 'n'); }},
        {{"RUN PM=yes"}, [](ApplicationSettings& s) { s.General.RunPm = true; }},
        {{"RUN PM=YES"}, [](ApplicationSettings& s) { s.General.RunPm = true; }},
        {{"RUN PM=1"}, [](ApplicationSettings& s) { s.General.RunPm = true; }},
        {{"RUN PM=Y"}, [](ApplicationSettings&) {}},
        {{"RESIZE README=true", "README AT START=1"},
         [](ApplicationSettings& s) { s.ReadMe.ResizeReadMe = s.ReadMe.ReadMeAtStart = true; }},
        {{"BACKGROUND=bitmap", "BITMAP FILE=logo.bmp"},
         [](ApplicationSettings& s) {
             // Each accepted BACKGROUND word sets one of the four flags and clears the others. The
             // word matches in any case ("bitmap", "NONE", "Tiled"), while an unknown word such as
             // "PLAIN" leaves every flag at its default.
             s.Background = {false, true, false, false, "logo.bmp"};
         }},
        {{"BACKGROUND=NONE"},
         [](ApplicationSettings& s) {
             s.Background = {true, false, false, false, ""};
         }},
        {{"BACKGROUND=Tiled"},
         [](ApplicationSettings& s) {
             s.Background = {false, false, false, true, ""};
         }},
        {{"BACKGROUND=PLAIN"}, [](ApplicationSettings&) {}},
        {{"README FONT=system", "README FILE=readme.txt"},
         [](ApplicationSettings& s) {
             // A recognised README FONT clears FontDefault and sets its own flag, matching in any
             // case; "COURIER" changes nothing.
             s.ReadMe.FontDefault = false;
             s.ReadMe.FontSystem = true;
             s.ReadMe.ReadMeFile = "readme.txt";
         }},
        {{"README FONT=Ansi"},
         [](ApplicationSettings& s) {
             s.ReadMe.FontDefault = false;
             s.ReadMe.FontAnsi = true;
         }},
        {{"README FONT=OEM"},
         [](ApplicationSettings& s) {
             s.ReadMe.FontDefault = false;
             s.ReadMe.FontOem = true;
         }},
        {{"README FONT=COURIER"}, [](ApplicationSettings&) {}},
        {{"BRANDING=1 0"}, [](ApplicationSettings& s) { s.Branding.BrandSourceDisk = true; }},
        {{"BRANDING=0 1 setup.ini \"My Section\""},
         [](ApplicationSettings& s) {
             // BRANDING reads two 0/1 flags, then the ini file and the section, split at blanks. A
             // quoted value may hold blanks, and a doubled quote inside it is one quote: "Sec
             // ""q""" gives Sec "q". A flag of 2 or "yes" discards the whole line, so "a" and "b"
             // aren't stored either. An empty quoted flag reads as 0.
             s.Branding = {false, true, "setup.ini", "My Section"};
         }},
        {{"BRANDING=1 1 \"my setup.ini\" \"Sec \"\"q\"\"\""},
         [](ApplicationSettings& s) {
             s.Branding = {true, true, "my setup.ini", "Sec \"q\""};
         }},
        // Arguments that are not there count as 0 and as empty text.
        {{"BRANDING=1"}, [](ApplicationSettings& s) { s.Branding.BrandSourceDisk = true; }},
        {{"BRANDING=0 1 only.ini"},
         [](ApplicationSettings& s) {
             s.Branding = {false, true, "only.ini", ""};
         }},
        {{"BRANDING=0 1"}, [](ApplicationSettings& s) { s.Branding.BrandDestinationIni = true; }},
        {{"BRANDING=\"\" 1 \"\" \"\""},
         [](ApplicationSettings& s) { s.Branding.BrandDestinationIni = true; }},
        {{"BRANDING=2 yes a b"}, [](ApplicationSettings&) {}},
        {{"BRANDING="}, [](ApplicationSettings&) {}},
        {{"INSTALL DLL=setup.dll y"},
         [](ApplicationSettings& s) {
             // INSTALL DLL reads a name and a flag: y or Y sets it, while N or no flag leaves it
             // false. A quoted name keeps its blank, and the third field stays empty.
             s.Custom = {"setup.dll", true, ""};
         }},
        {{"INSTALL DLL=setup.dll"},
         [](ApplicationSettings& s) {
             s.Custom = {"setup.dll", false, ""};
         }},
        {{"INSTALL DLL=setup.dll N"},
         [](ApplicationSettings& s) {
             s.Custom = {"setup.dll", false, ""};
         }},
        {{"INSTALL DLL=\"my setup.dll\" Y"},
         [](ApplicationSettings& s) {
             s.Custom = {"my setup.dll", true, ""};
         }},
        {{"END PROGRAM=notepad readme.txt"},
         [](ApplicationSettings& s) { s.Custom.EndProgram = "notepad readme.txt"; }},
        // The search for a key stops at the first line without "=".
        {{"TITLE=t", "no equals here", "NAME=x", "RUN PM=YES"},
         [](ApplicationSettings& s) { s.General.Title = "t"; }},
    };
    // VERSION=2.8 goes in first so every case loads. The trace shows the full lines, and the whole
    // Settings struct is compared at once with operator==.
    for (const Case& c : cases) {
        std::vector<std::string> lines = c.lines;
        lines.insert(lines.begin(), "VERSION=2.8");
        SCOPED_TRACE(CrLf(lines));
        InstallProject project;
        ASSERT_TRUE(LoadText(project, Script(lines)));
        ApplicationSettings expected;
        c.expected(expected);
        EXPECT_EQ(project.Settings, expected);
    }
}

// In list sections only a line's position counts, not its key. In [disks], "no equals" and
// "=starts with =" each take a place as an empty label, and "7=Disk 4" lands fourth. The same
// holds in [COMPONENTS], where "x" becomes the empty second component. The lower-case "[disks]"
// header is found too.
TEST(LoadLists, ReadEveryBodyLineByPosition) {
    InstallProject project;
    ASSERT_TRUE(LoadText(
        project, Script({"VERSION=2.8"},
                        {"[disks]", "0=Disk 1", "no equals", "=starts with =", "7=Disk 4",
                         "[COMPONENTS]", "5=Main", "x", "9=Extra", "[DIRECTORIES]", "1=System\\",
                         "2=Sub\\Dir\\\\", "3=c:\\", "9=help", "5=Tools \\ \\"})));
    std::vector<std::string> labels;
    for (const DiskLabel& disk : project.Disks) {
        labels.push_back(disk.Label);
    }
    // Four labels come from four body lines; the key 7 doesn't place "Disk 4" at index 7.
    EXPECT_EQ(labels, (std::vector<std::string>{"Disk 1", "", "", "Disk 4"}));
    ASSERT_EQ(project.Components.Count(), 3);
    EXPECT_EQ(project.Components.At(0).Name, "Main");
    EXPECT_EQ(project.Components.At(1).Name, "");
    EXPECT_EQ(project.Components.At(2).Name, "Extra");
    // A loaded component starts with size 0 and not in use.
    EXPECT_EQ(project.Components.At(2).TotalSize, 0);
    EXPECT_FALSE(project.Components.At(2).InUse);
    // Lower case, without one trailing backslash; a drive root keeps its own.
    EXPECT_EQ(project.Directories,
              (std::vector<std::string>{"system", "sub\\dir\\", "c:\\", "help", "tools \\ "}));
}

// A directory text loses exactly one trailing backslash; "/" is no separator in a script and
// blanks stay. A text that the next save and load would change again is reported.
TEST(LoadLists, DirectoriesLoseExactlyOneTrailingBackslash) {
    // `changesAgain` marks a result that still ends in a way the next save and load would alter.
    // For example, "Sub\\" becomes "sub\", which would lose another backslash, and "Tools \"
    // becomes "tools ".
    struct Case {
        const char* line;
        const char* directory;
        bool changesAgain;
    };
    // A lone "\" and a drive root keep their backslash. "\\" becomes "\" and "c:\\" becomes "c:\"
    // with no problem reported, because a root's backslash is kept from then on. "Sub/" keeps its
    // slash.
    const std::vector<Case> cases = {
        {"1=Sub\\\\", "sub\\", true},   {"1=Sub\\", "sub", false},   {"1=Sub/", "sub/", false},
        {"1=Tools \\", "tools ", true}, {"1=C:\\", "c:\\", false},   {"1=\\", "\\", false},
        {"1=\\\\", "\\", false},        {"1=A\\B\\", "a\\b", false}, {"1=", "", false},
        {"1=c:\\\\", "c:\\", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        InstallProject project;
        test::ProblemRecorder problems;
        // Each line is loaded alone, so the reported entry is 1 (positions count from 1) in
        // section "DIRECTORIES".
        ASSERT_TRUE(LoadText(project, Script({"VERSION=2.8"}, {"[DIRECTORIES]", c.line}),
                             {nullptr, nullptr, &problems}));
        ASSERT_EQ(project.Directories.size(), 1U);
        EXPECT_EQ(project.Directories[0], c.directory);
        ASSERT_EQ(problems.problems.size(), c.changesAgain ? 1U : 0U);
        if (c.changesAgain) {
            EXPECT_EQ(problems.problems[0].kind, LoadProblemKind::DirectoryTextChanges);
            EXPECT_EQ(problems.problems[0].section, "DIRECTORIES");
            EXPECT_EQ(problems.problems[0].entry, 1);
        }
    }
}

// A FILES value must split into exactly nine values. Going by the first case, they are: source
// name, size, overhead, file type, component number, disk, directory, compressed flag and version
// check. Eight values, ten values and an empty value all load no entry.
TEST(LoadFiles, SplitsNineValuesWithTheirRules) {
    struct Case {
        std::string value;
        bool loads;
        std::function<void(FileEntry&)> expected; // applied to a default entry named "f"
        int component = 0;                        // the number of the expected component
    };
    const std::vector<Case> cases = {
        {"setup.ex_ 123456 0 A 1 0 0 C NB", true,
         [](FileEntry& f) {
             // "C" marks the entry compressed and "NB" picks IfNewerBackup.
             f.SourceName = "setup.ex_";
             f.Size = 123456;
             f.Archive = true;
             f.VersionCheck = VersionCheck::IfNewerBackup;
         },
         1},
        {"A.DLL 2048 512 S 0 0 1 N A", true,
         [](FileEntry& f) {
             // The source name is stored in lower case: "A.DLL" loads as "a.dll".
             f.SourceName = "a.dll";
             f.Size = 2048;
             f.Overhead = 512;
             f.FileType = FileType::System;
             f.Directory = 1;
         }},
        {"x 1 2 w 2 3 4 c nb", true,
         [](FileEntry& f) {
             // Lower-case "w" and "nb" leave the type and version check at their defaults, while
             // lower-case "c" still marks the entry compressed.
             f.SourceName = "x";
             f.Size = 1;
             f.Overhead = 2;
             f.Disk = 3;
             f.Directory = 4;
             f.Archive = true;
         },
         2},
        {"x 0 0 W 0 0 0 N XB", true,
         [](FileEntry& f) {
             f.SourceName = "x";
             f.FileType = FileType::Windows;
             f.VersionCheck = VersionCheck::IfExistsBackup;
         }},
        {"x 0 0 F 0 0 0 N Eb", true,
         [](FileEntry& f) {
             f.SourceName = "x";
             f.FileType = FileType::Font;
             f.VersionCheck = VersionCheck::IfNotExists;
         }},
        {"x 0 0 Bitmap 0 0 0 Compressed SBX", true,
         [](FileEntry& f) {
             // "Bitmap" gives BulletinBitmap and "SBX" NewerThanSystemBackup, yet "Compressed"
             // doesn't mark the entry compressed the way "C" or "c" does.
             f.SourceName = "x";
             f.FileType = FileType::BulletinBitmap;
             f.VersionCheck = VersionCheck::NewerThanSystemBackup;
         }},
        {"x 0 0 Q 0 0 0 N Q", true, [](FileEntry& f) { f.SourceName = "x"; }},
        // Numbers that are not numbers read as 0; component numbers out of range give none.
        {"x 12k -5 A 0 1x $A N C", true,
         [](FileEntry& f) {
             // "12k" and "1x" read as 0 and "-5" stays negative, while "$A" gives directory 10.
             f.SourceName = "x";
             f.Overhead = -5;
             f.Directory = 10;
             f.VersionCheck = VersionCheck::Confirm;
         }},
        {"x 0 0 A -1 0 0 N A", true, [](FileEntry& f) { f.SourceName = "x"; }},
        {"x 0 0 A 3 0 0 N A", true, [](FileEntry& f) { f.SourceName = "x"; }},
        // The component number is taken as 16 bits, disk and directory keep their low 16 bits.
        {"x 0 0 A 65537 65536 -1 N A", true,
         [](FileEntry& f) {
             // Component 65537 taken as 16 bits is 1, so it names "One". Disk 65536 keeps its low
             // 16 bits, 0, and directory -1 becomes 65535.
             f.SourceName = "x";
             f.Directory = 65535;
         },
         1},
        {"\"my file.exe\" 1 0 A 0 0 0 N A", true,
         [](FileEntry& f) {
             f.SourceName = "my file.exe";
             f.Size = 1;
         }},
        {"x 0 0 A 0 0 0 N", false, nullptr},
        {"x 0 0 A 0 0 0 N A extra", false, nullptr},
        {"", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        InstallProject project;
        // Two components exist, so numbers 1 and 2 resolve, while -1 and 3 give no component.
        ASSERT_TRUE(LoadText(project, Script({"VERSION=2.8"}, {"[COMPONENTS]", "1=One", "2=Two",
                                                               "[FILES]", "f=" + c.value})));
        ASSERT_EQ(project.Files.Count(), c.loads ? 1 : 0);
        if (!c.loads) {
            continue;
        }
        FileEntry expected;
        expected.Name = "f";
        c.expected(expected);
        // The expected component must point into the loaded project's list, so it is looked up
        // only after loading. Number 0 gives whatever ComponentByNumber returns for 0.
        expected.Component = ComponentByNumber(project, c.component);
        const FileEntry& got = project.Files.At(0);
        EXPECT_EQ(got.Name, expected.Name);
        EXPECT_EQ(got.SourceName, expected.SourceName);
        EXPECT_EQ(got.Size, expected.Size);
        EXPECT_EQ(got.Overhead, expected.Overhead);
        EXPECT_EQ(got.FileType, expected.FileType);
        EXPECT_EQ(got.Component, expected.Component);
        EXPECT_EQ(got.Disk, expected.Disk);
        EXPECT_EQ(got.Directory, expected.Directory);
        EXPECT_EQ(got.Archive, expected.Archive);
        EXPECT_EQ(got.VersionCheck, expected.VersionCheck);
    }
}

// Lines with eight values or no "=" are skipped, yet each body line still sets a caption. The line
// without a key shows as "Loading - " with nothing after it.
TEST(LoadFiles, SkipsBadLinesAndShowsEachNameInTheCaption) {
    InstallProject project;
    test::CaptionRecorder captions;
    ASSERT_TRUE(LoadText(project,
                         Script({"VERSION=2.8"}, {"[FILES]", "a.exe=a.exe 1 0 A 0 0 0 N A",
                                                  "b.exe=b.exe 1 0 A 0 0 0 N", "no equals",
                                                  "c.exe=c.exe 1 0 A 0 0 0 N A"}),
                         {&captions}));
    // Only the two nine-value lines load, in their text order.
    ASSERT_EQ(project.Files.Count(), 2);
    EXPECT_EQ(project.Files.At(0).Name, "a.exe");
    EXPECT_EQ(project.Files.At(1).Name, "c.exe");
    EXPECT_EQ(captions.captions,
              (std::vector<std::string>{"Loading...", "Loading - a.exe", "Loading - b.exe",
                                        "Loading - ", "Loading - c.exe", "Loading...", "<title>"}));
}

// Forty components are offered, but only the first 31 are kept, and the other nine are each
// reported. A file naming 31 points at the 31st component, and one naming 35 gets none plus one
// UnknownComponent problem.
TEST(LoadLimits, ThirtyOneComponentsAndFiftyPmItems) {
    std::vector<std::string> rest = {"[COMPONENTS]"};
    for (int i = 1; i <= 40; ++i) {
        rest.push_back(std::to_string(i) + "=C" + std::to_string(i));
    }
    rest.push_back("[FILES]");
    rest.push_back("a=a 0 0 A 31 0 0 N A");
    rest.push_back("b=b 0 0 A 35 0 0 N A");
    rest.push_back("[PM ITEMS]");
    rest.push_back("skipped=1"); // too few values, still one of the fifty
    // The PM ITEMS section gets 60 lines: the short one plus P2 to P60. Only fifty positions
    // count, and the short line takes one, so 49 items load (P2 to P50). That leaves ten lines,
    // P51 to P60, beyond the limit.
    for (int i = 2; i <= 60; ++i) {
        rest.push_back("P" + std::to_string(i) + "=0 \"cmd" + std::to_string(i) + "\"");
    }
    InstallProject project;
    test::ProblemRecorder problems;
    ASSERT_TRUE(LoadText(project, Script({"VERSION=2.8"}, rest), {nullptr, nullptr, &problems}));
    EXPECT_EQ(project.Components.Count(), 31);
    EXPECT_EQ(project.Components.At(30).Name, "C31");
    EXPECT_EQ(project.Files.At(0).Component, &project.Components.At(30));
    EXPECT_EQ(project.Files.At(1).Component, nullptr);
    ASSERT_EQ(project.PmItems.Count(), 49);
    EXPECT_EQ(project.PmItems.At(0).Name, "P2");
    EXPECT_EQ(project.PmItems.At(48).Name, "P50");

    int beyondComponents = 0;
    int beyondPm = 0;
    int unknown = 0;
    int skipped = 0;
    for (const LoadProblem& p : problems.problems) {
        beyondComponents += p.kind == LoadProblemKind::ComponentBeyondLimit ? 1 : 0;
        beyondPm += p.kind == LoadProblemKind::PmItemBeyondLimit ? 1 : 0;
        unknown += p.kind == LoadProblemKind::UnknownComponent ? 1 : 0;
        skipped += p.kind == LoadProblemKind::PmItemSkipped ? 1 : 0;
    }
    EXPECT_EQ(beyondComponents, 9);
    EXPECT_EQ(beyondPm, 10);
    EXPECT_EQ(unknown, 1);
    EXPECT_EQ(skipped, 1);
}

TEST(LoadIniAndPmItems, ReadTheirValues) {
    InstallProject project;
    ASSERT_TRUE(LoadText(
        project,
        Script({"VERSION=2.8"},
               {"[COMPONENTS]", "1=Main", "[INI ITEMS]", "Full=1 win.ini \"Sec\" \"Key\" \"Val\"",
                "SectionOnly=0 my.ini \"S\"", "Bare=0 \"\"", "Short=1",
                "Quoted=0 a.ini \"a\"\"b\" k", "Extra=7 a.ini s k v w", "[PM ITEMS]",
                "App=1 \"c:\\app\\app.exe /x\" c:\\app app.ico 3", "NoIcon=0 \"notepad.exe\"",
                "Neg=0 \"x\" d i.ico -2", "Short=0"})));
    // Six INI lines give five items, because "Short=1" has fewer than two values.
    ASSERT_EQ(project.IniItems.Count(), 5);
    const IniItem& full = project.IniItems.At(0);
    // Component number 1 resolves to the first component, "Main".
    EXPECT_EQ(full.Component, &project.Components.At(0));
    EXPECT_EQ(full.IniFile, "win.ini");
    EXPECT_EQ(full.Section, "Sec");
    EXPECT_EQ(full.Keyword, "Key");
    EXPECT_EQ(full.Value, "Val");
    EXPECT_EQ(project.IniItems.At(1).Section, "S");
    EXPECT_TRUE(project.IniItems.At(1).Keyword.empty());
    EXPECT_EQ(project.IniItems.At(2).Name, "Bare");
    EXPECT_TRUE(project.IniItems.At(2).IniFile.empty());
    // A doubled quote in a quoted value is one quote; the values after it stay in place.
    EXPECT_EQ(project.IniItems.At(3).Section, "a\"b");
    EXPECT_EQ(project.IniItems.At(3).Keyword, "k");
    // "Extra" names component 7, which doesn't exist, so it gets none. Its value is "v", and the
    // surplus "w" is dropped.
    EXPECT_EQ(project.IniItems.At(4).Component, nullptr);
    EXPECT_EQ(project.IniItems.At(4).Value, "v");

    // PM items read component, command, directory, icon file and icon index, and "Short=0" is
    // skipped for having too few values.
    ASSERT_EQ(project.PmItems.Count(), 3);
    const PmItem& app = project.PmItems.At(0);
    EXPECT_EQ(app.Component, &project.Components.At(0));
    EXPECT_EQ(app.Command, "c:\\app\\app.exe /x");
    EXPECT_EQ(app.Directory, "c:\\app");
    EXPECT_EQ(app.IconFile, "app.ico");
    EXPECT_EQ(app.IconIndex, 3);
    EXPECT_TRUE(project.PmItems.At(1).Directory.empty());
    // A missing icon index reads as 0, while a negative one such as -2 is kept.
    EXPECT_EQ(project.PmItems.At(1).IconIndex, 0);
    EXPECT_EQ(project.PmItems.At(2).IconIndex, -2);
}

// Each problem line names the section in brackets, the entry's position counted from 1 and its
// key. With one disk and one directory, disk 0 and directory 1 pass, while disk 1 and directory 2
// are reported. A key that differs only in case from an earlier key counts as a repeat.
TEST(LoadDiagnostics, NameTheSectionAndEntryOfEachProblem) {
    InstallProject project;
    test::ProblemRecorder problems;
    ASSERT_TRUE(LoadText(
        project,
        Script({"VERSION=2.8"},
               {"[DISKS]", "0=One", "[DIRECTORIES]", "1=sys", "[FILES]",
                "good.exe=good.exe 1 0 A 0 0 1 N A", "far.exe=far.exe 1 0 A 0 1 2 N A",
                "long.exe=toolongname.exe 1 0 A 0 0 0 N A", "GOOD.EXE=good.exe 1 0 A 0 0 0 N A",
                "bad.exe=1 2 3", "[INI ITEMS]", "i=2 win.ini", "j=0"}),
        {nullptr, nullptr, &problems}));
    std::vector<std::string> lines;
    for (const LoadProblem& p : problems.problems) {
        lines.push_back(DescribeProblem(p));
    }
    // Problems are listed in line order, and a single entry may give several, disk before
    // directory.
    EXPECT_EQ(
        lines,
        (std::vector<std::string>{
            "[FILES] entry 2 (far.exe): disk 1 but 1 disk(s)",
            "[FILES] entry 2 (far.exe): directory 2 but 1 directory",
            "[FILES] entry 3 (long.exe): source name \"toolongname.exe\" is not a DOS 8.3 name",
            "[FILES] entry 4 (GOOD.EXE): the key appears earlier in the section",
            "[FILES] entry 5 (bad.exe): 3 values instead of 9; skipped",
            "[INI ITEMS] entry 1 (i): component 2 does not exist; read as no component",
            "[INI ITEMS] entry 2 (j): 1 value(s), at least 2 needed; skipped"}));
}

} // namespace
} // namespace qs

namespace qs {
namespace {

// The one-pass reader gives what asking the document entry by entry gives.
TEST(LoadLists, MatchTheByPositionAccessors) {
    // Each section holds lines without "=", lines starting with "=" and a value that contains "=".
    // A second lower-case [files] section follows the first.
    const std::string text = CrLf({"[APPLICATION]",
                                   "VERSION=2.8",
                                   "[DISKS]",
                                   "0=A",
                                   "plain",
                                   "=x",
                                   "k=v=w",
                                   "[COMPONENTS]",
                                   "1=C",
                                   "=",
                                   "2",
                                   "[FILES]",
                                   "a=a 1 0 A 1 0 0 N A",
                                   "=b 1 0 A 0 0 0 N A",
                                   "b",
                                   "c=c 1 0 A 3 0 0 N A",
                                   "[INI ITEMS]",
                                   "i=1 f",
                                   "=1 f",
                                   "j=2 g \"s\"",
                                   "[PM ITEMS]",
                                   "p=1 \"c\"",
                                   "no equals",
                                   "q=0 \"d\" e f 1",
                                   "[files]",
                                   "late=x 1 0 A 0 0 0 N A"});
    const test::TempDir dir;
    test::WriteFile(dir / "s.txt", text);
    ScriptDocument document;
    // The document is read from a file with the second argument false, then converted in one pass
    // by ReadProject.
    ASSERT_TRUE(document.Load(dir / "s.txt", false).ok());
    InstallProject project;
    ASSERT_TRUE(ReadProject(project, document));

    // Lists every value of a section by position. CountEntries returns an int, so it is cast for
    // reserve.
    const auto values = [&document](const char* section) {
        std::vector<std::string> out;
        out.reserve(static_cast<std::size_t>(document.CountEntries(section)));
        for (int n = 0; n < document.CountEntries(section); ++n) {
            out.push_back(document.GetNthValue(section, n, ""));
        }
        return out;
    };
    const auto keys = [&document](const char* section) {
        std::vector<std::string> out;
        out.reserve(static_cast<std::size_t>(document.CountEntries(section)));
        for (int n = 0; n < document.CountEntries(section); ++n) {
            out.push_back(document.GetNthKey(section, n));
        }
        return out;
    };
    std::vector<std::string> got;
    for (const DiskLabel& disk : project.Disks) {
        got.push_back(disk.Label);
    }
    EXPECT_EQ(got, values("DISKS"));
    got.clear();
    for (const ComponentEntry& component : project.Components) {
        got.push_back(component.Name);
    }
    EXPECT_EQ(got, values("COMPONENTS"));
    got.clear();
    for (const FileEntry& file : project.Files) {
        // ComponentNumber maps the pointer back to its number. "c" names component 3, which exists
        // because "1=C", "=" and "2" make three positions.
        got.push_back(file.Name + "/" + std::to_string(ComponentNumber(project, file.Component)));
    }
    // A line that begins with "=" has no value when read by position, so it is skipped like
    // one without "="; the second [files] section is never read.
    EXPECT_EQ(keys("FILES"), (std::vector<std::string>{"a", "", "", "c"}));
    EXPECT_EQ(document.GetNthValue("FILES", 1, ""), "");
    EXPECT_EQ(got, (std::vector<std::string>{"a/1", "c/3"}));
    got.clear();
    for (const IniItem& item : project.IniItems) {
        got.push_back(item.Name + "/" + item.IniFile);
    }
    // "=1 f" has no value by position and is skipped. "j" names component 2, which exists here, so
    // both "i" and "j" load.
    EXPECT_EQ(got, (std::vector<std::string>{"i/f", "j/g"}));
    got.clear();
    for (const PmItem& item : project.PmItems) {
        got.push_back(item.Name + "/" + item.Command);
    }
    // The line without "=" is skipped, so "p" and "q" are the only PM items.
    EXPECT_EQ(got, (std::vector<std::string>{"p/c", "q/d"}));
}

} // namespace
} // namespace qs
