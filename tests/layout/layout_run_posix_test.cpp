// Whole layouts, each checked as a release: the example product and generated trees laid out
// over floppies, read back file by file from the disks, passed through the release check on
// the folders and on their images, scanned again as Scan Disks would scan them, checked with
// fsck.fat, laid out a second time to the same bytes, and started from disk 1 with the real
// launcher (stripped with the host's strip), whose installer is a sh script.
#include "archive/arcv.h"
#include "archive/arcv_writer.h"
#include "common/temp_dir.h"
#include "launcher/launch_helpers.h"
#include "layout/disk_format.h"
#include "layout/layout.h"
#include "layout/layout_script.h"
#include "layout/noise.h"
#include "project/observer.h"
#include "project/script_io.h"
#include "scan/scan.h"
#include "verify/verify.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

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

using Tree = std::map<std::string, std::string>; // path below the root -> bytes

void WriteTree(const std::string& root, const Tree& files) {
    for (const auto& [path, bytes] : files) {
        const std::string full = std::string(root).append("/").append(path);
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        ASSERT_TRUE(test::WriteFile(full, bytes)) << full;
        // A fixed time, so that two trees made in different seconds lay out alike.
        std::filesystem::last_write_time(full, std::filesystem::file_time_type::clock::now() -
                                                   std::chrono::hours(24 * 400));
    }
}

Tree ReadTree(const std::string& root) {
    Tree tree;
    if (!std::filesystem::exists(root)) {
        return tree;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string rel = std::filesystem::relative(entry.path(), root).string();
        if (entry.is_directory()) {
            tree[rel] = "<dir>";
            continue;
        }
        struct stat info {};
        ::stat(entry.path().c_str(), &info);
        tree[rel] = test::ReadFile(entry.path());
        tree[rel + " (time)"] = std::to_string(info.st_mtime);
    }
    return tree;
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
                    })
            .code;
    EXPECT_EQ(result, 0) << entry.Name;
    return test::ReadFile(out);
}

// Clusters the files and subdirectories below `folder` take on a FAT disk (a subdirectory takes
// the clusters its entries need, "." and ".." included).
std::uint64_t ClustersUsed(const std::string& folder, std::uint32_t cluster) {
    std::uint64_t clusters = 0;
    for (const std::string& name : test::ListNames(folder)) {
        const std::string path = std::string(folder).append("/").append(name);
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

// What Scan Disks records over the laid-out disks, starting from the laid-out script, with the
// installer's own files left out: the text of the script it would save.
std::string ScanOfTheDisks(const std::string& scriptPath, const std::vector<std::string>& folders) {
    InstallProject project;
    EXPECT_TRUE(LoadProject(project, scriptPath, false).ok());
    std::vector<std::string> labels;
    for (const DiskLabel& disk : project.Disks) {
        labels.push_back(disk.Label);
    }
    ScanOptions options; // update and add, installer's files left out
    {
        ScanSession session(project, options, ScanCallbacks{});
        for (std::size_t i = 0; i < folders.size(); ++i) {
            EXPECT_EQ(session.ScanDisk(i < labels.size() ? labels[i] : "", folders[i]).code, 0);
        }
        session.Finish();
    }
    return WriteProject(project).Serialise();
}

std::string ScriptText(const std::string& path) {
    InstallProject project;
    EXPECT_TRUE(LoadProject(project, path, false).ok());
    return WriteProject(project).Serialise();
}

bool HaveFsck() {
    return test::Exists("/usr/sbin/fsck.fat") || test::Exists("/sbin/fsck.fat");
}

struct Release {
    const char* what;
    std::function<void(const std::string& product, std::string& script)> make;
    const char* diskSize;
    bool rename = false;
    std::size_t leastDisks = 1;
};

// About 60 files, 5 MB, text and noise, one file larger than a disk, in two components.
void NestedTwoComponents(const std::string& product, std::string& script) {
    Tree files;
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
    WriteTree(product, files);
    // A product file that is itself an archive installs as itself, not as what it holds.
    ArcvWriteOptions packed;
    packed.compress = true;
    ASSERT_EQ(WriteArcv(product + "/readme.txt", product + "/data/inner.arv", packed).code, 0);
    script = kScript;
}

// Files larger than a disk, plain (noise) and compressed (text).
void LargerThanADisk(const std::string& product, std::string& script) {
    WriteTree(product, {{"huge.bin", Noise(1600000, 9)},
                        {"sub/long.txt", Text(900000, 4)},
                        {"small.txt", "small"}});
    script = "[APPLICATION]\r\nVERSION=2.8\r\nNAME=Big\r\n";
}

// Names that need --rename, in folders whose names need it too.
void LongNames(const std::string& product, std::string& script) {
    WriteTree(product, {{"Release Notes.html", Text(4000, 5)},
                        {"Release Notes.txt", Text(3000, 6)},
                        {"Program Files/Main Program.exe", Noise(20000, 7)},
                        {"Program Files/ok.dll", Noise(5000, 8)},
                        {"logo.bmp", Noise(3000, 10)}});
    script = "[APPLICATION]\r\nVERSION=2.8\r\nNAME=Long\r\nBITMAP FILE=logo.bmp\r\n";
}

void ExampleProduct(const std::string& product, std::string& script) {
    std::filesystem::copy(std::string(QUILLSET_BINARY_DIR) + "/examples/product", product,
                          std::filesystem::copy_options::recursive);
    script = test::ReadFile(std::string(QUILLSET_TEST_DATA) + "/../../examples/example.txt");
}

TEST(Layout, EveryReleaseOfTheTestsPassesTheReleaseChecksAndStartsItsInstaller) {
    const Release releases[] = {
        {"the example product", ExampleProduct, "1.44M"},
        {"nested folders in two components", NestedTwoComponents, "1.44M", false, 3},
        {"files larger than a 360K disk", LargerThanADisk, "360K", false, 6},
        {"files larger than a 1.44M disk", LargerThanADisk, "1.44M", false, 2},
        {"long names", LongNames, "720K", true},
    };
    test::TempDir shared;
    // The launcher as shipped: the build's copy carries its debugging information.
    const auto stripped =
        test::RunProcess({"/usr/bin/strip", "-o", shared / "hatchway",
                          std::string(QUILLSET_BINARY_DIR) + "/launcher/hatchway"});
    ASSERT_EQ(stripped.exitCode, 0) << stripped.errors;
    test::WriteText(shared / "installer.sh",
                    "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$LAYOUT_RECORD\"\n", 0755);
    // A sanitizer build of the launcher is larger than a floppy: it goes onto disk 1 after the
    // layout instead, where it still starts the installer with the script beside it.
    const bool launcherFits = test::ReadFile(shared / "hatchway").size() < std::size_t{300} * 1024;

    for (const Release& release : releases) {
        SCOPED_TRACE(release.what);
        test::TempDir dir;
        std::string scriptText;
        release.make(dir / "product", scriptText);
        ASSERT_TRUE(test::WriteFile(dir / "setup.txt", scriptText));
        const Tree product = ReadTree(dir / "product");

        LayoutOptions options;
        options.format = *ParseDiskSize(release.diskSize);
        options.rename = release.rename;
        options.installer = shared / "installer.sh";
        options.launcher = launcherFits ? shared / "hatchway" : std::string();
        options.images = true;
        LayoutReport report;
        const std::string output = dir / "out";
        const Status status =
            RunLayout(dir / "setup.txt", dir / "product", output, options, report, nullptr);
        ASSERT_TRUE(status.ok()) << status.Message();
        // Without the launcher on disk 1 a set may need one disk less.
        ASSERT_GE(report.plan.diskCount + (launcherFits ? 0 : 1), release.leastDisks);
        std::vector<std::string> folders;
        std::vector<std::string> images;
        for (std::size_t i = 0; i < report.plan.diskCount; ++i) {
            folders.push_back(output + "/disk" + std::to_string(i + 1));
            images.push_back(folders.back() + ".img");
        }

        // The script on disk 1 and the one laid out from are the same, and clean.
        InstallProject project;
        NoProblems problems;
        ASSERT_TRUE(
            LoadProject(project, output + "/disk1/INSTALL.INF", true, {nullptr, nullptr, &problems})
                .ok());
        ASSERT_EQ(project.Disks.Count(), static_cast<int>(report.plan.diskCount));
        EXPECT_EQ(project.Disks[0].Label, "DISK1");
        EXPECT_EQ(WriteProject(project).Serialise(), ScriptText(dir / "setup.txt"));

        // Every product file once, byte for byte; the bitmap is on disk 1 and not in FILES.
        std::map<std::string, int> seen;
        std::map<std::string, std::string> longNames;
        for (const std::string& line : test::ReadLines(output + "/RENAMED.TXT")) {
            const auto tab = line.find('\t');
            const auto tab2 = line.find('\t', tab + 1);
            const auto tab3 = line.find('\t', tab2 + 1);
            std::string dir4 = line.substr(tab3 + 1);
            if (!dir4.empty() && dir4.back() == '\r') {
                dir4.pop_back();
            }
            std::replace(dir4.begin(), dir4.end(), '\\', '/');
            const std::string shortName = line.substr(tab + 1, tab2 - tab - 1);
            longNames[dir4.empty() ? shortName : std::string(dir4).append("/").append(shortName)] =
                line.substr(0, tab);
        }
        for (const FileEntry& entry : project.Files) {
            std::string key = entry.Name;
            if (entry.Directory > 0) {
                key =
                    std::string(project.Directories[entry.Directory - 1U]).append("\\").append(key);
            }
            std::replace(key.begin(), key.end(), '\\', '/');
            const std::string original = longNames.count(key) != 0 ? longNames[key] : key;
            ++seen[original];
            const auto found = product.find(original);
            ASSERT_NE(found, product.end()) << key;
            EXPECT_EQ(entry.Size, static_cast<std::int32_t>(found->second.size())) << key;
            EXPECT_TRUE(ReadBack(output, project, entry, dir.path()) == found->second) << key;
        }
        std::size_t productFiles = 0;
        for (const auto& [path, bytes] : product) {
            const bool isFile = bytes != "<dir>" && path.find(" (time)") == std::string::npos;
            productFiles += isFile && path != "logo.bmp" ? 1 : 0;
        }
        EXPECT_EQ(seen.size(), productFiles);
        for (const auto& [key, count] : seen) {
            EXPECT_EQ(count, 1) << key;
        }
        if (product.count("logo.bmp") != 0) {
            EXPECT_EQ(test::ReadFile(output + "/disk1/logo.bmp"), product.at("logo.bmp"));
        }

        // The release check passes on the folders and on the images alone.
        for (const bool onImages : {false, true}) {
            VerifyRequest request;
            request.scriptPath = dir / "setup.txt";
            request.disks = onImages ? images : folders;
            request.images = onImages;
            request.withImages = !onImages;
            const VerifyReport verified = VerifyDiskSet(request);
            for (const VerifyProblem& problem : verified.problems) {
                // A launcher too large for the disk is added by hand further down.
                if (!launcherFits && problem.disk == 1 && problem.reason == "launcher missing") {
                    continue;
                }
                ADD_FAILURE() << (onImages ? "images: " : "folders: ")
                              << DescribeVerifyProblem(problem);
            }
        }

        // Scan Disks over the laid-out disks records exactly the script the layout wrote.
        EXPECT_EQ(ScanOfTheDisks(dir / "setup.txt", folders), ScriptText(dir / "setup.txt"));

        // No disk holds more than its format's data area; every image is a sound FAT volume.
        for (std::size_t i = 0; i < folders.size(); ++i) {
            EXPECT_LE(ClustersUsed(folders[i], options.format.clusterBytes) *
                          options.format.clusterBytes,
                      options.format.dataBytes)
                << folders[i];
            if (HaveFsck()) {
                const auto checked = test::RunProcess(
                    {"/bin/sh", "-c",
                     "PATH=$PATH:/sbin:/usr/sbin fsck.fat -n '" + images[i] + "' >&2"});
                EXPECT_EQ(checked.exitCode, 0) << images[i] << ": " << checked.errors;
            }
        }

        // A second layout of the same product gives the same folders and images, byte for byte.
        LayoutReport again;
        const Status second =
            RunLayout(dir / "setup.txt", dir / "product", dir / "again", options, again, nullptr);
        ASSERT_TRUE(second.ok()) << second.Message();
        const Tree first = ReadTree(output);
        const Tree repeated = ReadTree(dir / "again");
        EXPECT_EQ(first.size(), repeated.size());
        for (const auto& [path, bytes] : first) {
            const auto other = repeated.find(path);
            EXPECT_TRUE(other != repeated.end() && other->second == bytes) << path;
        }

        // The launcher on disk 1 starts the installer with the script beside it.
        if (!launcherFits) {
            test::CopyFile(shared / "hatchway", output + "/disk1/INSTALL.EXE");
            ::chmod((output + "/disk1/INSTALL.EXE").c_str(), 0755);
        }
        const auto ran = test::RunProcess({output + "/disk1/INSTALL.EXE", "/quiet"},
                                          {"LAYOUT_RECORD=" + (dir / "record")});
        EXPECT_EQ(ran.exitCode, 0) << ran.errors;
        const auto lines = test::ReadLines(dir / "record");
        ASSERT_EQ(lines.size(), 2U);
        EXPECT_EQ(lines[0], "/I:" + output + "/disk1/INSTALL.INF");
        EXPECT_EQ(lines[1], "/quiet");
    }
}

TEST(Layout, LinksAreFollowedOnlyToFilesInsideTheSourceAndOnlyRegularFilesAreRead) {
    struct Row {
        const char* what;
        std::function<void(const std::string& dir, LayoutOptions& options)> make;
        const char* refused; // part of the refusal, or null when the layout goes through
        const char* note;    // part of a note, or null
    };
    const Row rows[] = {
        {"a link to a file inside",
         [](const std::string& d, LayoutOptions&) {
             ASSERT_EQ(::symlink("one.txt", (d + "/product/alias.txt").c_str()), 0);
         },
         nullptr, "alias.txt: a link to "},
        {"a link to a file outside",
         [](const std::string& d, LayoutOptions&) {
             ASSERT_TRUE(test::WriteFile(d + "/secret.txt", "secret"));
             ASSERT_EQ(::symlink((d + "/secret.txt").c_str(), (d + "/product/s.txt").c_str()), 0);
         },
         "s.txt: a link to", nullptr},
        {"a link to a file outside, skipped",
         [](const std::string& d, LayoutOptions& o) {
             o.skipLinks = true;
             ASSERT_TRUE(test::WriteFile(d + "/secret.txt", "secret"));
             ASSERT_EQ(::symlink((d + "/secret.txt").c_str(), (d + "/product/s.txt").c_str()), 0);
         },
         nullptr, "outside the source tree; skipped"},
        {"a dangling link",
         [](const std::string& d, LayoutOptions&) {
             ASSERT_EQ(::symlink("nowhere", (d + "/product/gone.txt").c_str()), 0);
         },
         "gone.txt", nullptr},
        {"a link to a folder",
         [](const std::string& d, LayoutOptions&) {
             ASSERT_EQ(::symlink("/", (d + "/product/root").c_str()), 0);
         },
         "root", nullptr},
        {"a FIFO in the source",
         [](const std::string& d, LayoutOptions&) {
             ASSERT_EQ(::mkfifo((d + "/product/pipe").c_str(), 0600), 0);
         },
         "pipe: a FIFO; only regular files can be laid out", nullptr},
        {"a FIFO as the launcher",
         [](const std::string& d, LayoutOptions& o) {
             ASSERT_EQ(::mkfifo((d + "/fifo").c_str(), 0600), 0);
             o.launcher = d + "/fifo";
         },
         "fifo: the launcher: a FIFO, not a regular file", nullptr},
        {"a FIFO as the script",
         [](const std::string& d, LayoutOptions&) {
             std::filesystem::remove(d + "/setup.txt");
             ASSERT_EQ(::mkfifo((d + "/setup.txt").c_str(), 0600), 0);
         },
         "setup.txt: a FIFO, not a regular file", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        test::TempDir dir;
        WriteTree(dir / "product", {{"one.txt", "one"}});
        ASSERT_TRUE(test::WriteFile(dir / "setup.txt", kScript));
        LayoutOptions options;
        options.format = *ParseDiskSize("1.44M");
        row.make(dir.path(), options);
        LayoutReport report;
        const Status status =
            RunLayout(dir / "setup.txt", dir / "product", dir / "out", options, report, nullptr);
        if (row.refused != nullptr) {
            EXPECT_FALSE(status.ok());
            EXPECT_NE(status.Message().find(row.refused), std::string::npos) << status.Message();
            EXPECT_FALSE(test::Exists(dir / "out"));
        } else {
            EXPECT_TRUE(status.ok()) << status.Message();
        }
        if (row.note != nullptr) {
            std::string notes;
            for (const std::string& note : report.notes) {
                notes += note + "\n";
            }
            EXPECT_NE(notes.find(row.note), std::string::npos) << notes;
        }
    }
}

TEST(Layout, AReadOnlyOutputIsSaidToBeReadOnly) {
    test::TempDir dir;
    WriteTree(dir / "product", {{"one.txt", "one"}});
    ASSERT_TRUE(test::WriteFile(dir / "setup.txt", kScript));
    std::filesystem::create_directories(dir / "out/disk1");
    ::chmod((dir / "out").c_str(), 0555);
    LayoutOptions options;
    options.format = *ParseDiskSize("1.44M");
    options.force = true;
    LayoutReport report;
    const Status status =
        RunLayout(dir / "setup.txt", dir / "product", dir / "out", options, report, nullptr);
    ::chmod((dir / "out").c_str(), 0755);
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.Message().find("out: read-only"), std::string::npos) << status.Message();
    EXPECT_TRUE(test::Exists(dir / "out/disk1"));
}

TEST(Layout, OneThreadAndEightGiveTheSameDisksAndImages) {
    test::TempDir dir;
    std::string script;
    NestedTwoComponents(dir / "product", script);
    Tree releases[2];
    for (const unsigned jobs : {1U, 8U}) {
        SCOPED_TRACE(jobs);
        // Each from the same script, so that only the number of threads differs.
        ASSERT_TRUE(test::WriteFile(dir / "setup.txt", script));
        LayoutOptions options;
        options.format = *ParseDiskSize("720K");
        options.images = true;
        options.jobs = jobs;
        LayoutReport report;
        const std::string output = dir / ("out" + std::to_string(jobs));
        const Status status =
            RunLayout(dir / "setup.txt", dir / "product", output, options, report, nullptr);
        ASSERT_TRUE(status.ok()) << status.Message();
        releases[jobs == 1 ? 0 : 1] = ReadTree(output);
    }
    ASSERT_FALSE(releases[0].empty());
    EXPECT_TRUE(releases[0] == releases[1]);
}

TEST(Layout, EntriesTheScriptHadKeepTheirSettings) {
    test::TempDir dir;
    std::string script;
    NestedTwoComponents(dir / "product", script);
    ASSERT_TRUE(test::WriteFile(dir / "setup.txt", script));
    LayoutOptions options;
    options.format = *ParseDiskSize("1.44M");
    LayoutReport report;
    ASSERT_TRUE(
        RunLayout(dir / "setup.txt", dir / "product", dir / "out", options, report, nullptr).ok());
    InstallProject project;
    ASSERT_TRUE(LoadProject(project, dir / "setup.txt", false).ok());
    const FileEntry* app = nullptr;
    for (const FileEntry& entry : project.Files) {
        app = entry.Name == "app.exe" ? &entry : app;
    }
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->SourceName, "app.ex_");
    EXPECT_EQ(app->Overhead, 4096);
    ASSERT_NE(app->Component, nullptr);
    EXPECT_EQ(app->Component->Name, "Program");
    EXPECT_EQ(app->VersionCheck, VersionCheck::IfNewerBackup);
}

} // namespace
} // namespace qs::layout
