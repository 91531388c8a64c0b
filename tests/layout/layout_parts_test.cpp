// The pieces of a layout: disk geometry, the space files take, DOS names, re-cut archives.
#include "archive/arcv.h"
#include "archive/arcv_split.h"
#include "archive/arcv_writer.h"
#include "common/temp_dir.h"
#include "launcher/launch_helpers.h"
#include "layout/disk_format.h"
#include "layout/disk_space.h"
#include "layout/dos_names.h"
#include "layout/inputs.h"
#include "layout/noise.h"
#include "layout/release_folder.h"
#include "layout/script_update.h"
#include "layout/source_tree.h"
#include "platform/exchange.h"
#include "platform/file_lock.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace qs::layout {
namespace {

// ParseDiskSize takes a standard size with K or M in either case and an optional B, or a plain
// byte count. A byte count has no root entries and keeps only whole 512-byte clusters, so 100000
// gives 195 clusters, 195 * 512 = 99840 data bytes.
TEST(DiskFormat, StandardFloppiesHaveTheDataAreaTheirFatLeaves) {
    struct Row {
        const char* text;
        std::uint64_t dataBytes;
        std::uint32_t cluster;
        std::uint32_t root;
    };
    // The data areas are what mformat leaves free on a new image of each size.
    const Row rows[] = {
        {"360K", 362496, 1024, 112},  {"720k", 730112, 1024, 112},   {"1.2M", 1213952, 512, 224},
        {"1.44M", 1457664, 512, 224}, {"2.88m", 2931712, 1024, 240}, {"100000", 99840, 512, 0},
        {"1440K", 1457664, 512, 224}, {"1.44MB", 1457664, 512, 224}, {"360kb", 362496, 1024, 112},
        {"1200K", 1213952, 512, 224}, {"2880K", 2931712, 1024, 240}, {"512", 512, 512, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const auto format = ParseDiskSize(row.text);
        ASSERT_TRUE(format.has_value());
        EXPECT_EQ(format->dataBytes, row.dataBytes);
        EXPECT_EQ(format->clusterBytes, row.cluster);
        EXPECT_EQ(format->rootEntries, row.root);
    }
    // Refused: a fraction without a unit, a malformed number, a sign, counts under one 512-byte
    // cluster such as 511 and 100, a size not in the standard list, a lone B after a fraction, and
    // a unit with no number.
    for (const char* bad : {"", "1.44", "144OK", "-5", "511", "3.5M", "1.44B", "MB", "100"}) {
        EXPECT_FALSE(ParseDiskSize(bad).has_value()) << bad;
    }
}

TEST(DiskSpace, FilesTakeWholeClustersAndDirectoriesTheirOwn) {
    const DiskFormat format = *ParseDiskSize("1.44M");
    DiskSpace space(format);
    // FreeFor(folder) is the free space left once the directory clusters that folder would still
    // need are counted, so it can be less than FreeBytes.
    EXPECT_EQ(space.FreeFor(""), 1457664U);
    // A one-byte file still takes a whole 512-byte cluster.
    space.Add("", 1);
    EXPECT_EQ(space.FreeBytes(), 1457664U - 512);
    // A new subdirectory costs its first cluster before any file goes in.
    EXPECT_EQ(space.FreeFor("sub"), 1457664U - 1024);
    // Two new directories, sub and deeper, cost a cluster each on top of the 512 bytes already
    // used.
    EXPECT_EQ(space.FreeFor("sub/deeper"), 1457664U - 1536);
    // 513 bytes take two clusters, 1024 bytes, and sub's first directory cluster is now used as
    // well, which gives the 512 + 512 + 1024 below.
    space.Add("sub", 513);
    EXPECT_EQ(space.FreeBytes(), 1457664U - 512 - 512 - 1024);
    // Sixteen entries fill the first cluster of "sub" (".", ".." and 14 files): the 15th file
    // costs one more directory cluster.
    for (int i = 1; i < 14; ++i) {
        space.Add("sub", 0);
    }
    const std::uint64_t before = space.FreeBytes();
    EXPECT_EQ(space.FreeFor("sub"), before - 512);
}

TEST(DiskSpace, TheRootDirectoryHoldsItsFixedNumberOfEntries) {
    const DiskFormat format = *ParseDiskSize("720K");
    DiskSpace space(format);
    // 112 entries, one of them the volume label.
    for (int i = 0; i < 111; ++i) {
        ASSERT_TRUE(space.Fits("", 10)) << i;
        space.Add("", 10);
    }
    // Once the root is full, no size fits, not even an empty file, since every file needs an
    // entry.
    EXPECT_FALSE(space.Fits("", 10));
    EXPECT_FALSE(space.Fits("", 0));
    EXPECT_FALSE(space.Fits("newdir", 10)); // the directory would need a root entry too
}

TEST(DosNames, ArchiveNamesAndMadeUpShortNames) {
    // ArchiveNameFor puts '_' in place of the last character of the extension, or adds the
    // extension '_' when there is none or it is empty. So readme.tx becomes readme.t_ and makefile
    // becomes makefile._.
    const std::pair<const char*, const char*> archives[] = {{"inkwell.exe", "inkwell.ex_"},
                                                            {"readme.tx", "readme.t_"},
                                                            {"a.b", "a._"},
                                                            {"makefile", "makefile._"},
                                                            {"x.", "x._"}};
    for (const auto& [name, archive] : archives) {
        EXPECT_EQ(ArchiveNameFor(name), archive) << name;
    }
    // taken collects every name made so far, so the order of the rows matters: LongFileName.html
    // becomes longfi~2 only because longfi~1 is already taken.
    std::set<std::string> taken;
    struct Row {
        const char* name;
        const char* expected;
    };
    // A valid name in capitals only changes case; a long one is cut and numbered.
    const Row rows[] = {{"README.TXT", "readme.txt"},
                        {"Long File Name.html", "longfi~1.htm"},
                        {"LongFileName.html", "longfi~2.htm"},
                        {"+++", "file~1"},
                        {"ok.txt", "ok.txt"}};
    for (const Row& row : rows) {
        const std::string made = MakeDosName(row.name, taken);
        EXPECT_EQ(made, row.expected) << row.name;
        taken.insert(made);
    }
}

TEST(ArcvSplit, VolumesOfChosenSizesExtractToTheSameFile) {
    test::TempDir dir;
    const std::string contents = Noise(40000, 7) + std::string(30000, 'q');
    ASSERT_TRUE(test::WriteFile(dir / "input.dat", contents));
    for (const bool compress : {false, true}) {
        SCOPED_TRACE(compress ? "compressed" : "stored");
        ArcvWriteOptions options;
        options.compress = compress;
        options.chunkSize = compress ? 0 : 9000; // several chunks in, one per volume out
        ASSERT_EQ(WriteArcv(dir / "input.dat", dir / "whole.arv", options).code, 0);
        ArcvLayout layout;
        ASSERT_EQ(ReadArcvLayout((dir / "whole.arv").c_str(), layout).code, 0);
        EXPECT_EQ(layout.headerBytes, kArcvHeaderFixedSize + 9);
        // The three payloads add up to the whole archive's payload P: 1000 + (P - 1500) + 500 = P,
        // with the middle volume taking the rest.
        const std::vector<std::uint64_t> payloads = {1000, layout.payloadBytes - 1500, 500};
        const std::vector<std::string> paths = {dir / "v1", dir / "v2", dir / "v3"};
        ASSERT_EQ(WriteArcvVolumes((dir / "whole.arv").c_str(), payloads, paths).code, 0);
        for (std::size_t i = 0; i < paths.size(); ++i) {
            // Each volume file must be exactly as large as ArcvVolumeBytes gives for its index and
            // payload.
            EXPECT_EQ(test::ReadFile(paths[i]).size(), ArcvVolumeBytes(layout, i, payloads[i]));
        }
        EXPECT_TRUE(IsArcvContinuation(paths[1].c_str()));
        std::size_t next = 1;
        const int extracted =
            ExtractArcv(paths[0].c_str(), (dir / "out.dat").c_str(),
                        [&](char* buffer, std::uint32_t size, const ArcvHeader&,
                            std::uint32_t volume, std::uintptr_t) {
                            if (volume > 0) {
                                EXPECT_LT(paths[next].size(), size);
                                std::snprintf(buffer, size, "%s", paths[next++].c_str());
                            }
                            return 1;
                        })
                .code;
        EXPECT_EQ(extracted, 0);
        // next ends at 3: the callback was asked for the second and the third volume, once each.
        EXPECT_EQ(next, 3U);
        EXPECT_EQ(test::ReadFile(dir / "out.dat"), contents);
    }
}

TEST(ArcvSplit, PayloadsThatDoNotAddUpAreRefused) {
    test::TempDir dir;
    ASSERT_TRUE(test::WriteFile(dir / "input.dat", "abcdef"));
    // The archive holds six input bytes written with default options, and the rows below treat its
    // payload as 6 bytes.
    ASSERT_EQ(WriteArcv(dir / "input.dat", dir / "a.arv", {}).code, 0);
    // Payloads that add up to less (4) or more (7) than 6 are refused.
    EXPECT_NE(WriteArcvVolumes((dir / "a.arv").c_str(), {2, 2}, {dir / "x1", dir / "x2"}).code, 0);
    EXPECT_NE(WriteArcvVolumes((dir / "a.arv").c_str(), {2, 5}, {dir / "y1", dir / "y2"}).code, 0);
    // A volume with no payload is refused even though the sum is right.
    EXPECT_NE(WriteArcvVolumes((dir / "a.arv").c_str(), {0, 6}, {dir / "z1", dir / "z2"}).code, 0);
    // A single volume holding the whole payload is a byte-for-byte copy of the archive.
    EXPECT_EQ(WriteArcvVolumes((dir / "a.arv").c_str(), {6}, {dir / "ok"}).code, 0);
    EXPECT_EQ(test::ReadFile(dir / "ok"), test::ReadFile(dir / "a.arv"));
}

// A label is the prefix in capitals followed by the disk number, and it must fit in 11 characters.
// LONGPREFIX has 10, so LONGPREFIX9 for nine disks fits and LONGPREFIX10 for ten does not.
TEST(DiskLabels, APrefixMustMakeValidDistinctVolumeLabels) {
    struct Row {
        const char* prefix;
        std::size_t disks;
        const char* lastLabel; // null when refused
        const char* reason;
    };
    const Row rows[] = {
        {"DISK", 99, "DISK99", ""},
        {"Disk ", 3, "DISK 3", ""},
        {"LONGPREFIX", 9, "LONGPREFIX9", ""},
        {"LONGPREFIX", 10, nullptr, "longer than the 11 characters"},
        {"Product Disk ", 1, nullptr, "PRODUCT DISK 1, is longer"},
        {"A.B", 1, nullptr, "cannot hold the character '.'"},
        {"x*", 1, nullptr, "cannot hold the character '*'"},
        {" D", 1, nullptr, "cannot begin with a blank"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.prefix);
        const Status checked = CheckLabelPrefix(row.prefix, row.disks);
        if (row.lastLabel != nullptr) {
            EXPECT_TRUE(checked.ok()) << checked.Message();
            // DiskLabel counts disks from 0, so index disks - 1 gives the label numbered disks.
            EXPECT_EQ(DiskLabel(row.prefix, row.disks - 1), row.lastLabel);
        } else {
            EXPECT_FALSE(checked.ok());
            EXPECT_NE(checked.Message().find(row.reason), std::string::npos) << checked.Message();
        }
    }
}

TEST(ScriptName, OnlyAnEightThreeNameNamesTheLauncherAndTheScript) {
    // ScriptBaseName accepts a base of one to eight characters with no blank, path separator or
    // further dot, optionally followed by .INF in any case, and returns the base in capitals; any
    // other extension is refused.
    const std::pair<const char*, const char*> rows[] = {
        {"INSTALL", "INSTALL"},     {"setup", "SETUP"},
        {"setup.inf", "SETUP"},     {"Go.INF", "GO"},
        {"../../ESCAPED", nullptr}, {"LONGNAME1", nullptr},
        {"a/b", nullptr},           {"", nullptr},
        {"two.dots.inf", nullptr},  {"SETUP.EXE", nullptr},
        {".INF", nullptr},          {"x y", nullptr}};
    for (const auto& [given, expected] : rows) {
        std::string base;
        const Status named = ScriptBaseName(given, base);
        EXPECT_EQ(named.ok(), expected != nullptr) << given;
        if (expected != nullptr) {
            EXPECT_EQ(base, expected) << given;
        }
    }
}

// OrderByComponents matches files to script entries by folder and file name. The expected list
// puts files of an entry with no component and files of no entry first, then each component's
// files in the order of Components, and within each group root files before files of docs, by
// name.
TEST(SourceOrder, FilesOfNoComponentComeFirstThenEachComponentInItsOrder) {
    InstallProject project;
    ComponentEntry program;
    program.Name = "Program";
    ComponentEntry help;
    help.Name = "Help";
    project.Components.Append(std::move(program));
    project.Components.Append(std::move(help));
    // Entries count directories from 1: Directory 1 is docs and 0 is the root.
    project.Directories = {"docs"};
    struct Entry {
        const char* name;
        std::uint16_t directory;
        int component; // 0 none, else 1-based
    };
    for (const Entry& e : {Entry{"z.exe", 0, 1}, Entry{"a.hlp", 1, 2}, Entry{"b.exe", 0, 1},
                           Entry{"m.txt", 0, 0}, Entry{"c.hlp", 0, 2}}) {
        FileEntry entry;
        entry.Name = e.name;
        entry.SourceName = e.name;
        entry.Directory = e.directory;
        // Component pointers are taken only after both components are appended, and e.component -
        // 1 turns the 1-based number into an index.
        entry.Component = e.component == 0 ? nullptr : &project.Components[e.component - 1];
        project.Files.Append(std::move(entry));
    }
    std::vector<SourceFile> files;
    // "new.dat" is in no entry; "m.txt" is in an entry of no component.
    for (const auto& [directory, name] :
         {std::pair{"docs", "a.hlp"}, std::pair{"", "c.hlp"}, std::pair{"", "new.dat"},
          std::pair{"", "z.exe"}, std::pair{"", "m.txt"}, std::pair{"", "b.exe"},
          std::pair{"docs", "extra.txt"}}) {
        SourceFile file;
        file.directory = directory;
        file.name = name;
        files.push_back(file);
    }
    OrderByComponents(project, files);
    std::vector<std::string> order;
    order.reserve(files.size());
    for (const SourceFile& file : files) {
        order.push_back(file.directory.empty() ? file.name : file.directory + "/" + file.name);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"m.txt", "new.dat", "docs/extra.txt", "b.exe",
                                               "z.exe", "c.hlp", "docs/a.hlp"}));
}

// Creates the parent folders first, so nested paths such as new/disk1/a.txt can be written in one
// call.
bool Put(const std::string& path, std::string_view bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    return test::WriteFile(path, bytes);
}

TEST(FileLock, ASecondTakerLearnsWhoHoldsTheLockUntilItIsGivenUp) {
    test::TempDir dir;
    const std::string path = dir / ".out.lock";
    platform::FileLock first;
    // held and holder are outputs: held tells whether another owner has the lock, and holder gives
    // the text that owner passed to Acquire.
    bool held = true;
    std::string holder;
    ASSERT_TRUE(first.Acquire(path, "first run", held, holder).ok());
    EXPECT_FALSE(held);
    EXPECT_TRUE(first.locked());
    platform::FileLock second;
    // A second lock on the same path fails while the first one holds it, and it reports the first
    // owner's text.
    EXPECT_FALSE(second.Acquire(path, "second run", held, holder).ok());
    EXPECT_TRUE(held);
    EXPECT_EQ(holder, "first run");
    EXPECT_FALSE(second.locked());
    first.Release();
    // Release removes the lock file, after which the second lock can be taken.
    EXPECT_FALSE(test::Exists(path));
    EXPECT_TRUE(second.Acquire(path, "second run", held, holder).ok());
    EXPECT_FALSE(held);
}

TEST(ExchangeFolders, TheNewFolderTakesThePlaceOfTheOldInOneStep) {
    test::TempDir dir;
    ASSERT_TRUE(Put(dir / "new/disk1/a.txt", "new"));
    std::string old;
    // No folder there yet: the new one is moved in and nothing is left to remove.
    ASSERT_TRUE(platform::ExchangeFolders(dir / "new", dir / "out", old).ok());
    EXPECT_TRUE(old.empty());
    EXPECT_EQ(test::ReadFile(dir / "out/disk1/a.txt"), "new");
    EXPECT_FALSE(test::Exists(dir / "new"));
    // A folder there: swapped, and the old one is handed back for removal.
    ASSERT_TRUE(Put(dir / "newer/disk1/b.txt", "newer"));
    ASSERT_TRUE(platform::ExchangeFolders(dir / "newer", dir / "out", old).ok());
    EXPECT_EQ(test::ReadFile(dir / "out/disk1/b.txt"), "newer");
    EXPECT_FALSE(test::Exists(dir / "out/disk1/a.txt"));
    // old names the folder holding the replaced contents, which is left for the caller to remove.
    ASSERT_FALSE(old.empty());
    EXPECT_EQ(test::ReadFile(old + "/disk1/a.txt"), "new");
    // A file is not a folder to replace.
    ASSERT_TRUE(test::WriteFile(dir / "file", "x"));
    EXPECT_FALSE(platform::ExchangeFolders(dir / "out", dir / "file", old).ok());
    EXPECT_EQ(test::ReadFile(dir / "out/disk1/b.txt"), "newer");
}

TEST(ResolvedPaths, OneFolderUnderTwoNamesIsTheSameFolder) {
    // ResolvedPath removes . and .. and works for paths whose tail does not exist yet, such as
    // c/missing. IsSameOrInside compares whole path components, so ab is not inside a even though
    // its text starts the same.
    test::TempDir dir;
    ASSERT_TRUE(Put(dir / "a/b/file", "x"));
    const std::string a = ResolvedPath(dir / "a");
    EXPECT_TRUE(IsSameOrInside(ResolvedPath(dir / "a/b/../b/c/missing"), a));
    EXPECT_TRUE(IsSameOrInside(ResolvedPath(dir / "a/./"), a));
    EXPECT_FALSE(IsSameOrInside(ResolvedPath(dir / "ab"), a));
    EXPECT_FALSE(IsSameOrInside(a, ResolvedPath(dir / "a/b")));
}

} // namespace
} // namespace qs::layout
