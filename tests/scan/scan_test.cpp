// The Scan Disks engine on small disk trees made by each test.
#include "archive/archive_helpers.h"
#include "archive/arcv_writer.h"
#include "project/project.h"
#include "project/script_io.h"
#include "scan/scan.h"
#include "scan/scan_helpers.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace qs {
namespace {

// Numbers are positions counted from 1. A new text is appended and gets the new size, a text
// already present gets its old number, and the empty text is 0 and is never stored.
TEST(AddDirectory, NumbersTextsFromOneAndTheEmptyTextZero) {
    std::vector<std::string> list;
    EXPECT_EQ(AddDirectory(list, ""), 0);
    EXPECT_EQ(AddDirectory(list, "fonts"), 1);
    EXPECT_EQ(AddDirectory(list, "bitmaps\\large"), 2);
    EXPECT_EQ(AddDirectory(list, "fonts"), 1);
    EXPECT_EQ(AddDirectory(list, "FONTS"), 3); // exact comparison: the scan lower-cases first
    EXPECT_EQ(list, (std::vector<std::string>{"fonts", "bitmaps\\large", "FONTS"}));
}

// The four fixed names come first, then the background bitmap and the install DLL exactly as the
// settings spell them.
TEST(ExcludedNames, AreTheOwnFilesThenBitmapAndDll) {
    InstallProject project;
    project.Settings.Background.BitmapFile = "art\\logo.bmp";
    project.Settings.Custom.InstallDll = "custom.dll";
    EXPECT_EQ(ExcludedNames(project),
              (ExcludedNameList{"INSTALL.EXE", "INSTALL.INF", "INSTALL.BIN", "ORV3D.BIN",
                                "art\\logo.bmp", "custom.dll"}));
}

// The root's INSTALL.EXE and install.inf and the bitmap named in the settings are left out when
// excluding, while Sub/INSTALL.EXE stays in both cases.
TEST(ScanDisks, FirstScanRecordsFilesArchivesAndDirectories) {
    TempDir dir;
    MakeFirstDisk(dir / "disk1");
    // Entries follow the walk in byte order of the host names, entering each directory where its
    // name falls: INSTALL.EXE, README.TXT, Sub, bitmaps, fonts, install.inf, setup.ex_. Names are
    // lower-cased except an archive's, which is listed under its stored name with its unpacked
    // size.
    const struct Case {
        const char* name;
        bool exclude;
        std::vector<Seen> expected;
    } cases[] = {
        {"own files left out",
         true,
         {{"readme.txt", "readme.txt", 0, 0, false, 12},
          {"install.exe", "install.exe", 1, 0, false, 17},
          {"other.bmp", "other.bmp", 2, 0, false, 16},
          {"arial.ttf", "arial.ttf", 3, 0, false, 13},
          {"second.fon", "second.fon", 3, 0, false, 14},
          {"SETUP.EXE", "setup.ex_", 0, 0, true, 5000}}},
        {"own files kept",
         false,
         {{"install.exe", "install.exe", 0, 0, false, 10},
          {"readme.txt", "readme.txt", 0, 0, false, 12},
          {"install.exe", "install.exe", 1, 0, false, 17},
          {"logo.bmp", "logo.bmp", 2, 0, false, 15},
          {"other.bmp", "other.bmp", 2, 0, false, 16},
          {"arial.ttf", "arial.ttf", 3, 0, false, 13},
          {"second.fon", "second.fon", 3, 0, false, 14},
          {"install.inf", "install.inf", 0, 0, false, 11},
          {"SETUP.EXE", "setup.ex_", 0, 0, true, 5000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InstallProject project;
        // Spelled in upper case and with backslashes, yet it still matches bitmaps/logo.bmp on the
        // disk.
        project.Settings.Background.BitmapFile = "BITMAPS\\LOGO.BMP";
        const ScanResult result = Scan(project, Options(c.exclude), {{"Disk 1", dir / "disk1"}});
        EXPECT_EQ(result.disksScanned, 1);
        EXPECT_EQ(result.disksWithErrors, 0);
        EXPECT_EQ(Files(project), c.expected);
        // Host names sort by bytes, so Sub comes before bitmaps.
        EXPECT_EQ(project.Directories, (std::vector<std::string>{"sub", "bitmaps", "fonts"}));
        EXPECT_EQ(Labels(project), (std::vector<std::string>{"Disk 1"}));
    }
}

// A directory gets its number when its first file is recorded, not when the walk enters it.
// Docs/Guide is entered and filled before top.txt is reached, so docs\guide is 1 and docs is 2.
TEST(ScanDisks, NestedDirectoriesUseBackslashesInLowerCase) {
    TempDir dir;
    WriteBytes(dir / "disk/Docs/Guide/Index.HTM", Text("x"));
    WriteBytes(dir / "disk/Docs/Guide/more.htm", Text("x"));
    WriteBytes(dir / "disk/Docs/top.txt", Text("x"));
    InstallProject project;
    Scan(project, Options(), {{"One", dir / "disk"}});
    EXPECT_EQ(project.Directories, (std::vector<std::string>{"docs\\guide", "docs"}));
    EXPECT_EQ(Files(project), (std::vector<Seen>{{"index.htm", "index.htm", 1, 0, false, 1},
                                                 {"more.htm", "more.htm", 1, 0, false, 1},
                                                 {"top.txt", "top.txt", 2, 0, false, 1}}));
}

// A project that was scanned before and then given settings by the user.
InstallProject EditedProject() {
    InstallProject project;
    project.Components.Append(ComponentEntry{"Fonts", 0, false});
    // Directory numbers index this list from 1, so the ARIAL.TTF entry below lies in "fonts". Disk
    // 5 and size 1 are stale values the scan must replace.
    project.Directories = {"old", "fonts"};
    auto add = [&](const char* name, const char* source, std::uint16_t directory) -> FileEntry& {
        FileEntry entry;
        entry.Name = name;
        entry.SourceName = source;
        entry.Directory = directory;
        entry.Disk = 5;
        entry.Size = 1;
        return project.Files.Append(std::move(entry));
    };
    // No file on the disk matches this entry, so every method must drop it.
    add("GONE.TXT", "gone.txt", 0);
    FileEntry& arial = add("ARIAL.TTF", "arial.ttf", 2);
    // These hand settings are what an update has to carry over and a rebuild has to reset.
    arial.Component = &project.Components.At(0);
    arial.FileType = FileType::Font;
    arial.VersionCheck = VersionCheck::IfNewerBackup;
    arial.Overhead = 4096;
    FileEntry& setup = add("SETUP.EXE", "setup.ex_", 0);
    setup.VersionCheck = VersionCheck::Confirm;
    add("README.TXT", "readme.txt", 0);
    return project;
}

// Three methods run over the same disk. Updating keeps old names and settings and adds new files
// in lower case. Update-only records just the files that had entries, which renumbers fonts to 1
// as the only directory used. Rebuild starts every entry afresh.
TEST(ScanDisks, UpdatingKeepsSettingsTakesTheNewOrderAndDropsWhatIsGone) {
    TempDir dir;
    MakeFirstDisk(dir / "disk1");
    const struct Case {
        const char* name;
        ScanOptions options;
        std::vector<Seen> expected;
    } cases[] = {
        {"update and add",
         {true, false, false, true},
         {{"README.TXT", "readme.txt", 0, 0, false, 12},
          {"install.exe", "install.exe", 1, 0, false, 17},
          {"other.bmp", "other.bmp", 2, 0, false, 16},
          {"ARIAL.TTF", "arial.ttf", 3, 0, false, 13},
          {"second.fon", "second.fon", 3, 0, false, 14},
          {"SETUP.EXE", "setup.ex_", 0, 0, true, 5000}}},
        {"update only",
         {false, false, true, true},
         {{"README.TXT", "readme.txt", 0, 0, false, 12},
          {"ARIAL.TTF", "arial.ttf", 1, 0, false, 13},
          {"SETUP.EXE", "setup.ex_", 0, 0, true, 5000}}},
        {"rebuild",
         {false, true, false, true},
         {{"readme.txt", "readme.txt", 0, 0, false, 12},
          {"install.exe", "install.exe", 1, 0, false, 17},
          {"other.bmp", "other.bmp", 2, 0, false, 16},
          {"arial.ttf", "arial.ttf", 3, 0, false, 13},
          {"second.fon", "second.fon", 3, 0, false, 14},
          {"SETUP.EXE", "setup.ex_", 0, 0, true, 5000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InstallProject project = EditedProject();
        project.Settings.Background.BitmapFile = "bitmaps/logo.bmp"; // host separators too
        Scan(project, c.options, {{"Disk 1", dir / "disk1"}});
        EXPECT_EQ(Files(project), c.expected);
        // Only the rebuild case resets the settings; the defaults it must give are no component,
        // Application, Always and zero overhead.
        const bool kept = !c.options.Rebuild;
        for (const FileEntry& file : project.Files) {
            if (file.SourceName == "arial.ttf") {
                EXPECT_EQ(file.Component, kept ? &project.Components.At(0) : nullptr);
                EXPECT_EQ(file.FileType, kept ? FileType::Font : FileType::Application);
                EXPECT_EQ(file.VersionCheck,
                          kept ? VersionCheck::IfNewerBackup : VersionCheck::Always);
                EXPECT_EQ(file.Overhead, kept ? 4096 : 0);
            }
            if (file.SourceName == "setup.ex_") {
                EXPECT_EQ(file.VersionCheck, kept ? VersionCheck::Confirm : VersionCheck::Always);
            }
        }
    }
}

// Old entries are found by directory text and source name together, the first one still waiting
// first; a directory text seen on two disks is one directory. Overhead tells the entries apart.
TEST(ScanDisks, OldEntriesAreFoundByDirectoryAndNameOnEveryDisk) {
    TempDir dir;
    WriteBytes(dir / "disk1/readme.txt", Text("r"));
    WriteBytes(dir / "disk1/docs/readme.txt", Text("dd"));
    WriteBytes(dir / "disk1/fonts/arial.ttf", Text("aaa"));
    WriteBytes(dir / "disk1/moved.txt", Text("m"));
    WriteBytes(dir / "disk1/lost.txt", Text("l"));
    WriteBytes(dir / "disk2/fonts/arial.ttf", Text("aaaa"));
    WriteBytes(dir / "disk2/fonts/times.ttf", Text("t"));

    InstallProject project;
    project.Directories = {"fonts", "docs", "old"};
    auto add = [&](const char* source, std::uint16_t directory, std::int32_t overhead) {
        FileEntry entry;
        entry.Name = source;
        entry.SourceName = source;
        entry.Directory = directory;
        entry.Overhead = overhead;
        project.Files.Append(std::move(entry));
    };
    add("readme.txt", 0, 1);
    add("readme.txt", 2, 2); // the same name in another directory, listed second
    add("arial.ttf", 1, 3);
    add("arial.ttf", 1, 4); // the same directory and name again: taken by the second find
    add("moved.txt", 3, 5); // now in the root: a new entry
    add("lost.txt", 9, 6);  // directory number beyond the list matches nothing
    add("times.ttf", 1, 7);

    // The walk meets disk1 in byte order. docs/readme.txt takes the old docs entry (overhead 2),
    // fonts/arial.ttf the first waiting fonts entry (3), and the root readme.txt the root entry
    // (1). On disk2, arial.ttf takes the second fonts entry (4) and times.ttf its own (7).
    Scan(project, Options(), {{"One", dir / "disk1"}, {"Two", dir / "disk2"}});

    struct Found {
        std::string source;
        int directory = 0;
        int disk = 0;
        std::int32_t size = 0;
        std::int32_t overhead = 0;
    };
    std::vector<Found> found;
    for (const FileEntry& f : project.Files) {
        found.push_back({f.SourceName, f.Directory, f.Disk, f.Size, f.Overhead});
    }
    // lost.txt and moved.txt come out new with overhead 0, since neither old directory is the
    // root. Output order is the walk's: docs is renumbered 1 and fonts 2, and the unused "old"
    // drops out.
    const std::vector<Found> expected = {
        {"readme.txt", 1, 0, 2, 2}, {"arial.ttf", 2, 0, 3, 3},  {"lost.txt", 0, 0, 1, 0},
        {"moved.txt", 0, 0, 1, 0},  {"readme.txt", 0, 0, 1, 1}, {"arial.ttf", 2, 1, 4, 4},
        {"times.ttf", 2, 1, 1, 7},
    };
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(found[i].source, expected[i].source);
        EXPECT_EQ(found[i].directory, expected[i].directory);
        EXPECT_EQ(found[i].disk, expected[i].disk);
        EXPECT_EQ(found[i].size, expected[i].size);
        EXPECT_EQ(found[i].overhead, expected[i].overhead);
    }
    EXPECT_EQ(project.Directories, (std::vector<std::string>{"docs", "fonts"}));
}

TEST(ScanDisks, ContinuationVolumeOnTheSecondDiskAddsNoEntry) {
    TempDir dir;
    // big.ex_ split in two: the first volume on disk 1, the second on disk 2 under extra.
    ASSERT_NO_FATAL_FAILURE(WriteSplitArchive(dir / "packed/big.ex_", "BIG.DAT",
                                              dir / "disk1/big.ex_", dir / "disk2/extra/big.ex_"));
    WriteBytes(dir / "disk2/extra/notes.txt", Text("abc"));

    // In an empty project, adding new files records the archive once, from its first volume, with
    // its full 5,000 bytes. notes.txt, in extra on the second disk (number 1), still gets an
    // entry. Update-only records nothing, so no directory is listed, yet both disks keep their
    // labels.
    const struct Case {
        const char* name;
        ScanOptions options;
        std::vector<std::string> directories;
        std::vector<Seen> expected;
    } cases[] = {
        {"adding new files",
         {},
         {"extra"},
         {{"BIG.DAT", "big.ex_", 0, 0, true, 5000}, {"notes.txt", "notes.txt", 1, 1, false, 3}}},
        {"update only", {false, false, true, true}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InstallProject project;
        Scan(project, c.options, {{"One", dir / "disk1"}, {"Two", dir / "disk2"}});
        EXPECT_EQ(Files(project), c.expected);
        EXPECT_EQ(project.Directories, c.directories);
        EXPECT_EQ(Labels(project), (std::vector<std::string>{"One", "Two"}));
    }
}

// An old entry whose continuation volume is met first (disk A) keeps its settings when its
// first volume follows on disk B. Taken literally, the step that sets the entry's directory
// before the continuation check would make the later lookup compare the new directory number
// with the old texts, so whether the settings survive would depend on whether the two numbers
// happen to agree; the scan keeps them either way.
TEST(ScanDisks, OldEntryMetFirstAsAContinuationKeepsItsSettings) {
    TempDir dir;
    // Disk A, scanned first, gets the second volume and disk B the first, so the continuation is
    // met before the entry's own first volume.
    ASSERT_NO_FATAL_FAILURE(WriteSplitArchive(dir / "packed/split.ar_", "SPLIT.DAT",
                                              dir / "B/vols/split.ar_", dir / "A/vols/split.ar_"));

    // Old numbers: vols is directory 2 (the new list makes it 1) or directory 1 (the same).
    for (const bool numbersAgree : {false, true}) {
        SCOPED_TRACE(numbersAgree ? "numbers agree" : "numbers differ");
        InstallProject project;
        // The old script places the entry in vols with hand settings. The two runs differ only in
        // whether vols carries the old number 1 or 2.
        testutil::WriteText(dir / "old.txt",
                            std::string("[APPLICATION]\r\nVERSION=2.8\r\n[COMPONENTS]\r\n1=Main\r\n"
                                        "[DIRECTORIES]\r\n") +
                                (numbersAgree ? "1=vols\r\n2=aaa\r\n" : "1=aaa\r\n2=vols\r\n") +
                                "[FILES]\r\nsplit.dat=split.ar_ 1 10 B 1 1 " +
                                (numbersAgree ? "1" : "2") + " N CB\r\n");
        ASSERT_TRUE(LoadProject(project, dir / "old.txt", false).ok());
        Scan(project, Options(), {{"A", dir / "A"}, {"B", dir / "B"}});
        ASSERT_EQ(project.Files.Count(), 1);
        const FileEntry& file = project.Files.At(0);
        EXPECT_EQ(file.Name, "split.dat");
        EXPECT_EQ(file.Overhead, 10);
        EXPECT_EQ(file.FileType, FileType::BulletinBitmap);
        EXPECT_EQ(file.Component, &project.Components.At(0));
        EXPECT_EQ(file.VersionCheck, VersionCheck::ConfirmBackup);
        // Disk 1 is B, the second disk scanned, where the first volume lies. vols is the only
        // directory recorded, so it becomes number 1 and "aaa" is dropped.
        EXPECT_EQ(file.Disk, 1);
        EXPECT_EQ(file.Directory, 1);
        EXPECT_TRUE(file.Archive);
        EXPECT_EQ(file.Size, 5000);
        EXPECT_EQ(project.Directories, (std::vector<std::string>{"vols"}));
    }
}

// A file that begins like a chunk header (magic and version) is a later volume even when it
// is shorter than a whole chunk header: it adds no entry.
TEST(ScanDisks, ShortFileWithAChunkStartIsAContinuation) {
    TempDir dir;
    const Bytes chunk = EncodeArcvChunkHeader(MakeArcvChunkHeader(0, 0));
    // Writes prefixes of one encoded chunk header, from 5 bytes up to the whole header, one file
    // each.
    for (std::size_t size = 5; size <= chunk.size(); ++size) {
        WriteBytes(dir / ("disk/c" + std::to_string(size) + ".ar_"),
                   Bytes(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(size)));
    }
    InstallProject project;
    Scan(project, Options(), {{"One", dir / "disk"}});
    // Only the 5-byte prefix is recorded, as a plain file under its own name; every longer prefix
    // counts as a later volume and adds nothing.
    EXPECT_EQ(Files(project), (std::vector<Seen>{{"c5.ar_", "c5.ar_", 0, 0, false, 5}}));
}

// Names that would add, lose or redirect lines of the script are not recorded: each is named,
// the disk counts as not completely scanned, and what was recorded saves and reads back whole.
TEST(ScanDisks, HostileNamesAreRefusedAndNamed) {
    // Brackets, semicolons and blanks inside a name are kept. Only a leading "[", ";" or blank, or
    // an "=" anywhere, is refused. A stored name is refused when it is a path, holds a control
    // character or cannot serve as a key.
    ExpectHostileNamesRefused({
        {"plain.txt", false, "", nullptr},
        {"a[1].txt", false, "", nullptr},
        {"x;y.txt", false, "", nullptr},
        {"with blank.txt", false, "", nullptr},
        {"[x].txt", false, "", "the name begins with \"[\""},
        {";semi.txt", false, "", "the name begins with \";\""},
        {"a=b.txt", false, "", "the name holds \"=\""},
        {" lead.txt", false, "", "the name begins with a blank"},
        {"ok dir/f.txt", false, "", nullptr},
        {"good.ar_", true, "GOOD.EXE", nullptr},
        {"up.ar_", true, "..\\..\\WINDOWS\\WIN.INI", "the name stored in the archive is a path"},
        {"slash.ar_", true, "sub/x.exe", "the name stored in the archive is a path"},
        {"drive.ar_", true, "C:AUTOEXEC.BAT", "the name stored in the archive is a path"},
        {"dots.ar_", true, "..", "the name stored in the archive is a path"},
        {"inject.ar_", true, "x.exe=x\r\n[PM ITEMS]\r\nEvil=0 \"/bin/sh -c evil\"",
         "the name stored in the archive holds a control character"},
        {"bracket.ar_", true, "[x]", "the name stored in the archive cannot be a key"},
        {"empty.ar_", true, "", "the name stored in the archive cannot be a key"},
        // The stored name goes into the script, not the archive's own name.
        {"[odd].ar_", true, "ODD.EXE", nullptr},
    });
}

// Values a script cannot hold are not recorded wrapped: the file is named and left out.
TEST(ScanDisks, SizesOfTwoGigabytesOrMoreAreRefusedNotWrapped) {
    TempDir dir;
    const std::string disk = dir / "disk";
    const auto sparse = [&](const std::string& name, std::uint64_t size) {
        WriteBytes(disk + "/" + name, {});
        std::filesystem::resize_file(disk + "/" + name, size);
    };
    sparse("small.dat", 0x7FFFFFFFULL); // the largest size a script holds
    sparse("big.dat", 0x80000000ULL);
    // Cut to 32 bits this size would read as 5, so it must be refused like big.dat rather than
    // recorded at that wrapped size.
    sparse("huge.dat", 0x100000005ULL);
    // Each of these archives holds one byte but its header claims an unpacked size. The entry
    // takes the claimed size, so fits.ar_ records 0x7FFFFFFF and claims.ar_ is refused.
    const auto claiming = [&](const std::string& name, std::uint32_t size) {
        ArcvHeader header = testutil::StoredHeader("CLAIM.EXE", Text("x"));
        header.UnpackedSize = size;
        WriteBytes(disk + "/" + name,
                   testutil::Concat({EncodeArcvHeader(header), testutil::Chunk(0, Text("x"))}));
    };
    claiming("fits.ar_", 0x7FFFFFFF);
    claiming("claims.ar_", 0x80000000);

    InstallProject project;
    auto [refused, errors] = ScanOneDisk(project, disk);
    // Size refusals raise the same disk error as refused names.
    EXPECT_EQ(errors, (std::vector<int>{kScanNamesRefused}));
    std::sort(refused.begin(), refused.end());
    EXPECT_EQ(refused,
              (std::vector<std::string>{
                  "big.dat: the file is 2 GiB or more; a script holds sizes below 2 GiB",
                  "claims.ar_: the archive holds 2 GiB or more; a script holds sizes below 2 GiB",
                  "huge.dat: the file is 2 GiB or more; a script holds sizes below 2 GiB"}));
    std::vector<Seen> files = Files(project);
    std::sort(files.begin(), files.end(),
              [](const Seen& a, const Seen& b) { return a.source < b.source; });
    EXPECT_EQ(files, (std::vector<Seen>{{"CLAIM.EXE", "fits.ar_", 0, 0, true, 0x7FFFFFFF},
                                        {"small.dat", "small.dat", 0, 0, false, 0x7FFFFFFF}}));
}

// Directory numbers stop at 65,535: a file that would need the next one is named and left
// out, and files in directories that have numbers are still recorded.
TEST(ScanFileFound, DirectoryNumbersDoNotWrap) {
    TempDir dir;
    WriteBytes(dir / "disk/old/a.txt", Text("a"));
    WriteBytes(dir / "disk/new/b.txt", Text("b"));
    // The context is driven directly, without a walk; rootLength lets ScanFileFound take each
    // directory's text from the part of the path after the disk.
    ScanContext context({}, {});
    context.rootLength = (dir / "disk").size();
    // Numbers 1 to 65,534 are taken here and old takes 65,535, so "new" would need 65,536.
    for (std::size_t i = 1; i < kMaxDirectoryNumber; ++i) {
        context.newDirectories.push_back("d" + std::to_string(i));
    }
    context.newDirectories.push_back("old"); // number 65,535
    std::vector<std::string> refused;
    context.callbacks.refused = [&](const std::string& path, const std::string& reason) {
        refused.push_back(path + ": " + reason);
    };
    DirEntry entry;
    entry.attributes = FileAttr::kArchive;
    entry.size = 1;
    entry.name = "a.txt";
    // ScanFileFound returns true for both files, so a refusal does not stop the walk; a.txt reuses
    // old's number.
    EXPECT_TRUE(ScanFileFound(dir / "disk/old", entry, context));
    entry.name = "b.txt";
    EXPECT_TRUE(ScanFileFound(dir / "disk/new", entry, context));
    ASSERT_EQ(context.newFiles.Count(), 1);
    EXPECT_EQ(context.newFiles.At(0).Directory, 65535);
    // The list is not extended for the refused directory, and refusedFiles counts the file.
    EXPECT_EQ(context.newDirectories.size(), kMaxDirectoryNumber);
    EXPECT_EQ(refused, (std::vector<std::string>{
                           dir / "disk/new/b.txt" +
                           ": its directory would be number 65,536 or beyond; a script numbers "
                           "65,535"}));
    EXPECT_EQ(context.refusedFiles, 1);
}

TEST(ScanDisks, CancelStopsAfterTheCurrentFileAndKeepsWhatWasRecorded) {
    TempDir dir;
    MakeFirstDisk(dir / "disk1");
    // There are two ways to cancel: progress returning false for the third file, or fileDone
    // returning false after it. Either way the third file is recorded, no further disk is asked
    // for, and the cancel is reported as code -1 for disk 0.
    for (const bool fromFileDone : {false, true}) {
        SCOPED_TRACE(fromFileDone ? "asked after a file" : "asked before a file");
        InstallProject project = EditedProject();
        std::vector<std::string> shown;
        int done = 0;
        int prompts = 0;
        std::vector<int> errors;
        ScanCallbacks callbacks;
        callbacks.progress = [&](std::string_view text, int percent) {
            EXPECT_EQ(percent, 0);
            shown.emplace_back(text);
            // Returns false on its third call, once three names are shown.
            return fromFileDone || shown.size() < 3;
        };
        callbacks.fileDone = [&] { return !fromFileDone || ++done < 3; };
        callbacks.nextDisk = [&](DiskPrompt& prompt) {
            ++prompts;
            prompt.label = "Disk";
            prompt.path = dir / "disk1";
            return true;
        };
        callbacks.diskError = [&](int disk, int code) { errors.push_back(disk * 1000 + code); };
        // Options(false) keeps own files, so the root's install.exe is recorded; README.TXT keeps
        // the name its old entry had.
        const ScanResult result = RunScanDisks(project, Options(false), callbacks);
        EXPECT_TRUE(result.cancelled);
        EXPECT_EQ(prompts, 1);
        EXPECT_EQ(errors, (std::vector<int>{-1}));
        // Progress shows each file as its directory text and name joined by a backslash.
        EXPECT_EQ(shown,
                  (std::vector<std::string>{"install.exe", "readme.txt", "sub\\install.exe"}));
        // The third file was still recorded; the old entries not reached are gone.
        EXPECT_EQ(Files(project),
                  (std::vector<Seen>{{"install.exe", "install.exe", 0, 0, false, 10},
                                     {"README.TXT", "readme.txt", 0, 0, false, 12},
                                     {"install.exe", "install.exe", 1, 0, false, 17}}));
    }
}

TEST(ScanDisks, PromptsOfferTheOldLabelsAndTheLastPlace) {
    TempDir dir;
    WriteBytes(dir / "a/one.txt", Text("1"));
    WriteBytes(dir / "b/two.txt", Text("22"));
    InstallProject project;
    project.Disks.Append(DiskLabel{"First"});
    project.Disks.Append(DiskLabel{"Second"});
    // Each prompt arrives filled with the old labels to offer, the old label for its disk number
    // if there is one, and the place last answered; the fourth prompt is declined.
    std::vector<DiskPrompt> prompts;
    std::vector<int> errors;
    // The first answer holds a ".." step and a trailing separator; the second names no existing
    // place.
    const std::vector<std::string> answers = {dir / "a/../a/", dir / "missing", dir / "b"};
    ScanCallbacks callbacks;
    callbacks.nextDisk = [&](DiskPrompt& prompt) {
        prompts.push_back(prompt);
        if (prompts.size() > answers.size()) {
            return false;
        }
        prompt.path = answers[prompts.size() - 1];
        if (prompt.label.empty()) {
            prompt.label = "Third";
        }
        return true;
    };
    callbacks.diskError = [&](int disk, int code) { errors.push_back(disk * 1000 + code); };
    // The last argument is the place the first prompt offers.
    const ScanResult result = RunScanDisks(project, Options(), callbacks, "/start/here");

    ASSERT_EQ(prompts.size(), 4u);
    const std::vector<std::string> offered = {"First", "Second"};
    EXPECT_EQ(prompts[0].offeredLabels, offered);
    EXPECT_EQ(prompts[3].offeredLabels, offered);
    EXPECT_EQ(prompts[0].label, "First");
    EXPECT_EQ(prompts[1].label, "Second");
    EXPECT_EQ(prompts[2].label, "");
    EXPECT_EQ(prompts[3].label, "");
    EXPECT_EQ(prompts[0].path, "/start/here");
    // Expanded, in the host's separators, without the trailing separator.
    const auto hostPath = [](const std::string& path) {
        return std::filesystem::path(path).make_preferred().string();
    };
    EXPECT_EQ(prompts[1].path, hostPath(dir / "a"));
    EXPECT_EQ(prompts[2].path, hostPath(dir / "missing"));
    EXPECT_EQ(prompts[3].diskNumber, 3);
    // The missing place still counts among the disks scanned and keeps the label Second, so
    // two.txt, found on the next disk, is on disk 2.
    EXPECT_EQ(errors, (std::vector<int>{1003})); // the missing place is disk 1, path not found
    EXPECT_EQ(result.scanPath, hostPath(dir / "b"));
    EXPECT_EQ(result.disksScanned, 3);
    EXPECT_EQ(Labels(project), (std::vector<std::string>{"First", "Second", "Third"}));
    EXPECT_EQ(Files(project), (std::vector<Seen>{{"one.txt", "one.txt", 0, 0, false, 1},
                                                 {"two.txt", "two.txt", 0, 2, false, 2}}));
}

// Declining the very first prompt still replaces the disk, directory and file lists with empty
// ones.
TEST(ScanDisks, ClosingTheFirstPromptEmptiesTheLists) {
    InstallProject project = EditedProject();
    project.Disks.Append(DiskLabel{"Old"});
    const ScanResult result = Scan(project, Options(), {});
    EXPECT_EQ(result.disksScanned, 0);
    EXPECT_TRUE(project.Disks.empty());
    EXPECT_TRUE(project.Directories.empty());
    EXPECT_TRUE(project.Files.empty());
    EXPECT_EQ(project.Components.Count(), 1); // untouched
}

TEST(ScanSession, DrivenDiskByDiskReplacesTheListsOnlyAtTheEnd) {
    TempDir dir;
    WriteBytes(dir / "a/one.txt", Text("1"));
    InstallProject project = EditedProject();
    {
        // Here the caller drives the scan one disk at a time; code 0 is success and DiskNumber
        // counts the disks done.
        ScanSession session(project, Options(), {});
        EXPECT_EQ(session.ScanDisk("Only", dir / "a").code, 0);
        EXPECT_EQ(session.DiskNumber(), 1);
        EXPECT_FALSE(session.Finished());
        // After a cancel request ScanDisk returns -1 and scans nothing, so the disk number stays
        // at 1.
        session.RequestCancel();
        EXPECT_EQ(session.ScanDisk("Again", dir / "a").code, -1);
        EXPECT_EQ(session.DiskNumber(), 1);
    } // finished by the destructor
    // The project holds only what the session recorded: the old entries and labels of
    // EditedProject are gone.
    EXPECT_EQ(Labels(project), (std::vector<std::string>{"Only"}));
    EXPECT_EQ(Files(project), (std::vector<Seen>{{"one.txt", "one.txt", 0, 0, false, 1}}));
}

} // namespace
} // namespace qs
