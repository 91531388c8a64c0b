// quill layout: lays a product's files out over distribution disks and rebuilds the script's
// disks, directories and files from them.
#include "layout/layout.h"
#include "layout/release_folder.h"
#include "layout/script_update.h"
#include "platform/terminal.h"
#include "tools/commands.h"
#include "tools/report.h"

#include <charconv>
#include <cstdio>
#include <string>

namespace quill {

namespace {

using namespace qs::layout;

// 1457664 -> "1,457,664".
std::string Bytes(std::uint64_t n) {
    const std::string digits = std::to_string(n);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            out += ',';
        }
        out += digits[i];
    }
    return out;
}

const char* StorageWord(Storage storage) {
    switch (storage) {
    case Storage::Plain:
        return "stored";
    case Storage::Compressed:
        return "compressed";
    case Storage::Stored:
        return "archived";
    }
    return "";
}

void PrintPlan(const LayoutReport& report, const LayoutOptions& options) {
    const LayoutPlan& plan = report.plan;
    for (std::size_t disk = 0; disk < plan.diskCount; ++disk) {
        std::printf("disk %zu (%s):\n", disk + 1,
                    Printable(DiskLabel(options.labelPrefix, disk)).c_str());
        if (disk == 0) {
            for (const FixedFile& fixed : plan.fixed) {
                const std::string path =
                    fixed.directory.empty() ? fixed.name : fixed.directory + "/" + fixed.name;
                std::printf("  %-40s %-10s %12s%s\n", Printable(path).c_str(), "installer",
                            Bytes(fixed.bytes).c_str(),
                            fixed.hostPath.empty() ? "  (room kept for the script)" : "");
            }
        }
        for (const PlannedFile& file : plan.files) {
            for (std::size_t part = 0; part < file.pieces.size(); ++part) {
                if (file.pieces[part].disk != disk) {
                    continue;
                }
                const std::string path = file.source.directory.empty()
                                             ? file.diskName
                                             : file.source.directory + "/" + file.diskName;
                std::string note;
                if (!file.source.longName.empty()) {
                    note = "  (renamed from " + file.source.longName + ")";
                }
                if (file.pieces.size() > 1) {
                    note += "  part " + std::to_string(part + 1) + " of " +
                            std::to_string(file.pieces.size());
                }
                std::printf("  %-40s %-10s %12s%s\n", Printable(path).c_str(),
                            StorageWord(file.storage), Bytes(file.pieces[part].bytes).c_str(),
                            note.c_str());
            }
        }
    }
}

void PrintRenamed(const LayoutPlan& plan) {
    const std::vector<std::string> lines = RenamedLines(plan);
    if (lines.empty()) {
        return;
    }
    std::printf("renamed (written to OUTPUT/%s): long name, short name, disk, directory\n",
                qs::layout::kRenamedListName);
    for (const std::string& line : lines) {
        std::printf("  %s\n", Printable(line).c_str());
    }
}

void PrintSummary(const LayoutReport& report) {
    const LayoutPlan& plan = report.plan;
    std::printf("%zu disk%s; %zu file%s of %s bytes stored in %s bytes; %s bytes left on the last "
                "disk\n",
                plan.diskCount, plan.diskCount == 1 ? "" : "s", plan.files.size(),
                plan.files.size() == 1 ? "" : "s", Bytes(report.bytesBefore).c_str(),
                Bytes(report.bytesAfter).c_str(),
                Bytes(plan.freeBytes.empty() ? 0 : plan.freeBytes.back()).c_str());
}

bool ParseCompress(const std::string& text, CompressMode& mode) {
    if (text.empty() || text == "auto") {
        mode = CompressMode::Auto;
    } else if (text == "always") {
        mode = CompressMode::Always;
    } else if (text == "never") {
        mode = CompressMode::Never;
    } else {
        return false;
    }
    return true;
}

} // namespace

int RunLayout(const Call& call) {
    LayoutOptions options;
    const std::string size = call.Has("disk-size") ? call.Value("disk-size") : "1.44M";
    const auto format = ParseDiskSize(size);
    if (!format) {
        return WrongCall(call.Spec(),
                         "--disk-size takes 360K, 720K, 1.2M, 1.44M or 2.88M (also written "
                         "1440K or 1.44MB) or a byte count of at least " +
                             std::to_string(kMinimumDiskBytes) + ", not '" + Printable(size) + "'");
    }
    options.format = *format;
    if (!ParseCompress(call.Value("compress"), options.compress)) {
        return WrongCall(call.Spec(), "--compress takes auto, always or never");
    }
    options.launcher = call.Value("launcher");
    options.installer = call.Value("installer");
    options.look = call.Value("look");
    if (call.Has("script-name")) {
        options.scriptName = call.Value("script-name");
    }
    if (call.Has("label-prefix")) {
        options.labelPrefix = call.Value("label-prefix");
    }
    options.images = call.Has("images");
    options.dryRun = call.Has("dry-run");
    options.rename = call.Has("rename");
    options.force = call.Has("force");
    options.skipLinks = call.Has("skip-links");

    if (call.Has("jobs")) {
        const std::string jobs = call.Value("jobs");
        unsigned count = 0;
        const auto [end, error] = std::from_chars(jobs.data(), jobs.data() + jobs.size(), count);
        if (jobs.empty() || error != std::errc{} || end != jobs.data() + jobs.size() ||
            count == 0 || count > 256) {
            return WrongCall(call.Spec(), "--jobs takes a number of threads from 1 to 256, not '" +
                                              Printable(jobs) + "'");
        }
        options.jobs = count;
    }

    // One progress line for the whole packing, rewritten in place on a terminal.
    const bool showProgress = qs::platform::StandardErrorIsTerminal();
    bool progressShown = false;
    LayoutReport report;
    const qs::Status status =
        qs::layout::RunLayout(call.Operand(0), call.Operand(1), call.Operand(2), options, report,
                              [&](std::string_view file, std::size_t done, std::size_t total) {
                                  if (showProgress) {
                                      std::fprintf(stderr, "\rpacked %zu of %zu files: %.50s\x1b[K",
                                                   done, total, Printable(file).c_str());
                                      progressShown = true;
                                  }
                              });
    if (progressShown) {
        std::fprintf(stderr, "\n");
    }
    for (const std::string& note : report.notes) {
        std::fprintf(stderr, "quill layout: note: %s\n", Printable(note).c_str());
    }
    if (!status.ok()) {
        return Fail(call.Name(), "", status.Message());
    }
    if (options.dryRun) {
        PrintPlan(report, options);
    }
    PrintRenamed(report.plan);
    PrintSummary(report);
    return kExitOk;
}

} // namespace quill
