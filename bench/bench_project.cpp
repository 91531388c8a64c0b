// Loading and saving a script of about 65,000 bytes (a thousand FILES lines), plain and
// compressed, and the model's share of it without the file and codec work.
#include "project/script_io.h"
#include "script/document.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// A project whose script is just under the compressed container's limit (with 1000 files).
void FillLargeProject(qs::InstallProject& project, int fileCount = 1000) {
    // Clearing first makes the project hold exactly what this function adds, whatever it held
    // before.
    qs::ClearProject(project);
    auto& general = project.Settings.General;
    general.Name = "Benchmark Suite";
    general.Title = "Benchmark Suite 4.2 Setup";
    general.Directory = "c:\\bench";
    general.PmGroup = "Benchmark Suite";
    // Eight disks, twelve components and twenty directories give the file lines varied references
    // to point at.
    for (int disk = 1; disk <= 8; ++disk) {
        project.Disks.Append(qs::DiskLabel{"Benchmark Suite Disk " + std::to_string(disk)});
    }
    for (int c = 1; c <= 12; ++c) {
        project.Components.Append(qs::ComponentEntry{"Component number " + std::to_string(c)});
    }
    for (int d = 1; d <= 20; ++d) {
        project.Directories.push_back("dir" + std::to_string(d));
    }
    for (int i = 0; i < fileCount; ++i) {
        qs::FileEntry file;
        file.Name = "module" + std::to_string(i) + ".dll";
        file.SourceName = "mod" + std::to_string(i) + ".dl_";
        // The sizes grow with the index: file 0 has 10,000 bytes and file 999 has 10,000 + 999 *
        // 37 = 46,963.
        file.Size = 10000 + i * 37;
        file.Overhead = i % 3 == 0 ? 512 : 0;
        // The modulo cycles every file through all file types and copy rules, so each kind of
        // value appears in the script.
        file.FileType = static_cast<qs::FileType>(i % qs::kFileTypeCount);
        // Each file points into this project's own component list, cycling through the twelve
        // components with i % 12.
        file.Component = &project.Components.At(i % 12);
        file.Disk = static_cast<std::uint16_t>(i % 8);
        file.Directory = static_cast<std::uint16_t>(i % 21);
        file.Archive = i % 2 == 0;
        file.VersionCheck = qs::MakeVersionCheck(i % qs::kCopyRuleCount, i % 4 == 0);
        project.Files.Append(std::move(file));
    }
    for (int i = 0; i < 10; ++i) {
        project.IniItems.Append(qs::IniItem{"Setting " + std::to_string(i),
                                            &project.Components.At(0), "bench.ini", "Options",
                                            "Key" + std::to_string(i), "Value"});
    }
    for (int i = 0; i < 10; ++i) {
        project.PmItems.Append(qs::PmItem{"Tool " + std::to_string(i), &project.Components.At(1),
                                          "tool" + std::to_string(i) + ".exe", "%d", "tool.ico",
                                          static_cast<std::int16_t>(i)});
    }
}

class Scratch {
public:
    Scratch() {
        // mkdtemp replaces the trailing XXXXXX in place, which is why it needs the string's
        // writable buffer.
        std::string pattern = (std::filesystem::temp_directory_path() / "qs-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        directory_ = pattern;
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    std::string File(const char* name) const { return directory_ + "/" + name; }

private:
    std::string directory_;
};

const Scratch& Files() {
    // One scratch directory is shared by every benchmark. It is created on first use and removed
    // with its files at exit.
    static const Scratch scratch;
    return scratch;
}

const qs::InstallProject& Large() {
    // An immediately invoked lambda lets the large project be both const and built once, on first
    // use.
    static const qs::InstallProject project = [] {
        qs::InstallProject p;
        FillLargeProject(p);
        return p;
    }();
    return project;
}

// Serialises the plain script text on every call, and is called only outside the timed loops. Both
// modes report throughput against this text size, not against the compressed file's size.
std::size_t ScriptBytes() {
    return qs::WriteProject(Large()).Serialise().size();
}

void BM_LoadProject(benchmark::State& state) {
    const bool compressed = state.range(0) != 0;
    const std::string path = Files().File(compressed ? "load.inf" : "load.txt");
    // The file is written once before the loop, so only loading is timed. A fresh project on each
    // iteration keeps every load equal.
    if (!qs::SaveProject(Large(), path, compressed).ok()) {
        state.SkipWithError("cannot write the script");
        return;
    }
    for (auto _ : state) {
        qs::InstallProject project;
        const bool loaded = qs::LoadProject(project, path, compressed).ok();
        benchmark::DoNotOptimize(loaded);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * ScriptBytes()));
    state.counters["script_bytes"] = static_cast<double>(ScriptBytes());
}
BENCHMARK(BM_LoadProject)->ArgName("compressed")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Includes the flush to the disk that every save makes before it replaces the old file.
void BM_SaveProject(benchmark::State& state) {
    const bool compressed = state.range(0) != 0;
    const std::string path = Files().File(compressed ? "save.inf" : "save.txt");
    for (auto _ : state) {
        // Each iteration saves to the same path and replaces the file the previous iteration
        // wrote.
        if (!qs::SaveProject(Large(), path, compressed).ok()) {
            state.SkipWithError("cannot write the script");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * ScriptBytes()));
}
BENCHMARK(BM_SaveProject)->ArgName("compressed")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The model alone: a loaded document into a project, and a project into a document's text.
void BM_ReadProjectInMemory(benchmark::State& state) {
    const std::string path = Files().File("memory.txt");
    if (!qs::SaveProject(Large(), path, false).ok()) {
        state.SkipWithError("cannot write the script");
        return;
    }
    qs::ScriptDocument document;
    // The document is loaded once, before the loop, so each iteration times only ReadProject
    // turning it into a project.
    if (!document.Load(path, false).ok()) {
        state.SkipWithError("cannot read the script");
        return;
    }
    for (auto _ : state) {
        qs::InstallProject project;
        const bool read = qs::ReadProject(project, document);
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * ScriptBytes()));
}
BENCHMARK(BM_ReadProjectInMemory)->Unit(benchmark::kMicrosecond);

void BM_WriteProjectInMemory(benchmark::State& state) {
    for (auto _ : state) {
        const std::string text = qs::WriteProject(Large()).Serialise();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * ScriptBytes()));
}
BENCHMARK(BM_WriteProjectInMemory)->Unit(benchmark::kMicrosecond);

// Reading time per FILES line stays flat as the script grows: each section is walked once.
void BM_ReadProjectScaling(benchmark::State& state) {
    qs::InstallProject source;
    FillLargeProject(source, static_cast<int>(state.range(0)));
    // The document is built in memory with no file involved, so only the model's reading work
    // grows with the file count.
    const qs::ScriptDocument document = qs::WriteProject(source);
    for (auto _ : state) {
        qs::InstallProject project;
        const bool read = qs::ReadProject(project, document);
        benchmark::DoNotOptimize(read);
    }
    // Counting items as FILES lines lets the time per line be compared directly across 1,000,
    // 4,000 and 16,000 files.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadProjectScaling)
    ->ArgName("files")
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Unit(benchmark::kMicrosecond);

} // namespace
