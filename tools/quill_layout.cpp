// quill layout: lays a product's files out over distribution disks and rebuilds the script's
// disks, directories and files from them.
#include "layout/layout.h"
#include "layout/release_folder.h"
#include "layout/script_update.h"
#include "platform/path.h"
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
    // A comma goes before digit i whenever the count of digits from i to the end is a multiple of
    // 3. For 1457664 (7 digits), commas go before i=1 (6 left) and i=4 (3 left). 0 prints as "0".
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

// The printed words differ from the enumerator names: Plain prints "stored" and Stored prints
// "archived". A value outside the enum prints as empty.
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

// Disks are counted from 0 and printed from 1. The installer's fixed files appear only under the
// first disk. A split file is listed once for each piece, under the disk that piece is on, so each
// disk scans every piece of every file.
void PrintPlan(const LayoutReport& report, const LayoutOptions& options) {
    const LayoutPlan& plan = report.plan;
    for (std::size_t disk = 0; disk < plan.diskCount; ++disk) {
        std::printf("disk %zu (%s):\n", disk + 1,
                    Printable(DiskLabel(options.labelPrefix, disk)).c_str());
        if (disk == 0) {
            for (const FixedFile& fixed : plan.fixed) {
                // The directory and name are joined with '/' and then put in the host's spelling.
                const std::string path = qs::platform::HostSpelling(
                    fixed.directory.empty() ? fixed.name : fixed.directory + "/" + fixed.name);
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
                const std::string path = qs::platform::HostSpelling(
                    file.source.directory.empty() ? file.diskName
                                                  : file.source.directory + "/" + file.diskName);
                std::string note;
                if (!file.source.longName.empty()) {
                    note = "  (renamed from " + file.source.longName + ")";
                }
                // A piece of a split file is marked with its place, e.g. "part 2 of 3". The marker
                // follows any rename note.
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

// Prints nothing when no file was renamed. Otherwise the heading names the list file under OUTPUT,
// and each line is put in host spelling and made printable.
void PrintRenamed(const LayoutPlan& plan) {
    const std::vector<std::string> lines = RenamedLines(plan);
    if (lines.empty()) {
        return;
    }
    std::printf(
        "renamed (written to %s): long name, short name, disk, directory\n",
        qs::platform::HostSpelling(std::string("OUTPUT/") + qs::layout::kRenamedListName).c_str());
    for (const std::string& line : lines) {
        std::printf("  %s\n", Printable(qs::platform::HostSpelling(line)).c_str());
    }
}

// Counts of 1 drop the plural "s". The space left is the last entry of freeBytes, or 0 when the
// plan has no disks.
void PrintSummary(const LayoutReport& report) {
    const LayoutPlan& plan = report.plan;
    std::printf("%zu disk%s; %zu file%s of %s bytes stored in %s bytes; %s bytes left on the last "
                "disk\n",
                plan.diskCount, plan.diskCount == 1 ? "" : "s", plan.files.size(),
                plan.files.size() == 1 ? "" : "s", Bytes(report.bytesBefore).c_str(),
                Bytes(report.bytesAfter).c_str(),
                Bytes(plan.freeBytes.empty() ? 0 : plan.freeBytes.back()).c_str());
}

// An empty value is taken as auto, the same as the word itself. Any other word fails and leaves
// `mode` unchanged.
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

// Count closes the list and is not itself an option.
enum class Opt {
    DiskSize,
    Compress,
    Launcher,
    Installer,
    Look,
    ScriptName,
    LabelPrefix,
    Images,
    DryRun,
    Rename,
    SkipLinks,
    Jobs,
    Force,
    Count,
};

constexpr auto kOptions = Options<Opt>({
    {Opt::DiskSize,
     {"disk-size", 0, "SIZE",
      "360K, 720K, 1.2M, 1.44M (the default), 2.88M (also 1440K, 1.44MB), or the usable "
      "bytes of a disk (at least 512)"}},
    {Opt::Compress,
     {"compress", 0, "auto|always|never",
      "auto (the default) compresses a file when that saves at least 5%"}},
    {Opt::Launcher,
     {"launcher", 0, "FILE", "the launcher for disk 1, copied as NAME.EXE (INSTALL.EXE)"}},
    {Opt::Installer,
     {"installer", 0, "FILE", "the installer program, packed as INSTALL.BIN on disk 1"}},
    {Opt::Look, {"look", 0, "FILE", "the 3-D look library, packed as ORV3D.BIN on disk 1"}},
    {Opt::ScriptName,
     {"script-name", 0, "NAME",
      "the 8.3 name of the launcher and the script on disk 1, NAME.EXE and NAME.INF "
      "(INSTALL)"}},
    {Opt::LabelPrefix,
     {"label-prefix", 0, "TEXT",
      "disk labels (and volume labels) are TEXT and the disk's number in capitals, at "
      "most 11 characters (DISK)"}},
    {Opt::Images,
     {"images", 0, nullptr, "also write diskN.img, FAT12 floppy images made with mtools"}},
    {Opt::DryRun, {"dry-run", 0, nullptr, "print the plan disk by disk and write nothing"}},
    {Opt::Rename,
     {"rename", 0, nullptr,
      "give names that are not DOS 8.3 names unique 8.3 names (listed in "
      "OUTPUT/RENAMED.TXT)"}},
    {Opt::SkipLinks,
     {"skip-links", 0, nullptr,
      "pass over links in SOURCE that lead outside it or to no file, instead of refusing "
      "them"}},
    {Opt::Jobs,
     {"jobs", 0, "N",
      "pack files on N threads (one per processor); the disks are the same bytes "
      "whatever N"}},
    {Opt::Force, {"force", 0, nullptr, "replace an OUTPUT that holds an earlier release"}},
});

int RunLayout(const Call<Opt>& call) {
    LayoutOptions options;
    // Without --disk-size, the 1.44M format is used. A value ParseDiskSize cannot read is refused
    // along with the smallest byte count accepted.
    const std::string size = call.Has(Opt::DiskSize) ? call.Value(Opt::DiskSize) : "1.44M";
    const auto format = ParseDiskSize(size);
    if (!format) {
        return WrongCall(call.Spec(),
                         "--disk-size takes 360K, 720K, 1.2M, 1.44M or 2.88M (also written "
                         "1440K or 1.44MB) or a byte count of at least " +
                             std::to_string(kMinimumDiskBytes) + ", not '" + Printable(size) + "'");
    }
    options.format = *format;
    // Read without a Has check; an empty value counts as auto in ParseCompress.
    if (!ParseCompress(call.Value(Opt::Compress), options.compress)) {
        return WrongCall(call.Spec(), "--compress takes auto, always or never");
    }
    options.launcher = call.Value(Opt::Launcher);
    options.installer = call.Value(Opt::Installer);
    options.look = call.Value(Opt::Look);
    // Script name and label prefix overwrite the defaults in LayoutOptions only when given.
    if (call.Has(Opt::ScriptName)) {
        options.scriptName = call.Value(Opt::ScriptName);
    }
    if (call.Has(Opt::LabelPrefix)) {
        options.labelPrefix = call.Value(Opt::LabelPrefix);
    }
    options.images = call.Has(Opt::Images);
    options.dryRun = call.Has(Opt::DryRun);
    options.rename = call.Has(Opt::Rename);
    options.force = call.Has(Opt::Force);
    options.skipLinks = call.Has(Opt::SkipLinks);

    if (call.Has(Opt::Jobs)) {
        const std::string jobs = call.Value(Opt::Jobs);
        unsigned count = 0;
        const auto [end, error] = std::from_chars(jobs.data(), jobs.data() + jobs.size(), count);
        // from_chars takes no sign or leading space, and reports an overflowing number through
        // `error`. The `end` check rejects trailing text, so "8x" fails, while "0" and "300" fail
        // the range check.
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
    // Ends the progress line so that later notes and messages start on a fresh line.
    if (progressShown) {
        std::fprintf(stderr, "\n");
    }
    // Notes are printed even when the layout failed, before the failure message.
    for (const std::string& note : report.notes) {
        std::fprintf(stderr, "quill layout: note: %s\n", Printable(note).c_str());
    }
    if (!status.ok()) {
        // No path is named; the status message alone describes the failure.
        return Fail(call.Name(), "", status.Message());
    }
    // The plan is printed only for a dry run. The renamed list and the summary are printed in both
    // cases.
    if (options.dryRun) {
        PrintPlan(report, options);
    }
    PrintRenamed(report.plan);
    PrintSummary(report);
    return kExitOk;
}

} // namespace

// The command takes exactly three operands: SCRIPT, SOURCE and OUTPUT.
constinit const CommandSpec kLayoutCommand = MakeCommand<Opt, RunLayout>(
    "layout", nullptr, "SCRIPT SOURCE OUTPUT", 3, 3,
    "Lays the product's files below SOURCE out over distribution disks in OUTPUT (disk1,\n"
    "disk2, ...). Disk 1 first receives the installer's own files: the launcher INSTALL.EXE,\n"
    "the script INSTALL.INF, INSTALL.BIN and ORV3D.BIN, and the script's BITMAP FILE and\n"
    "INSTALL DLL, taken plain from SOURCE. Then the files follow in the order of SCRIPT's\n"
    "components, then by directory and name, each compressed into an ARCV archive where\n"
    "that pays (its name ends in _); a file that does not fit in the space left on a disk is\n"
    "split into archive volumes that continue on the next disk. SCRIPT's disks, directories\n"
    "and files are then rebuilt by scanning the new disks as Scan Disks does, keeping the\n"
    "settings of the files it lists; the result is disk 1's script (compressed) and is saved\n"
    "to SCRIPT in its own form. The new release is built beside OUTPUT and takes its place\n"
    "whole in one step; one layout at a time may write an OUTPUT.",
    kOptions);

} // namespace quill
