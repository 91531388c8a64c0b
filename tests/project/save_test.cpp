/*
 * Checks how a project is written as a script: the exact text of each section, when values are
 * quoted, the fixed columns of FILES lines, round trips through plain and compressed saves, and
 * refusal of keys or values that could not be read back. Most tests render a project with SaveText
 * and compare one section body split out by Section; the failure tests also check that a refused
 * or failed SaveProject leaves the previous file as it was and no temporary file behind.
 */
#include "project/project_helpers.h"
#include "project/script_io.h"
#include "util/fileio.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace qs {
namespace {

using test::CrLf;
using test::SaveText;

// The APPLICATION section of a cleared project: NAME, TITLE and DIRECTORY appear even when empty,
// while optional lines are absent until set. Tests edit it by index, so positions matter: 3 is
// TITLE, 5 RUN PM, 6 BACKGROUND, 7 README FONT, and 10 is one past the end.
const std::vector<std::string> kNewApplication = {"[APPLICATION]",
                                                  "VERSION=2.8",
                                                  "NAME=",
                                                  "TITLE=",
                                                  "DIRECTORY=",
                                                  "RUN PM=NO",
                                                  "BACKGROUND=DITHERED",
                                                  "README FONT=DEFAULT",
                                                  "RESIZE README=NO",
                                                  "README AT START=NO"};

// The body lines of one section of a saved text, without the header.
std::vector<std::string> Section(const std::string& text, const std::string& name) {
    // A line starting with '[' turns inside on only for the named header and off for any other, so
    // only lines up to the next header are kept; empty lines are skipped. Lines are split at CR
    // LF, the saved text's line end.
    std::vector<std::string> lines;
    bool inside = false;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find("\r\n", start);
        const std::string line = text.substr(start, end - start);
        start = end + 2;
        if (!line.empty() && line.front() == '[') {
            inside = line == "[" + name + "]";
        } else if (inside && !line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

// The small script of the format's documentation, built as the editor would hold it.
void FillSmallScript(InstallProject& project) {
    // The same content as the small_script fixture; fields left out keep their FileEntry defaults,
    // which the fixture's lines must match.
    ClearProject(project);
    project.Settings.General.Name = "Setup";
    project.Settings.General.Title = "Setup";
    project.Settings.General.Directory = "c:\\app";
    project.Disks.Append(DiskLabel{"Disk 1"});
    ComponentEntry& main = project.Components.Append(ComponentEntry{"Main"});
    project.Directories = {"system"};
    project.Files.Append(FileEntry{.Name = "setup.exe",
                                   .SourceName = "setup.ex_",
                                   .Size = 123456,
                                   .Component = &main,
                                   .Archive = true,
                                   .VersionCheck = VersionCheck::IfNewerBackup});
    project.Files.Append(FileEntry{.Name = "a.dll",
                                   .SourceName = "a.dll",
                                   .Size = 2048,
                                   .Overhead = 512,
                                   .FileType = FileType::System,
                                   .Directory = 1});
}

// A cleared project writes only the APPLICATION defaults and no list section at all.
TEST(SaveProject, NewProjectWritesOnlyTheApplicationDefaults) {
    InstallProject project;
    ClearProject(project);
    EXPECT_EQ(SaveText(project), CrLf(kNewApplication));
}

TEST(SaveProject, SmallScriptSavesByteForByte) {
    const std::string expected = test::ReadFile(test::Fixture("small_script.txt"));
    ASSERT_FALSE(expected.empty());

    InstallProject built;
    FillSmallScript(built);
    const test::TempDir dir;
    test::CaptionRecorder captions;
    // Captions: "Saving..." at the start, one per file named by its name, "Saving..." again, then
    // RestoreCaption.
    ASSERT_TRUE(SaveProject(built, dir / "out.txt", false, {&captions}).ok());
    EXPECT_EQ(test::ReadFile(dir / "out.txt"), expected);
    EXPECT_EQ(captions.captions,
              (std::vector<std::string>{"Saving...", "Saving - setup.exe", "Saving - a.dll",
                                        "Saving...", "<title>"}));

    // Both FILES lines put the size's last digit in column 31 and the overhead's in 40.
    const auto files = Section(expected, "FILES");
    ASSERT_EQ(files.size(), 2U);
    EXPECT_EQ(files[0].size(), 58U);
    EXPECT_EQ(files[1].size(), 57U);
    // 0-based index 30 is column 31: the size's last digit sits there with a blank after it, and
    // the overhead's last digit is at index 39, whatever the key's length.
    for (const std::string& line : files) {
        EXPECT_NE(line[30], ' ');
        EXPECT_EQ(line[31], ' ');
        EXPECT_NE(line[39], ' ');
    }

    // Loading the fixture must give content equal to the built project and save back to the same
    // bytes.
    InstallProject loaded;
    ASSERT_TRUE(LoadProject(loaded, test::Fixture("small_script.txt"), false).ok());
    EXPECT_TRUE(SameContent(loaded, built));
    EXPECT_EQ(SaveText(loaded), expected);
}

// DISKS keys count from 0, COMPONENTS and DIRECTORIES from 1, and an empty disk label still gets
// its line "1=". Without files no [FILES] header is written.
TEST(SaveProject, ListKeysCountFromZeroForDisksAndOneElsewhere) {
    InstallProject project;
    project.Disks.Append(DiskLabel{"One"});
    project.Disks.Append(DiskLabel{""});
    project.Components.Append(ComponentEntry{"A"});
    project.Components.Append(ComponentEntry{"B"});
    project.Directories = {"sys", "help"};
    const std::string text = SaveText(project);
    EXPECT_EQ(Section(text, "DISKS"), (std::vector<std::string>{"0=One", "1="}));
    EXPECT_EQ(Section(text, "COMPONENTS"), (std::vector<std::string>{"1=A", "2=B"}));
    EXPECT_EQ(Section(text, "DIRECTORIES"), (std::vector<std::string>{"1=sys", "2=help"}));
    EXPECT_EQ(text.find("[FILES]"), std::string::npos);
}

TEST(SaveProject, ApplicationLines) {
    using Edit = std::function<void(ApplicationSettings&)>;
    struct Case {
        Edit edit;
        std::vector<std::string> lines; // the whole APPLICATION section
    };
    // A change starting with "+" inserts a new line at that index; any other replaces the line
    // there. Applying from the back keeps indices valid: index 5 first becomes RUN PM=YES, then PM
    // GROUP is inserted before it.
    const auto with = [](std::vector<std::pair<std::size_t, std::string>> changes) {
        std::vector<std::string> lines = kNewApplication;
        // Apply from the back so the positions stay those of kNewApplication.
        for (auto it = changes.rbegin(); it != changes.rend(); ++it) {
            if (it->second.rfind("+", 0) == 0) {
                lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(it->first),
                             it->second.substr(1));
            } else {
                lines[it->first] = it->second;
            }
        }
        return lines;
    };
    // The first case shows a title's trailing blank left out on save.
    const std::vector<Case> cases = {
        {[](ApplicationSettings& s) { s.General.Title = "Title "; }, with({{3, "TITLE=Title"}})},
        {[](ApplicationSettings& s) {
             s.General.PmGroup = "Tools";
             s.General.RunPm = true;
         },
         with({{5, "+PM GROUP=Tools"}, {5, "RUN PM=YES"}})},
        {[](ApplicationSettings& s) {
             // A bitmap file gets its own line right after BACKGROUND.
             s.Background = {false, false, false, true, "a.bmp"};
         },
         with({{6, "BACKGROUND=TILED"}, {7, "+BITMAP FILE=a.bmp"}})},
        // The first set flag wins; with none set, no line.
        {[](ApplicationSettings& s) {
             s.Background = {false, true, true, false, ""};
         },
         with({{6, "BACKGROUND=BITMAP"}})},
        {[](ApplicationSettings& s) {
             // With no background flag set, the BACKGROUND line is left out rather than written
             // with a default.
             s.Background = {false, false, false, false, ""};
         },
         [] {
             auto lines = kNewApplication;
             lines.erase(lines.begin() + 6);
             return lines;
         }()},
        {[](ApplicationSettings& s) {
             // README FILE is added after README AT START, at the end of the section.
             s.ReadMe = {"readme.txt", false, false, false, true, true, true};
         },
         with({{7, "README FONT=OEM"},
               {8, "RESIZE README=YES"},
               {9, "README AT START=YES"},
               {10, "+README FILE=readme.txt"}})},
        // The empty .INI file stays plain where that reads back, and is quoted only before a
        // section that would otherwise be read in its place.
        {[](ApplicationSettings& s) {
             s.Branding = {true, false, "", ""};
         },
         with({{10, "+BRANDING=1 0  \"\""}})},
        {[](ApplicationSettings& s) {
             s.Branding = {false, true, "", ""};
         },
         with({{10, "+BRANDING=0 1  \"\""}})},
        {[](ApplicationSettings& s) {
             s.Branding = {true, true, "", "Sect"};
         },
         with({{10, "+BRANDING=1 1 \"\" \"Sect\""}})},
        {[](ApplicationSettings& s) {
             // A named INI file is quoted only when it holds a blank; the section is always
             // quoted, a quote inside it doubled, and an empty one is written as "".
             s.Branding = {false, true, "setup.ini", ""};
         },
         with({{10, "+BRANDING=0 1 setup.ini \"\""}})},
        {[](ApplicationSettings& s) {
             s.Branding = {false, true, "setup.ini", "My \"App\""};
         },
         with({{10, "+BRANDING=0 1 setup.ini \"My \"\"App\"\"\""}})},
        {[](ApplicationSettings& s) {
             s.Branding = {false, true, "my setup.ini", ""};
         },
         with({{10, "+BRANDING=0 1 \"my setup.ini\" \"\""}})},
        {[](ApplicationSettings& s) {
             // With both branding flags off no BRANDING line is written, whatever texts it holds.
             s.Branding = {false, false, "lost.ini", "lost"};
         },
         kNewApplication},
        {[](ApplicationSettings& s) {
             // Both lines go in at index 10 and the later one is applied first, so INSTALL DLL
             // comes before END PROGRAM; "Y" follows the DLL when its flag is set.
             s.Custom = {"setup.dll", true, "notepad readme.txt"};
         },
         with({{10, "+INSTALL DLL=setup.dll Y"}, {10, "+END PROGRAM=notepad readme.txt"}})},
        {[](ApplicationSettings& s) {
             s.Custom = {"my setup.dll", false, ""};
         },
         with({{10, "+INSTALL DLL=\"my setup.dll\""}})},
        {[](ApplicationSettings& s) {
             // An empty DLL name writes no INSTALL DLL line even with the flag set.
             s.Custom = {"", true, ""};
         },
         kNewApplication},
    };
    // Each case edits the settings of a fresh project, which saves like a cleared one, and
    // compares the whole saved text.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        InstallProject project;
        cases[i].edit(project.Settings);
        EXPECT_EQ(SaveText(project), CrLf(cases[i].lines));
    }
}

// An item with no component writes 0. Section, key and value are written only as a run from the
// start, so a value without a key, or a key without a section, is dropped. Written parts are
// quoted with inner quotes doubled; the INI file is quoted only when empty or holding a blank.
TEST(SaveProject, IniItemFormats) {
    struct Case {
        IniItem item;
        const char* line;
    };
    const std::vector<Case> cases = {
        {{"a", nullptr, "win.ini", "", "", ""}, "a=0 win.ini"},
        {{"a", nullptr, "win.ini", "S", "", ""}, "a=0 win.ini \"S\""},
        {{"a", nullptr, "win.ini", "S", "K", ""}, "a=0 win.ini \"S\" \"K\""},
        {{"a", nullptr, "win.ini", "S", "K", "V"}, "a=0 win.ini \"S\" \"K\" \"V\""},
        {{"a", nullptr, "win.ini", "S", "", "V"}, "a=0 win.ini \"S\""},
        {{"a", nullptr, "win.ini", "", "K", "V"}, "a=0 win.ini"},
        {{"a", nullptr, "win.ini", "S\"q", "K\"", "\"V"},
         "a=0 win.ini \"S\"\"q\" \"K\"\"\" \"\"\"V\""},
        // Values that would not read back as they are get quotes.
        {{"a", nullptr, "", "", "", ""}, "a=0 \"\""},
        {{"a", nullptr, "", "S", "", ""}, "a=0 \"\" \"S\""},
        {{"a", nullptr, "my file.ini", "S", "", ""}, "a=0 \"my file.ini\" \"S\""},
    };
    for (const Case& c : cases) {
        InstallProject project;
        project.IniItems.Append(IniItem(c.item));
        EXPECT_EQ(Section(SaveText(project), "INI ITEMS"), std::vector<std::string>{c.line});
    }
}

// The command is always quoted; the directory and icon only when they hold a blank. An empty
// directory before an icon is written as "", the icon index follows the icon, and an item with an
// empty command is not written at all.
TEST(SaveProject, PmItemFormats) {
    struct Case {
        PmItem item;
        const char* line; // nullptr: not written
    };
    const std::vector<Case> cases = {
        {{"App", nullptr, "app.exe /x", "c:\\app", "app.ico", 3},
         "App=0 \"app.exe /x\" c:\\app app.ico 3"},
        {{"App", nullptr, "app.exe", "c:\\app", "", 0}, "App=0 \"app.exe\" c:\\app"},
        {{"App", nullptr, "app.exe", "", "", 0}, "App=0 \"app.exe\""},
        {{"App", nullptr, "say \"hi\"", "%d", "", 0}, "App=0 \"say \"\"hi\"\"\" %d"},
        {{"App", nullptr, "x", "", "app.ico", -1}, "App=0 \"x\" \"\" app.ico -1"},
        {{"App", nullptr, "x", "c:\\my app", "", 0}, "App=0 \"x\" \"c:\\my app\""},
        {{"App", nullptr, "x", "d", "my icon.ico", 1}, "App=0 \"x\" d \"my icon.ico\" 1"},
        {{"App", nullptr, "", "d", "i.ico", 1}, nullptr},
    };
    for (const Case& c : cases) {
        InstallProject project;
        project.PmItems.Append(PmItem(c.item));
        const auto lines = Section(SaveText(project), "PM ITEMS");
        if (c.line == nullptr) {
            EXPECT_TRUE(lines.empty());
        } else {
            EXPECT_EQ(lines, std::vector<std::string>{c.line});
        }
    }
}

// The component column is the position in project.Components: second gives 2, first gives 1, and
// removed, outside the list, gives 0. The size -5 is written signed, and an empty or blank-holding
// source name is quoted.
TEST(SaveProject, FileLinesKeepTheirColumnsAndNumbers) {
    InstallProject project;
    ComponentEntry& first = project.Components.Append(ComponentEntry{"A"});
    ComponentEntry& second = project.Components.Append(ComponentEntry{"B"});
    ComponentEntry removed{"gone"};
    project.Files.Append(
        FileEntry{.Name = "x", .SourceName = "x", .Size = -5, .Component = &second});
    project.Files.Append(FileEntry{.Name = "longer.name",
                                   .SourceName = "my file.exe",
                                   .Overhead = 99999999,
                                   .FileType = FileType::BulletinBitmap,
                                   .Component = &first,
                                   .Disk = 12,
                                   .Directory = 345,
                                   .VersionCheck = VersionCheck::IfNotExistsBackup});
    project.Files.Append(FileEntry{.Name = "n", .SourceName = "", .Component = &removed});
    EXPECT_EQ(Section(SaveText(project), "FILES"),
              (std::vector<std::string>{
                  "x=x                            -5        0 A  2  0   0 N  A",
                  "longer.name=\"my file.exe\"        0 99999999 B  1 12 345 N  EB",
                  "n=\"\"                            0        0 A  0  0   0 N  A"}));
}

// Projects with awkward values come back from a save equal, and save to the same bytes again.
TEST(SaveProject, RoundTripsAwkwardValues) {
    using Fill = std::function<void(InstallProject&)>;
    const std::string long255(255, 'L');
    // Each case fills a fresh project; 255 characters is the longest text a field keeps, so
    // nothing is cut on reading.
    const std::vector<std::pair<const char*, Fill>> cases = {
        {"sample", [](InstallProject& p) { test::FillSample(p); }},
        {"255-character texts",
         [&long255](InstallProject& p) {
             test::FillSample(p);
             p.Settings.General = {long255, long255, long255, long255, true};
             p.Settings.Background.BitmapFile = long255;
             p.Settings.ReadMe.ReadMeFile = long255;
             p.Settings.Branding = {true, true, long255, long255};
             p.Settings.Custom = {long255, true, long255};
             p.Disks.At(0).Label = long255;
             p.Components.At(0).Name = long255;
             p.Files.At(0).Name = long255;
             p.IniItems.At(0).Value = long255;
             p.PmItems.At(0).Command = long255;
         }},
        {"title of 250 characters",
         [](InstallProject& p) { p.Settings.General.Title = std::string(250, 'T'); }},
        {"blanks and quotes",
         [](InstallProject& p) {
             test::FillSample(p);
             p.Settings.General.Name = "  leading blanks, \"quotes\"";
             p.Settings.Branding = {false, true, "my brand.ini", "Sec \"1\" "};
             p.Settings.Custom = {"\"odd\".dll", true, "run \"x\""};
             p.Files.At(0).SourceName = "with blank";
             p.Files.At(1).SourceName = "\"q\"";
             p.IniItems.Append(IniItem{"Q", nullptr, " lead.ini", "a\"b", " k ", "\"\""});
             p.IniItems.Append(IniItem{"E", &p.Components.At(1), "", "", "", ""});
             // -32768 is the lowest icon index a signed 16-bit value holds.
             p.PmItems.Append(PmItem{"P", nullptr, "\"", "", "i con.ico", -32768});
             p.PmItems.Append(PmItem{"D", nullptr, "c", "dir with blanks", "", 0});
         }},
        // A TAB is not a blank: it stays where it stands in a key or a value, and a value
        // of a blank-separated list holding one is quoted. Other control characters alike.
        {"TABs and other control characters",
         [](InstallProject& p) {
             test::FillSample(p);
             p.Settings.General = {"Ink\twell", "\tTitle", "c:\\ink\t", "Group\x01", true};
             p.Settings.Background.BitmapFile = "a\tb.bmp";
             p.Settings.ReadMe.ReadMeFile = "read\x1bme.txt";
             p.Settings.Branding = {true, true, "my\tbrand.ini", "Sec\t\"1\""};
             p.Settings.Custom = {"set\tup.dll", true, "run\x7f"};
             p.Disks.At(0).Label = "Disk\t1";
             p.Components.At(0).Name = "\tMain";
             p.Directories[0] = "sys\ttem";
             p.Files.At(0).Name = "\tlead.exe";
             p.Files.At(0).SourceName = "a\tb.ex_";
             p.Files.At(1).Name = "tab\tin.hlp";
             p.Files.At(1).SourceName = "\x01";
             p.IniItems.At(0).Name = "Ini\t";
             p.IniItems.At(0).IniFile = "win\t.ini";
             p.IniItems.At(0).Value = "\t";
             p.PmItems.At(0).Name = "Pm\titem";
             p.PmItems.At(0).Command = "run\tx";
             p.PmItems.At(0).Directory = "\t";
             p.PmItems.Append(PmItem{"Q", nullptr, "c", "d\x02", "ic\to.ico", 3});
         }},
        {"empty fields",
         [](InstallProject& p) {
             // Empty texts where a value list needs something in their place must be written so
             // they read back as empty.
             p.Disks.Append(DiskLabel{""});
             p.Components.Append(ComponentEntry{""});
             p.Directories = {""};
             p.Settings.Branding = {false, true, "", ""};
             p.IniItems.Append(IniItem{"I", nullptr, "", "s", "", ""});
             p.PmItems.Append(PmItem{"P", nullptr, "c", "", "", 0});
         }},
    };
    // Each case is saved plain and compressed and read back the same way; the loaded project must
    // have equal content and save to the same text as the original.
    for (const auto& [name, fill] : cases) {
        SCOPED_TRACE(name);
        InstallProject project;
        fill(project);
        const test::TempDir dir;
        for (const bool compressed : {false, true}) {
            const std::string path = dir / (compressed ? "a.inf" : "a.txt");
            ASSERT_TRUE(SaveProject(project, path, compressed).ok());
            InstallProject loaded;
            ASSERT_TRUE(LoadProject(loaded, path, compressed).ok());
            EXPECT_TRUE(SameContent(loaded, project)) << SaveText(loaded);
            EXPECT_EQ(SaveText(loaded), SaveText(project));
        }
    }
}

// KeyReadsBack and KeyProblem agree on every key. A key fails when empty, when it starts with '[',
// ';' or a blank, or when it holds '=', CR, LF or a zero byte; that last key is built with an
// explicit length of 5 so the view keeps the zero.
TEST(SaveProject, KeysThatWouldNotReadBackAreRecognised) {
    // A blank at the end stands before the "=" and comes back with the key.
    // A TAB is not a blank: it is not trimmed, not even at the start.
    for (const std::string_view good :
         std::vector<std::string_view>{"setup.exe", "Program Item", "a b", "x;y", "x[y]", "trail ",
                                       "tab\t", "\tlead", "\x7f", "a\x01b"}) {
        EXPECT_TRUE(KeyReadsBack(good)) << good;
        EXPECT_EQ(KeyProblem(good), nullptr) << good;
    }
    for (const std::string_view bad :
         std::vector<std::string_view>{"", "[Main]", "[x", ";comment", " lead", "a=b", "cr\rlf",
                                       "lf\n", "end\r", std::string_view("nul\0x", 5)}) {
        EXPECT_FALSE(KeyReadsBack(bad)) << bad;
        EXPECT_NE(KeyProblem(bad), nullptr) << bad;
    }
}

// The disk and directory columns are 16-bit values written with "%2d" and "%3d": signed.
TEST(SaveProject, FileDiskAndDirectoryAreWrittenSigned) {
    struct Case {
        std::uint16_t disk;
        std::uint16_t directory;
        const char* columns; // disk and directory as written
    };
    // Values of 32768 and above come out negative: 65535 as -1, 40000 as 40000 - 65536 = -25536,
    // 32768 as -32768. Columns widen for longer values, as 32767 and 1000 show, and reading back
    // gives the original unsigned values.
    const std::vector<Case> cases = {
        {0, 65535, " 0  -1"}, {65535, 40000, "-1 -25536"}, {32767, 32768, "32767 -32768"},
        {1, 999, " 1 999"},   {12, 1000, "12 1000"},
    };
    for (const Case& c : cases) {
        InstallProject project;
        project.Files.Append(FileEntry{.Name = "a.dll",
                                       .SourceName = "a.dll",
                                       .Size = 40000,
                                       .Disk = c.disk,
                                       .Directory = c.directory});
        const auto lines = Section(SaveText(project), "FILES");
        ASSERT_EQ(lines.size(), 1U);
        EXPECT_EQ(lines[0],
                  "a.dll=a.dll           40000        0 A  0 " + std::string(c.columns) + " N  A");
        InstallProject loaded;
        ASSERT_TRUE(test::LoadText(loaded, SaveText(project)));
        ASSERT_EQ(loaded.Files.Count(), 1);
        EXPECT_EQ(loaded.Files.At(0).Disk, c.disk);
        EXPECT_EQ(loaded.Files.At(0).Directory, c.directory);
    }
}

// List entries go where AddEntry puts them, after the section's body; a line that begins with
// "[" ends that body, so the entries after it are written in front of it and only the entry
// that cannot be represented is lost on reading.
TEST(WriteProject, ListEntriesGoWhereAddEntryPutsThem) {
    InstallProject project;
    for (const char* name : {"[x].txt", "b.txt", "[y]", "c.txt"}) {
        project.Files.Append(FileEntry{.Name = name, .SourceName = "s"});
    }
    project.IniItems.Append(IniItem{"[i]", nullptr, "win.ini", "", "", ""});
    project.IniItems.Append(IniItem{"j", nullptr, "win.ini", "", "", ""});
    project.PmItems.Append(PmItem{"p", nullptr, "x", "", "", 0});
    project.PmItems.Append(PmItem{"[q]", nullptr, "y", "", "", 0});
    // The project has only default settings, so every line past the kNewApplication count belongs
    // to a list section; the key is what stands before the first "=".
    const ScriptDocument document = WriteProject(project);
    const std::vector<std::string_view>& lines = document.Lines();
    std::vector<std::string> keys;
    for (std::size_t i = kNewApplication.size(); i < lines.size(); ++i) {
        keys.emplace_back(lines[i].substr(0, lines[i].find('=')));
    }
    EXPECT_EQ(keys,
              (std::vector<std::string>{"[FILES]", "b.txt", "c.txt", "[y]", "[x].txt",
                                        "[INI ITEMS]", "j", "[i]", "[PM ITEMS]", "p", "[q]"}));
    // Read back: the entries that can be represented are all there.
    InstallProject loaded;
    // Only b.txt, c.txt, j and p come back: each entry whose key begins with "[" is lost on
    // reading, and nothing else.
    ASSERT_TRUE(test::LoadText(loaded, SaveText(project)));
    std::vector<std::string> names;
    for (const FileEntry& file : loaded.Files) {
        names.push_back(file.Name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"b.txt", "c.txt"}));
    ASSERT_EQ(loaded.IniItems.Count(), 1);
    EXPECT_EQ(loaded.IniItems.At(0).Name, "j");
    ASSERT_EQ(loaded.PmItems.Count(), 1);
    EXPECT_EQ(loaded.PmItems.At(0).Name, "p");
}

// No key or value that would add, break or lose a line is written: the save is refused, every
// such entry is named, and the previous file stays as it was.
TEST(SaveProject, RefusesEntriesThatWouldNotReadBack) {
    using Edit = std::function<void(InstallProject&)>;
    struct Case {
        Edit edit;
        std::vector<std::string> problems; // DescribeProblem of each, in order
    };
    const std::string refused = "; the script cannot be saved";
    const std::vector<Case> cases = {
        {[](InstallProject& p) { p.Files.At(0).Name = "evil\r\n[PM ITEMS]\r\nEvil"; },
         {"[FILES] entry 1 (evil\\r\\n[PM ITEMS]\\r\\nEvil): the name holds a line end"}},
        {[](InstallProject& p) { p.Files.At(0).Name = std::string("cut\0here", 8); },
         {"[FILES] entry 1 (cut\\x00here): the name holds a zero byte"}},
        {[](InstallProject& p) { p.Files.At(1).Name = "[x].txt"; },
         {"[FILES] entry 2 ([x].txt): the name begins with \"[\", which would end the "
          "section"}},
        {[](InstallProject& p) {
             p.Files.At(0).Name = ";a";
             p.Files.At(1).Name = " lead";
         },
         {"[FILES] entry 1 (;a): the name begins with \";\", which would make the line a "
          "comment",
          "[FILES] entry 2 ( lead): the name begins with a blank"}},
        {[](InstallProject& p) { p.IniItems.At(0).Name = "a=b"; },
         {"[INI ITEMS] entry 1 (a=b): the name holds \"=\""}},
        {[](InstallProject& p) { p.PmItems.At(1).Name = ""; },
         {"[PM ITEMS] entry 2: the name is empty"}},
        {[](InstallProject& p) { p.Files.At(1).SourceName = "a\nb"; },
         {"[FILES] entry 2 (sample.hlp): the source name \"a\\nb\" holds a line end"}},
        {[](InstallProject& p) { p.Settings.General.Title = "Title\r\nRUN PM=YES"; },
         {"[APPLICATION] TITLE: the value \"Title\\r\\nRUN PM=YES\" holds a line end"}},
        // Only the bytes that end a line or the text are refused; a TAB beside them is not.
        {[](InstallProject& p) {
             p.Disks.At(1).Label = "Disk\t2\r";
             p.Directories[0] = std::string("sys\0\t", 5);
             p.PmItems.At(0).Command = "run\nx";
             p.PmItems.At(0).Directory = "tab\there";
         },
         {"[DISKS] entry 2 (1): the label \"Disk\\t2\\r\" holds a line end",
          "[DIRECTORIES] entry 1 (1): the text \"sys\\x00\\t\" holds a zero byte",
          "[PM ITEMS] entry 1 (Sample): the command \"run\\nx\" holds a line end"}},
    };
    // Each case fills the sample, breaks it, and saves over a file holding "previous". SaveProject
    // must return kUnwritableEntryError, report each bad entry in order, and leave the file
    // untouched. Descriptions show line ends, zero bytes and TABs as escapes; disks count from 0,
    // so the second disk's entry names key 1.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        InstallProject project;
        test::FillSample(project);
        cases[i].edit(project);
        const test::TempDir dir;
        const std::string path = dir / "kept.txt";
        test::WriteFile(path, "previous");
        test::ProblemRecorder problems;
        // The third hook slot receives the problems; the other two stay null.
        EXPECT_EQ(SaveProject(project, path, false, {nullptr, nullptr, &problems}).code,
                  kUnwritableEntryError);
        EXPECT_EQ(test::ReadFile(path), "previous");
        std::vector<std::string> described;
        for (const LoadProblem& problem : problems.problems) {
            described.push_back(DescribeProblem(problem));
        }
        std::vector<std::string> expected;
        for (const std::string& line : cases[i].problems) {
            expected.push_back(line + refused);
        }
        EXPECT_EQ(described, expected);
    }
    // Values that are not written are not looked at: branding texts without branding, a
    // Program Manager item without a command.
    InstallProject project;
    test::FillSample(project);
    project.Settings.Branding = {false, false, "a\rb", "c\nd"};
    project.PmItems.Append(PmItem{"[x]\n", nullptr, "", "d\r", "", 0});
    // FindUnwritableEntries looks only at what would be written: branding texts with both flags
    // off and a PM item with an empty command are passed over, bad bytes and all.
    EXPECT_TRUE(FindUnwritableEntries(project).empty());
}

// Each failure must leave the previous bytes of kept.inf: a compressed text over its size limit, a
// missing directory, and a read-only target.
TEST(SaveProject, FailedSaveLeavesThePreviousFile) {
    const test::TempDir dir;
    const std::string path = dir / "kept.inf";
    const std::string previous = "previous contents\r\n";
    test::WriteFile(path, previous);

    // A compressed script holds at most 65,250 bytes of text: refused before writing.
    InstallProject big;
    // Two thousand FILES lines make a text longer than a compressed script may hold.
    for (int i = 0; i < 2000; ++i) {
        big.Files.Append(
            FileEntry{.Name = "file" + std::to_string(i) + ".dll", .SourceName = "file.dll"});
    }
    EXPECT_FALSE(SaveProject(big, path, true).ok());
    EXPECT_EQ(test::ReadFile(path), previous);

    // A missing directory.
    InstallProject small;
    test::FillSample(small);
    // The sample project is valid, so only the path under a missing directory makes this save fail
    // with a nonzero code.
    const Status noDirectory = SaveProject(small, dir / "no/such/dir.inf", true);
    EXPECT_FALSE(noDirectory.ok());
    EXPECT_NE(noDirectory.code, 0);

    // A read-only target stays read-only and unchanged.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    // With mode 0444 the save gives DosError::kAccessDenied and the file keeps its bytes.
    EXPECT_EQ(SaveProject(small, path, false).code, DosError::kAccessDenied);
    EXPECT_EQ(test::ReadFile(path), previous);

    // No stray temporary file is left beside it.
    int entries = 0;
    // Only kept.inf is left in the directory: no failed save kept a temporary file beside it.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

} // namespace
} // namespace qs

namespace qs {
namespace {

// The example the README opens must load cleanly and be what the editor would save.
TEST(BundledExample, LoadsWithoutProblemsAndSavesItsOwnBytes) {
    // The example lies in examples, two levels above the test data directory; it must load with no
    // problem reported, hold two disks, and save to exactly the bytes it was read from.
    const std::string path = std::string(QUILLSET_TEST_DATA) + "/../../examples/example.txt";
    InstallProject project;
    test::ProblemRecorder problems;
    ASSERT_TRUE(LoadProject(project, path, false, {nullptr, nullptr, &problems}).ok());
    EXPECT_TRUE(problems.problems.empty());
    EXPECT_EQ(project.Disks.Count(), 2);
    EXPECT_EQ(test::SaveText(project), test::ReadFile(path));
}

} // namespace
} // namespace qs
