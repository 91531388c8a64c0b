// Whole layouts: a generated product laid out over floppies, read back file by file from the
// disks, checked as a script, as FAT images, and started from disk 1 with the real launcher,
// stripped with the host's strip, whose installer is a sh script.
#include "archive/arcv.h"
#include "common/temp_dir.h"
#include "launcher/launch_helpers.h"
#include "layout/disk_format.h"
#include "layout/layout.h"
#include "layout/layout_script.h"
#include "layout/noise.h"
#include "project/observer.h"
#include "project/script_io.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <sys/stat.h>

namespace qs::layout {
namespace {

std::string Text(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    static const char* const words[] = {"quill ", "ink ", "disk ", "setup ", "\r\n", "file "};
    std::string out;
    while (out.size() < size) {
        out += words[random() % 6];
    }
    out.resize(size);
    return out;
}

// About 60 files, 5 MB, text and noise, one file larger than a disk.
std::map<std::string, std::string> MakeProduct(const test::TempDir& dir) {
    std::map<std::string, std::string> files;
    files["app.exe"] = Text(300000, 1);
    files["readme.txt"] = Text(5000, 2);
    files["data/big.dat"] = Noise(1800000, 3);
    for (int i = 0; i < 30; ++i) {
        files["data/t" + std::to_string(i) + ".txt"] = Text(20000 + i * 3000, 10 + i);
    }
    for (int i = 0; i < 25; ++i) {
        files["data/bin/r" + std::to_string(i) + ".bin"] = Noise(60000 + i * 1000, 50 + i);
    }
    files["empty.cfg"] = "";
    for (const auto& [path, bytes] : files) {
        const std::string full = dir / ("product/" + path);
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        EXPECT_TRUE(test::WriteFile(full, bytes));
    }
    return files;
}

std::string EntryPath(const std::string& output, const InstallProject& project,
                      const FileEntry& entry, std::uint16_t disk) {
    std::string path = output + "/disk" + std::to_string(disk + 1) + "/";
    if (entry.Directory > 0) {
        std::string dir = project.Directories[entry.Directory - 1U];
        std::replace(dir.begin(), dir.end(), '\\', '/');
        path += dir + "/";
    }
    return path + entry.SourceName;
}

// The file an entry stands for, read back from the disks (following an archive's volumes onto
// the next disks).
std::string ReadBack(const std::string& output, const InstallProject& project,
                     const FileEntry& entry, const std::string& scratch) {
    if (!entry.Archive) {
        return test::ReadFile(EntryPath(output, project, entry, entry.Disk));
    }
    const std::string out = scratch + "/extracted";
    std::uint16_t disk = entry.Disk;
    const int result =
        ExtractArcv(EntryPath(output, project, entry, disk).c_str(), out.c_str(),
                    [&](char* buffer, std::uint32_t size, const ArcvHeader&, std::uint32_t volume,
                        std::uintptr_t) {
                        if (volume > 0) {
                            std::snprintf(buffer, size, "%s",
                                          EntryPath(output, project, entry, ++disk).c_str());
                        }
                        return 1;
                    });
    EXPECT_EQ(result, 0) << entry.Name;
    return test::ReadFile(out);
}

// Clusters the files and subdirectories below `folder` take on a FAT disk (a subdirectory takes
// the clusters its entries need, "." and ".." included).
std::uint64_t ClustersUsed(const std::string& folder, std::uint32_t cluster) {
    std::uint64_t clusters = 0;
    const auto names = test::ListNames(folder);
    for (const std::string& name : names) {
        const std::string path = folder + "/" + name;
        struct stat info {};
        ::stat(path.c_str(), &info);
        if (S_ISDIR(info.st_mode)) {
            const auto entries = test::ListNames(path).size() + 2;
            clusters += (entries * 32 + cluster - 1) / cluster + ClustersUsed(path, cluster);
        } else {
            clusters += (static_cast<std::uint64_t>(info.st_size) + cluster - 1) / cluster;
        }
    }
    return clusters;
}

class NoProblems : public LoadDiagnostics {
public:
    void Report(const LoadProblem& problem) override {
        ADD_FAILURE() << "script problem: " << problem.detail;
    }
};

TEST(Layout, AProductOverFloppiesComesBackWholeFromTheDisksAndTheirImages) {
    test::TempDir dir;
    const auto product = MakeProduct(dir);
    ASSERT_TRUE(test::WriteFile(dir / "setup.txt", kScript));
    test::WriteText(dir / "installer.sh", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$LAYOUT_RECORD\"\n",
                    0755);

    LayoutOptions options;
    options.format = *ParseDiskSize("1.44M");
    // The launcher as shipped: the build's copy carries its debugging information.
    const auto stripped =
        test::RunProcess({"/usr/bin/strip", "-o", dir / "hatchway",
                          std::string(QUILLSET_BINARY_DIR) + "/launcher/hatchway"});
    ASSERT_EQ(stripped.exitCode, 0) << stripped.errors;
    // A sanitizer build of the launcher is larger than a floppy: it goes onto disk 1 after the
    // layout instead, where it still starts the installer with the script beside it.
    const bool launcherFits = test::ReadFile(dir / "hatchway").size() < 512 * 1024;
    if (launcherFits) {
        options.launcher = dir / "hatchway";
    }
    options.installer = dir / "installer.sh";
    options.images = true;
    LayoutReport report;
    const std::string output = dir / "out";
    const Status status =
        RunLayout(dir / "setup.txt", dir / "product", output, options, report, nullptr);
    ASSERT_TRUE(status.ok()) << status.Message();
    ASSERT_GE(report.plan.diskCount, 3U);
    EXPECT_LT(report.bytesAfter, report.bytesBefore);

    // The script on disk 1 and the one laid out from are the same project, and clean.
    InstallProject project;
    NoProblems problems;
    ASSERT_TRUE(
        LoadProject(project, output + "/disk1/SETUP.INF", true, {nullptr, nullptr, &problems}));
    InstallProject updated;
    ASSERT_TRUE(LoadProject(updated, dir / "setup.txt", false));
    EXPECT_EQ(updated.Files.Count(), project.Files.Count());
    ASSERT_EQ(project.Disks.Count(), static_cast<int>(report.plan.diskCount));
    EXPECT_EQ(project.Disks[1].Label, "DISK2");

    // Every file once, byte for byte.
    std::map<std::string, int> seen;
    for (const FileEntry& entry : project.Files) {
        std::string key = entry.Name;
        if (entry.Directory > 0) {
            key = project.Directories[entry.Directory - 1U] + "\\" + key;
        }
        std::replace(key.begin(), key.end(), '\\', '/');
        ++seen[key];
        const auto found = product.find(key);
        ASSERT_NE(found, product.end()) << key;
        EXPECT_EQ(entry.Size, static_cast<std::int32_t>(found->second.size())) << key;
        EXPECT_TRUE(ReadBack(output, project, entry, dir.path()) == found->second) << key;
    }
    EXPECT_EQ(seen.size(), product.size());
    for (const auto& [key, count] : seen) {
        EXPECT_EQ(count, 1) << key;
    }

    // Settings of the entries the script had are kept; the file that compresses is an archive.
    const FileEntry* app = nullptr;
    for (const FileEntry& entry : project.Files) {
        if (entry.Name == "app.exe") {
            app = &entry;
        }
    }
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->SourceName, "app.ex_");
    EXPECT_EQ(app->Overhead, 4096);
    ASSERT_NE(app->Component, nullptr);
    EXPECT_EQ(app->Component->Name, "Program");
    EXPECT_EQ(app->VersionCheck, VersionCheck::IfNewerBackup);

    // No disk holds more than a 1.44M disk's data area (whole clusters, directories counted),
    // and each image holds exactly its folder's files.
    const DiskFormat format = *ParseDiskSize("1.44M");
    for (std::size_t i = 0; i < report.plan.diskCount; ++i) {
        const std::string folder = output + "/disk" + std::to_string(i + 1);
        EXPECT_LE(ClustersUsed(folder, format.clusterBytes) * format.clusterBytes, format.dataBytes)
            << folder;
        const std::string copy = dir / ("image" + std::to_string(i + 1));
        const auto compared = test::RunProcess(
            {"/bin/sh", "-c",
             "mkdir '" + copy + "' && mcopy -s -n -i '" + folder + ".img' '::*' '" + copy +
                 "/' && diff -r '" + folder + "' '" + copy + "'"},
            {"MTOOLS_SKIP_CHECK=1"});
        EXPECT_EQ(compared.exitCode, 0) << folder << ": " << compared.errors;
    }

    // The launcher on disk 1 starts the installer with the script beside it.
    if (!launcherFits) {
        test::CopyFile(dir / "hatchway", output + "/disk1/SETUP");
        ::chmod((output + "/disk1/SETUP").c_str(), 0755);
    }
    const auto ran = test::RunProcess({output + "/disk1/SETUP", "/quiet"},
                                      {"LAYOUT_RECORD=" + (dir / "record")});
    EXPECT_EQ(ran.exitCode, 0) << ran.errors;
    const auto lines = test::ReadLines(dir / "record");
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0], "/I:" + output + "/disk1/SETUP.INF");
    EXPECT_EQ(lines[1], "/quiet");
}

} // namespace
} // namespace qs::layout
