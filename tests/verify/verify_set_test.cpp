// The release check over disk folders: a good set passes, and each way a set can be damaged is
// reported by name, with nothing else beside it.
#include "archive/arcv_writer.h"
#include "project/script_io.h"
#include "verify/disk_set.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace qs::test {
namespace {

namespace fs = std::filesystem;

// A problem the report must hold: its disk, its path (exactly, or the end of it) and words of
// its reason.
struct Expected {
    // Disk number the problem must carry; the cases use 0 for problems about the script itself
    // rather than about one disk.
    std::size_t disk;
    // Matched as a suffix of the reported path, so "big.da_" matches any path ending in it, and an
    // empty path would match every problem.
    std::string path;
    // Only needs to occur somewhere in the reported reason, so a few telling words are enough.
    std::string reason;
};

// All three tests must hold; for example, expected {2, "big.da_", "missing"} matches a disk 2
// problem whose path's last 7 characters are "big.da_" and whose reason contains "missing".
bool Matches(const VerifyProblem& problem, const Expected& expected) {
    // The length check comes first because a shorter reported path would make the start position
    // wrap around, and compare would throw std::out_of_range.
    const bool pathMatches = problem.path.size() >= expected.path.size() &&
                             problem.path.compare(problem.path.size() - expected.path.size(),
                                                  expected.path.size(), expected.path) == 0;
    return problem.disk == expected.disk && pathMatches &&
           problem.reason.find(expected.reason) != std::string::npos;
}

// The report holds exactly the expected problems, in any order.
void ExpectProblems(const VerifyReport& report, const std::vector<Expected>& expected) {
    // Marks problems already claimed, so two expectations need two reported problems even when
    // they share a disk and path, as with the "not a DOS 8.3 name" case.
    std::vector<bool> used(report.problems.size(), false);
    for (const Expected& want : expected) {
        bool found = false;
        // Claims the first unclaimed match, taking expectations in their listed order.
        for (std::size_t i = 0; i < report.problems.size() && !found; ++i) {
            if (!used[i] && Matches(report.problems[i], want)) {
                used[i] = found = true;
            }
        }
        // The whole report is printed so a failing case shows what was reported instead.
        EXPECT_TRUE(found) << "missing " << want.disk << ":" << want.path << ": " << want.reason
                           << "\nreported:\n"
                           << Lines(report);
    }
    // Any problem no expectation claimed fails the test, so each case must list every problem its
    // damage causes, not just the main one.
    for (std::size_t i = 0; i < report.problems.size(); ++i) {
        EXPECT_TRUE(used[i]) << "unexpected " << DescribeVerifyProblem(report.problems[i]);
    }
}

// XOR with 0x5A always gives a different byte, so the file is certainly changed at that offset;
// the ASSERTs end only this helper, not the calling test.
void FlipByte(const std::string& path, std::size_t offset) {
    std::string bytes = ReadFile(path);
    ASSERT_LT(offset, bytes.size()) << path;
    bytes[offset] = static_cast<char>(bytes[offset] ^ 0x5A);
    ASSERT_TRUE(WriteFile(path, bytes));
}

// Returns a reference into project.Files, so edits land in the project that WriteScripts later
// writes; the name must match exactly, and an absent name throws rather than editing some other
// entry.
FileEntry& EntryNamed(InstallProject& project, const std::string& name) {
    for (FileEntry& entry : project.Files) {
        if (entry.Name == name) {
            return entry;
        }
    }
    throw std::runtime_error("no entry " + name);
}

TEST(VerifySet, GoodSetPasses) {
    DiskSet set;
    const VerifyReport report = set.Verify();
    EXPECT_TRUE(report.ok()) << Lines(report);
    EXPECT_TRUE(report.scriptLoaded);
    EXPECT_EQ(report.filesChecked, 4U);
}

// Disk 1's script is compressed, as a layout writes it, while the publisher keeps SCRIPT as
// plain text: the same project in the other form is the same script. Names are found in any
// case, as DOS finds them.
TEST(VerifySet, ScriptInTheOtherFormAndNamesInAnyCasePass) {
    DiskSet set;
    // Rewrites the scripts in the plain form; the renames below change only the letter case of a
    // file and of a folder.
    set.WriteScripts(/*plain=*/true);
    fs::rename(set.PathOn(1, "readme.txt"), set.PathOn(1, "README.TXT"));
    fs::rename(set.PathOn(2, "fonts"), set.PathOn(2, "FONTS"));
    const VerifyReport report = set.Verify();
    EXPECT_TRUE(report.ok()) << Lines(report);
}

// One way to break a good set, together with the full list of problems the check must report for
// it.
struct Damage {
    const char* name;
    std::function<void(DiskSet&)> damage;
    std::vector<Expected> expected;
};

// Built once in a function-local static on the first call; each entry is applied to a fresh
// DiskSet in EachDamageIsReportedByName.
const std::vector<Damage>& Damages() {
    static const std::vector<Damage> damages = {
        {"volume missing",
         [](DiskSet& set) { fs::remove(set.PathOn(2, "big.da_")); },
         {{2, "big.da_", "continuation volume missing"}}},
        {"byte flipped in a compressed archive",
         [](DiskSet& set) { FlipByte(set.PathOn(1, "data/setup.ex_"), 100); },
         // What the damaged stream decodes to is not reported beside it.
         {{1, "data\\setup.ex_", "checksum does not match"}}},
        {"byte flipped in the second volume of a stored archive",
         [](DiskSet& set) { FlipByte(set.PathOn(2, "big.da_"), 100); },
         {{1, "big.da_", "checksum does not match"}}},
        {"extra file",
         [](DiskSet& set) { ASSERT_TRUE(WriteFile(set.PathOn(2, "notes.txt"), "notes")); },
         {{2, "notes.txt", "not listed in the script"}}},
        {"entry pointing at the wrong disk",
         [](DiskSet& set) {
             // fs::rename does not create missing parent folders, so disk 2's data folder has to
             // exist first.
             fs::create_directories(set.PathOn(2, "data"));
             fs::rename(set.PathOn(1, "data/setup.ex_"), set.PathOn(2, "data/setup.ex_"));
         },
         {{1, "data\\setup.ex_", "missing (FILES lists SETUP.EXE here)"},
          {2, "data\\setup.ex_", "not listed in the script"}}},
        {"wrong plain size",
         [](DiskSet& set) {
             // One byte more than the text makes 1001 against the 1000 in FILES.
             ASSERT_TRUE(WriteFile(set.PathOn(1, "readme.txt"), DiskSet::ReadmeText() + "x"));
         },
         {{1, "readme.txt", "1001 bytes; FILES says 1000"}}},
        {"archive holding another size than FILES says",
         [](DiskSet& set) {
             // FILES now claims 12345 while the archive still holds 20000 bytes; the edit reaches
             // the disks only when the scripts are written again.
             EntryNamed(set.Project(), "SETUP.EXE").Size = 12345;
             set.WriteScripts();
         },
         {{1, "data\\setup.ex_", "holds 20000 bytes of SETUP.EXE; FILES says 12345"}}},
        {"missing directory",
         [](DiskSet& set) { fs::remove_all(set.PathOn(2, "fonts")); },
         {{2, "fonts\\serif.fon", "missing"},
          {0, "product.inf", "[DIRECTORIES] 2 (fonts): no disk has this folder"}}},
        {"missing launcher",
         [](DiskSet& set) { fs::remove(set.PathOn(1, "INSTALL.EXE")); },
         {{1, "INSTALL.EXE", "launcher missing"}}},
        {"missing script on disk 1",
         [](DiskSet& set) { fs::remove(set.PathOn(1, "INSTALL.INF")); },
         {{1, "INSTALL.INF", "script missing"}}},
        {"script on disk 1 differs",
         [](DiskSet& set) {
             // The title is saved only into disk 1's INSTALL.INF, so that copy differs from the
             // set's script.
             set.Project().Settings.General.Title = "Another release";
             ASSERT_TRUE(SaveProject(set.Project(), set.PathOn(1, "INSTALL.INF"), true).ok());
         },
         {{1, "INSTALL.INF", "differs from"}}},
        {"damaged installer archive",
         [](DiskSet& set) {
             // Dropping the last three bytes cuts the final chunk short, so the archive ends
             // inside it.
             const std::string bytes = ReadFile(set.PathOn(1, "INSTALL.BIN"));
             ASSERT_TRUE(
                 WriteFile(set.PathOn(1, "INSTALL.BIN"), bytes.substr(0, bytes.size() - 3)));
         },
         {{1, "INSTALL.BIN", "ends inside chunk 1"}}},
        {"bitmap the script names is missing",
         [](DiskSet& set) {
             // Names a bitmap in a folder that no disk has, so the check reports it as missing.
             set.Project().Settings.Background.BitmapFile = "art\\logo.bmp";
             set.WriteScripts();
         },
         {{1, "art\\logo.bmp", "missing (the script's BITMAP FILE)"}}},
        {"the installer's own files in their places are not unlisted",
         [](DiskSet& set) {
             // The script now names LOGO.BMP and custom.dll; both are written below and neither is
             // reported, while ORV3D.BIN on disk 2 is the only file reported as unlisted.
             set.Project().Settings.Background.BitmapFile = "logo.bmp";
             set.Project().Settings.Custom.InstallDll = "custom.dll";
             set.WriteScripts();
             ASSERT_TRUE(WriteFile(set.PathOn(1, "LOGO.BMP"), "BM"));
             ASSERT_TRUE(WriteFile(set.PathOn(1, "custom.dll"), "MZ"));
             ASSERT_TRUE(WriteFile(set.PathOn(2, "ORV3D.BIN"), "MZ"));
         },
         {{2, "ORV3D.BIN", "not listed in the script"}}},
        {"archive listed as a plain copy",
         [](DiskSet& set) {
             // With Size set to the archive file's own length, the only mismatch left is that the
             // file is an ARCV archive.
             EntryNamed(set.Project(), "SETUP.EXE").Archive = false;
             EntryNamed(set.Project(), "SETUP.EXE").Size =
                 static_cast<std::int32_t>(fs::file_size(set.PathOn(1, "data/setup.ex_")));
             set.WriteScripts();
         },
         {{1, "data\\setup.ex_", "an ARCV archive listed as a plain copy"}}},
        {"archive continuing beyond the last disk",
         [](DiskSet& set) {
             // Disk 2, its DISKS entry, a file entry and the last directory are all removed, so
             // the script describes one disk while big.da_ on disk 1 still says it continues.
             fs::remove_all(set.Disk(2));
             set.Project().Disks.RemoveAt(1);
             set.Project().Files.RemoveAt(3);
             set.Project().Directories.pop_back();
             set.WriteScripts();
         },
         {{1, "big.da_", "continues on disk 2, which is not in the set"}}},
        {"bytes after the last chunk",
         [](DiskSet& set) {
             const std::string path = set.PathOn(2, "big.da_");
             // Appends the four bytes of "tail", which gives the "4 bytes" in the expected reason.
             ASSERT_TRUE(WriteFile(path, ReadFile(path) + "tail"));
         },
         {{2, "big.da_", "4 bytes after the last chunk"}}},
        {"name no DOS disk can hold",
         [](DiskSet& set) { ASSERT_TRUE(WriteFile(set.PathOn(1, "Release notes.txt"), "x")); },
         {{1, "Release notes.txt", "not a DOS 8.3 name"},
          {1, "Release notes.txt", "not listed in the script"}}},
        {"fewer disks than DISKS lists",
         [](DiskSet& set) {
             // DISKS keeps both entries while only one disk folder remains.
             fs::remove_all(set.Disk(2));
             // Index 3 goes before index 2 because removing 2 first would shift the later entry
             // down to index 2.
             set.Project().Files.RemoveAt(3);
             set.Project().Files.RemoveAt(2);
             set.Project().Directories.pop_back();
             fs::remove(set.PathOn(1, "big.da_"));
             set.WriteScripts();
         },
         {{0, "product.inf", "DISKS lists 2 disks; 1 given"}}},
        {"a disk without a label in DISKS",
         [](DiskSet& set) {
             // Index 1 is the second DISKS entry, which is disk 2.
             set.Project().Disks[1].Label.clear();
             set.WriteScripts();
         },
         {{2, "disk2", "DISKS gives this disk no label"}}},
    };
    return damages;
}

// Every case starts from a new DiskSet, so no damage carries into the next case, and it must both
// fail and report exactly its expected list.
TEST(VerifySet, EachDamageIsReportedByName) {
    for (const Damage& damage : Damages()) {
        SCOPED_TRACE(damage.name);
        DiskSet set;
        damage.damage(set);
        const VerifyReport report = set.Verify();
        EXPECT_FALSE(report.ok());
        ExpectProblems(report, damage.expected);
    }
}

TEST(VerifySet, ScriptThatCannotBeLoadedIsTheOnlyProblem) {
    // The explicit length of 13 is needed because the literal holds a \x00, which would end a
    // const char* constructor early.
    const std::vector<std::pair<const char*, std::string>> scripts = {
        {"wrong version", "[APPLICATION]\r\nVERSION=2.7\r\n"},
        {"damaged container", std::string("INF2\x10\x00garbage", 13)},
    };
    // Each problem must be about the script path with disk 0, so a script that cannot be loaded
    // adds no per-disk problems beside it.
    for (const auto& [name, bytes] : scripts) {
        SCOPED_TRACE(name);
        DiskSet set;
        ASSERT_TRUE(WriteFile(set.Script(), bytes));
        const VerifyReport report = set.Verify();
        EXPECT_FALSE(report.scriptLoaded);
        ASSERT_FALSE(report.problems.empty());
        for (const VerifyProblem& problem : report.problems) {
            EXPECT_EQ(problem.disk, 0U) << DescribeVerifyProblem(problem);
            EXPECT_EQ(problem.path, set.Script());
        }
    }
    // A script that is absent yields exactly one problem, one that says it cannot be read.
    DiskSet set;
    fs::remove(set.Script());
    const VerifyReport missing = set.Verify();
    ASSERT_EQ(missing.problems.size(), 1U) << Lines(missing);
    EXPECT_NE(missing.problems[0].reason.find("cannot be read"), std::string::npos);
}

// A split installer archive cannot be extracted by the launcher, which reopens the same file
// for the next volume.
TEST(VerifySet, SplitInstallerArchiveIsRefused) {
    DiskSet set;
    ArcvHeader header = MakeArcvHeader();
    header.StoredName = "INSTALL.EXE";
    ArcvWriteOptions options;
    // A 200-byte volume is smaller than the 300-byte payload, so the writer splits it; only the
    // first volume is moved into place as INSTALL.BIN.
    options.volumeSize = 200;
    const std::string bytes(300, 'i');
    const ArcvWriteResult written =
        WriteArcvFromMemory(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), header,
                            set.Root() + "/i.bin", options);
    ASSERT_EQ(written.code, 0) << written.message;
    fs::rename(set.Root() + "/i.bin", set.PathOn(1, "INSTALL.BIN"));
    ExpectProblems(set.Verify(),
                   {{1, "INSTALL.BIN", "continues in a next volume, which the launcher cannot"}});
}

// The callback receives the disk number and the path as the check reports it, with backslashes in
// folders; only inclusion is tested, not order or count.
TEST(VerifySet, ProgressSeesEveryFileChecked) {
    DiskSet set;
    VerifyRequest request;
    request.scriptPath = set.Script();
    request.disks = {set.Disk(1), set.Disk(2)};
    std::vector<std::string> seen;
    const VerifyReport report =
        VerifyDiskSet(request, [&](std::size_t disk, std::string_view path) {
            seen.push_back(std::to_string(disk) + ":" + std::string(path));
        });
    EXPECT_TRUE(report.ok()) << Lines(report);
    // The list covers the launcher, the script and the installer archive as well as FILES entries,
    // and big.da_ is seen on disk 1, where it starts.
    for (const char* path : {"1:INSTALL.EXE", "1:INSTALL.INF", "1:INSTALL.BIN", "1:readme.txt",
                             "1:data\\setup.ex_", "1:big.da_", "2:fonts\\serif.fon"}) {
        EXPECT_NE(std::find(seen.begin(), seen.end(), path), seen.end()) << path;
    }
}

} // namespace
} // namespace qs::test
