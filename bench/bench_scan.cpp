// Scan Disks over a generated tree of 10,000 files in 100 directories, a tenth of them ARCV
// archives: a first scan into an empty project, and an update scan that finds every entry again;
// beside them, in the same run, the floor: a bare walker that opens each file and reads 64
// bytes (plain POSIX, nothing of the kit).
#include "archive/arcv.h"
#include "archive/arcv_writer.h"
#include "project/project.h"
#include "scan/scan.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Files are spread over the directories by i % kDirectories, so each of the 100 directories gets
// 100 files.
constexpr int kFiles = 10000;
constexpr int kDirectories = 100;

void WritePlain(const std::string& path, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::abort();
    }
    // Plain files are filled with 'x' and are 100 to 149 bytes long (100 + i % 50).
    const std::vector<char> bytes(size, 'x');
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

class Tree {
public:
    Tree() {
        char pattern[] = "/tmp/bench-scan-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) {
            std::abort();
        }
        root_ = pattern;
        // Every archive packs the same 2,000 bytes, so all 1,000 archives are equal apart from
        // their stored names.
        const std::vector<std::uint8_t> payload(2000, 'a');
        for (int i = 0; i < kFiles; ++i) {
            // Two levels: 10 groups of 10 directories each.
            const int d = i % kDirectories;
            const std::string dir =
                root_ + "/Group" + std::to_string(d / 10) + "/Dir" + std::to_string(d % 10);
            std::filesystem::create_directories(dir);
            const std::string name = "FILE" + std::to_string(i);
            // Every tenth index becomes an archive. Since d = i % 100, those indices have d % 10
            // == 0, so all 1,000 archives land in the Dir0 directory of their group, and the other
            // 9,000 files are plain.
            if (i % 10 == 0) {
                qs::ArcvHeader header = qs::MakeArcvHeader();
                header.StoredName = name + ".EXE";
                // Default options store the payload uncompressed, in one chunk of one volume.
                if (qs::WriteArcvFromMemory(payload, header, dir + "/" + name + ".EX_", {}).code !=
                    0) {
                    std::abort();
                }
            } else {
                WritePlain(dir + "/" + name + ".DAT", 100 + static_cast<std::size_t>(i % 50));
            }
        }
    }
    ~Tree() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;

    const std::string& Root() const { return root_; }

private:
    std::string root_;
};

const Tree& SharedTree() {
    static const Tree tree;
    return tree;
}

void ScanOnce(qs::InstallProject& project, const qs::ScanOptions& options, const Tree& tree) {
    // Each call opens a new session, scans the whole tree as "Disk 1" and finishes. Any failure
    // aborts the whole benchmark run.
    qs::ScanSession session(project, options, {});
    if (!session.ScanDisk("Disk 1", tree.Root()).ok()) {
        std::abort();
    }
    session.Finish();
}

void BM_ScanNewProject(benchmark::State& state) {
    const Tree& tree = SharedTree();
    for (auto _ : state) {
        qs::InstallProject project;
        ScanOnce(project, qs::ScanOptions{}, tree);
        if (project.Files.Count() != kFiles) {
            state.SkipWithError("wrong number of files");
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kFiles);
}
BENCHMARK(BM_ScanNewProject)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScanUpdate(benchmark::State& state) {
    const Tree& tree = SharedTree();
    qs::InstallProject project;
    // The first scan runs outside the loop, so each timed scan updates a project that already
    // holds every entry. The count check confirms that no entry is added twice.
    ScanOnce(project, qs::ScanOptions{}, tree);
    for (auto _ : state) {
        ScanOnce(project, qs::ScanOptions{}, tree);
        if (project.Files.Count() != kFiles) {
            state.SkipWithError("wrong number of files");
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kFiles);
}
BENCHMARK(BM_ScanUpdate)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: every directory read once, every file opened relative to it and 64 bytes read.
int FloorWalk(int directoryFd) {
    // fdopendir takes over the descriptor, and closedir at the end closes it, so every directory
    // descriptor, the root's included, is closed once.
    DIR* dir = ::fdopendir(directoryFd);
    if (dir == nullptr) {
        std::abort();
    }
    int files = 0;
    char buffer[64];
    while (const dirent* entry = ::readdir(dir)) {
        // Skips ".", ".." and any other name that begins with a dot.
        if (entry->d_name[0] == '.') {
            continue;
        }
        // Directories are recognised from d_type and walked recursively, each opened relative to
        // its parent. Every other entry is opened as a file.
        if (entry->d_type == DT_DIR) {
            const int child = ::openat(::dirfd(dir), entry->d_name, O_RDONLY | O_DIRECTORY);
            files += FloorWalk(child);
        } else {
            const int fd = ::openat(::dirfd(dir), entry->d_name, O_RDONLY);
            if (fd >= 0) {
                // Only files that could be opened are read and counted, so the total matches
                // kFiles only when every file opened.
                benchmark::DoNotOptimize(::read(fd, buffer, sizeof buffer));
                ::close(fd);
                ++files;
            }
        }
    }
    ::closedir(dir);
    return files;
}

void BM_FloorWalker(benchmark::State& state) {
    const Tree& tree = SharedTree();
    for (auto _ : state) {
        // The root is opened anew on every iteration, and FloorWalk's closedir releases that
        // descriptor.
        if (FloorWalk(::open(tree.Root().c_str(), O_RDONLY | O_DIRECTORY)) != kFiles) {
            state.SkipWithError("wrong number of files");
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kFiles);
}
BENCHMARK(BM_FloorWalker)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
