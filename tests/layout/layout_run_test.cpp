// A layout that cannot be made stops with one reason and leaves the output folder alone.
#include "archive/arcv_writer.h"
#include "common/temp_dir.h"
#include "launcher/launch_helpers.h"
#include "layout/disk_format.h"
#include "layout/layout.h"
#include "layout/layout_script.h"
#include "project/script_io.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace qs::layout {
namespace {

// Each row breaks one input on top of a working default setup, and the loop requires that the run
// fails with a message containing reasonPart while out, setup.txt and the scratch folder's
// top-level names stay as they were.
TEST(Layout, BadInputStopsWithOneReasonAndLeavesOutputAlone) {
    struct Row {
        const char* what;
        // setUp gets source by reference so a row can point the layout at another folder, and it
        // runs after the defaults are built so it only has to change what it breaks.
        std::function<void(const test::TempDir&, LayoutOptions&, std::string& source)> setUp;
        const char* reasonPart;
    };
    const Row rows[] = {
        {"missing source",
         [](const test::TempDir& d, LayoutOptions&, std::string& source) {
             // Nothing is ever created at this path, so the product folder itself is missing.
             source = d / "nowhere";
         },
         "nowhere"},
        {"long name",
         [](const test::TempDir& d, LayoutOptions&, std::string& source) {
             // Both the space and the five-letter extension keep this name from fitting the DOS
             // 8.3 form.
             ASSERT_TRUE(test::WriteFile(source + "/a long name.text", "x"));
             (void)d;
         },
         "not a DOS 8.3 name"},
        {"missing launcher",
         [](const test::TempDir& d, LayoutOptions& o, std::string&) {
             o.launcher = d / "no-launcher";
         },
         "launcher"},
        {"too many disks",
         [](const test::TempDir&, LayoutOptions& o, std::string& source) {
             // With 4096-byte disks and compression off, 120 files of 3000 bytes add up to 360000
             // bytes, and the expected reason is the 99-disk limit.
             o.format = *ParseDiskSize("4096");
             o.compress = CompressMode::Never;
             for (int i = 0; i < 120; ++i) {
                 ASSERT_TRUE(test::WriteFile(source + "/f" + std::to_string(i) + ".dat",
                                             std::string(3000, 'x')));
             }
         },
         "99 disks"},
        {"disk too small",
         [](const test::TempDir& d, LayoutOptions& o, std::string&) {
             // A 5000-byte launcher can't fit on a 1024-byte disk, so the failure names disk 1.
             o.format = *ParseDiskSize("1024");
             ASSERT_TRUE(test::WriteFile(d / "big-launcher", std::string(5000, 'L')));
             o.launcher = d / "big-launcher";
         },
         "disk 1"},
        {"output not empty",
         [](const test::TempDir& d, LayoutOptions&, std::string&) {
             // The output folder already holds a file, and the check on out afterwards shows
             // keep.txt is neither removed nor joined by anything.
             ASSERT_TRUE(test::WriteFile(d / "out/keep.txt", "mine"));
         },
         "not empty"},
        {"launcher is a folder",
         [](const test::TempDir& d, LayoutOptions& o, std::string&) { o.launcher = d / "out"; },
         "out: the launcher: is a directory"},
        {"bitmap not in the source",
         [](const test::TempDir& d, LayoutOptions&, std::string&) {
             // Offset 28 is just past "[APPLICATION]\r\nVERSION=2.8\r\n" (15 + 13 characters), so
             // the new key lands inside the [APPLICATION] section; the product folder has no art
             // folder.
             ASSERT_TRUE(
                 test::WriteFile(d / "setup.txt",
                                 std::string(kScript).insert(28, "BITMAP FILE=art\\logo.bmp\r\n")));
         },
         "BITMAP FILE=art\\logo.bmp: no such file in"},
        {"bitmap outside disk 1",
         [](const test::TempDir& d, LayoutOptions&, std::string&) {
             // The ".." climbs out of disk 1's root, which the layout must reject rather than
             // resolve.
             ASSERT_TRUE(test::WriteFile(
                 d / "setup.txt", std::string(kScript).insert(28, "INSTALL DLL=..\\x.dll Y\r\n")));
         },
         "INSTALL DLL=..\\x.dll: not a path below disk 1's root"},
        {"a product file named like the launcher",
         [](const test::TempDir&, LayoutOptions& o, std::string& source) {
             // With scriptName GO, a lower-case go.exe in the product still clashes with the
             // installer's own GO.EXE, and the message names the product file as written.
             o.scriptName = "GO";
             ASSERT_TRUE(test::WriteFile(source + "/go.exe", "x"));
         },
         "go.exe: named like one of the installer's own files"},
        {"an archive whose archive name is taken",
         [](const test::TempDir&, LayoutOptions& o, std::string& source) {
             o.compress = CompressMode::Never;
             // inner.arv is a real archive built from one.txt, and the plain file inner.ar_ beside
             // it already holds the name that archive would be given.
             ASSERT_EQ(WriteArcv(source + "/one.txt", source + "/inner.arv", {}).code, 0);
             ASSERT_TRUE(test::WriteFile(source + "/inner.ar_", "x"));
         },
         "inner.arv: its archive name inner.ar_ is taken by inner.ar_"},
        {"a script longer than the container holds",
         [](const test::TempDir&, LayoutOptions&, std::string& source) {
             // 1400 empty files each add a file-list line, enough to push the script past the
             // 65250-byte limit even though the files hold no data.
             for (int i = 0; i < 1400; ++i) {
                 ASSERT_TRUE(test::WriteFile(source + "/f" + std::to_string(i) + ".txt", ""));
             }
         },
         "more than the 65250 bytes a compressed script can hold (a plain-text script"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A fresh scratch folder per row keeps one row's files from reaching the next.
        test::TempDir dir;
        std::filesystem::create_directory(dir / "out");
        ASSERT_TRUE(test::WriteFile(dir / "setup.txt", kScript));
        std::filesystem::create_directory(dir / "product");
        ASSERT_TRUE(test::WriteFile(dir / "product/one.txt", "one"));
        LayoutOptions options;
        // Rows that don't set a format get 1.44M disks.
        options.format = *ParseDiskSize("1.44M");
        std::string source = dir / "product";
        // An ASSERT failing inside setUp only returns from the lambda, so the layout still runs on
        // that row's partial setup.
        row.setUp(dir, options, source);
        // The snapshots are taken after setUp, so files the row wrote itself count as already
        // there.
        const auto before = test::ListNames(dir / "out");
        const std::string scriptBefore = test::ReadFile(dir / "setup.txt");
        const auto namesBefore = test::ListNames(dir.path());
        LayoutReport report;
        const Status status =
            RunLayout(dir / "setup.txt", source, dir / "out", options, report, nullptr);
        EXPECT_FALSE(status.ok());
        EXPECT_NE(status.Message().find(row.reasonPart), std::string::npos) << status.Message();
        EXPECT_EQ(test::ListNames(dir / "out"), before);
        EXPECT_EQ(test::ReadFile(dir / "setup.txt"), scriptBefore);
        // Listing the whole scratch folder catches stray files left beside out and setup.txt, not
        // just inside out.
        EXPECT_EQ(test::ListNames(dir.path()), namesBefore);
    }
}

// Only the installer's own files at the product root leave the file list and go to disk 1; the
// same names inside a folder stay ordinary product files.
TEST(Layout, OnlyDiskOnesOwnFilesAtTheirPlaceLeaveTheFileList) {
    for (const char* name : {"INSTALL", "SETUP"}) {
        SCOPED_TRACE(name);
        test::TempDir dir;
        // Product files are written in lower case while scriptName stays upper case, so a match
        // has to ignore case.
        const std::string lower = name == std::string("INSTALL") ? "install" : "setup";
        // Named like disk 1's own files, but in a folder: product files like any other.
        const std::vector<std::string> inFolder = {"tools/" + lower + ".exe",
                                                   "tools/" + lower + ".inf", "tools/install.bin",
                                                   "tools/orv3d.bin", "tools/logo.bmp"};
        for (const std::string& path : inFolder) {
            std::filesystem::create_directories(dir / "product/tools");
            ASSERT_TRUE(test::WriteFile(dir / ("product/" + path), path));
        }
        // This root logo.bmp is the one the BITMAP line names, so it counts as the installer's own
        // file rather than tools/logo.bmp.
        ASSERT_TRUE(test::WriteFile(dir / "product/logo.bmp", "bitmap"));
        ASSERT_TRUE(test::WriteFile(dir / "launcher", "launcher"));
        ASSERT_TRUE(test::WriteFile(dir / "installer", "installer"));
        ASSERT_TRUE(test::WriteFile(dir / "setup.txt",
                                    std::string(kScript).insert(28, "BITMAP FILE=logo.bmp\r\n")));
        LayoutOptions options;
        options.format = *ParseDiskSize("1.44M");
        options.compress = CompressMode::Never;
        options.scriptName = name;
        options.launcher = dir / "launcher";
        options.installer = dir / "installer";
        options.look = dir / "installer";
        LayoutReport report;
        const Status status =
            RunLayout(dir / "setup.txt", dir / "product", dir / "out", options, report, nullptr);
        ASSERT_TRUE(status.ok()) << status.Message();
        InstallProject project;
        // The file list is read back from setup.txt after the successful run.
        ASSERT_TRUE(LoadProject(project, dir / "setup.txt", false).ok());
        std::vector<std::string> listed;
        for (const FileEntry& entry : project.Files) {
            // Directory 0 means the product root; any other value is a 1-based index, so Directory
            // 1 reads Directories[0].
            const std::string folder =
                entry.Directory > 0 ? project.Directories[entry.Directory - 1U] + "/" : "";
            listed.push_back(folder + entry.SourceName);
        }
        // Both lists are sorted so the check ignores the order the layout writes files in.
        std::sort(listed.begin(), listed.end());
        std::vector<std::string> expected = inFolder;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(listed, expected);
        // The installer's own files are expected on disk 1 in upper case, except the bitmap, which
        // keeps the name its BITMAP line gives.
        for (const std::string& own :
             {std::string(name) + ".EXE", std::string(name) + ".INF", std::string("INSTALL.BIN"),
              std::string("ORV3D.BIN"), std::string("logo.bmp")}) {
            EXPECT_TRUE(test::Exists(dir / ("out/disk1/" + own))) << own;
        }
    }
}

} // namespace
} // namespace qs::layout
