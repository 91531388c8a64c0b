/*
 * Runs a whole layout, from a script and a source tree to a set of disk folders, optional floppy
 * images and an updated script. RunLayout first checks inputs, names and paths, then collects and
 * orders the source files and refuses what the sizes alone rule out. It then packs, keeps room for
 * the compressed script, adds disk 1's fixed files and places everything on disks. A dry run stops
 * there, and its scratch folder is removed. Otherwise the disks are written into the release's
 * staging area, the script is rebuilt from them, and times are fixed; the set must pass the
 * release check before Commit, and the source script is saved last.
 */
#include "layout/layout.h"

#include "layout/disk_writer.h"
#include "layout/fat_image.h"
#include "layout/host_steps.h"
#include "layout/inputs.h"
#include "layout/installer_files.h"
#include "layout/placement.h"
#include "layout/release_folder.h"
#include "layout/script_update.h"
#include "layout/source_tree.h"
#include "platform/file.h"
#include "platform/path.h"
#include "platform/remove_tree.h"
#include "project/script_io.h"
#include "project/script_values.h"
#include "scan/scan.h"
#include "script/container.h"
#include "script/document.h"
#include "util/fileio.h"
#include "util/replace.h"
#include "verify/verify.h"

#include <algorithm>
#include <array>

namespace qs::layout {

namespace {

// Removes a private scratch folder on every way out (a dry run's).
class ScratchFolder {
public:
    ScratchFolder() = default;
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    // RemoveTree runs only when a folder was made, and its result is ignored because a destructor
    // has no way to report it.
    ~ScratchFolder() {
        if (!path.empty()) {
            (void)platform::RemoveTree(path);
        }
    }
    // Set by MakeStagingDirectory; while it stays empty, nothing is removed.
    std::string path;
};

// The script as it will list `files` (with two-digit disk numbers, sizes and overheads of
// eight digits, so never shorter than the real one); `diskNames` gives the names on the disks
// when they are known.
InstallProject ListingDraft(const ScriptDocument& script, const std::vector<SourceFile>& files,
                            const std::vector<PlannedFile>* diskNames) {
    // The draft starts from the script's settings, and its file and directory lists are then
    // replaced; a failed read still leaves a draft to measure.
    InstallProject draft;
    (void)ReadProject(draft, script);
    draft.Files.Clear();
    draft.Directories.clear();
    for (std::size_t i = 0; i < files.size(); ++i) {
        const SourceFile& file = files[i];
        FileEntry entry;
        entry.Name = file.name;
        // Without placed names, the long name is listed in both fields.
        entry.SourceName = diskNames != nullptr ? (*diskNames)[i].diskName : file.name;
        entry.Size = 99999999;
        entry.Overhead = 99999999;
        entry.Disk = 98;
        // AddDirectory gives the directory's index in the draft's list, which the entry stores as
        // a 16-bit number.
        entry.Directory = static_cast<std::uint16_t>(
            AddDirectory(draft.Directories, ScriptDirectory(file.directory)));
        draft.Files.Append(std::move(entry));
    }
    return draft;
}

// Refuses a script that would not fit the container, from the text it would have.
Status CheckScriptLength(const InstallProject& draft) {
    // The length comes from the fully serialised text; anything up to kMaxCompressedScriptText
    // minus 2 bytes passes.
    const std::size_t text = WriteProject(draft).Serialise().size();
    if (text + 2 <= kMaxCompressedScriptText) {
        return Success();
    }
    return FailedWith(DosError::kGeneralFailure,
                      "the script for these " + std::to_string(draft.Files.Count()) +
                          " files would be about " + std::to_string(text) +
                          " bytes, more than the " + std::to_string(kMaxCompressedScriptText) +
                          " bytes a compressed script can hold (a plain-text script has no such "
                          "limit, if the installer reads one)");
}

// Room kept for the compressed script on disk 1: the size of the draft compressed, with a
// margin for what the scan changes.
Status EstimateScriptRoom(const ScriptDocument& script, const LayoutPlan& plan,
                          const std::string& scratch, std::uint64_t& room) {
    std::vector<SourceFile> files;
    for (const PlannedFile& file : plan.files) {
        files.push_back(file.source);
    }
    // Built with the planned disk names, so the estimate lists the names the disks will carry.
    const InstallProject draft = ListingDraft(script, files, &plan.files);
    if (Status fits = CheckScriptLength(draft); !fits.ok()) {
        return fits;
    }
    const std::string estimate = scratch + "/estimate.inf";
    if (const Status saved = SaveProject(draft, estimate, true); !saved.ok()) {
        return FailedWith(saved.code, "the script for these files cannot be written compressed (" +
                                          DescribeDosError(saved.code) + ")");
    }
    // Example: a 20000-byte compressed draft keeps 20000 + 2500 + 1024 = 23524 bytes. The final
    // script must not exceed this, or RunLayout fails after writing the disks.
    const std::uint64_t size = FileSize(estimate.c_str());
    room = size + size / 8 + 1024;
    return Success();
}

// Refuses paths that would overlap: OUTPUT and SOURCE one inside the other, SCRIPT or an
// input file inside OUTPUT (the old release goes when the new one comes).
Status KeepPathsApart(const std::string& scriptPath, const std::string& source,
                      const std::string& output, const LayoutOptions& options) {
    // Overlap is judged on the ResolvedPath forms, while the messages show the paths as the user
    // gave them.
    const std::string out = ResolvedPath(output);
    const std::string src = ResolvedPath(source);
    const std::string shownOutput = platform::HostSpelling(output);
    const std::string shownSource = platform::HostSpelling(source);
    // IsSameOrInside(a, b) holds when a is b or lies below it, which is why this message can tell
    // the two cases apart.
    if (IsSameOrInside(out, src)) {
        return FailedWith(DosError::kAccessDenied,
                          shownOutput + ": " +
                              (out == src ? "is the source " + shownSource
                                          : "lies inside the source " + shownSource +
                                                ", so the next layout would pack this one") +
                              "; choose an OUTPUT outside it");
    }
    if (IsSameOrInside(src, out)) {
        return FailedWith(DosError::kAccessDenied,
                          shownSource + ": the source lies inside the output " + shownOutput +
                              ", which a layout replaces whole; choose an OUTPUT outside it");
    }
    for (const auto& [what, path] :
         {std::pair{"script", &scriptPath}, std::pair{"launcher", &options.launcher},
          std::pair{"installer", &options.installer},
          std::pair{"3-D look library", &options.look}}) {
        // Inputs that were not given are empty and skipped.
        if (!path->empty() && IsSameOrInside(ResolvedPath(*path), out)) {
            return FailedWith(DosError::kAccessDenied,
                              platform::HostSpelling(*path) + ": the " + what +
                                  " lies inside the output " + shownOutput +
                                  ", which a layout replaces whole; keep it outside");
        }
    }
    return Success();
}

std::int64_t ReleaseStamp(const LayoutPlan& plan) {
    // The stamp is the latest time among the planned files and the fixed files with a host path,
    // and never earlier than 1980, so unchanged inputs give the same stamp. The script, which has
    // no host path, and fixed files that cannot be stat'ed do not count.
    std::int64_t stamp = 315532800; // 1 January 1980, the first DOS date
    for (const PlannedFile& file : plan.files) {
        stamp = std::max(stamp, file.source.modified);
    }
    for (const FixedFile& fixed : plan.fixed) {
        platform::HostFileInfo facts;
        if (!fixed.hostPath.empty() && platform::HostStat(fixed.hostPath.c_str(), facts).ok()) {
            stamp = std::max(stamp, static_cast<std::int64_t>(facts.modified));
        }
    }
    return stamp;
}

Status WriteRenamedList(const LayoutPlan& plan, const std::string& path) {
    const std::vector<std::string> lines = RenamedLines(plan);
    if (lines.empty()) {
        return Success();
    }
    // Tab-separated with CRLF line ends; when nothing was renamed, no file is written at all.
    std::string text = "long name\tshort name\tdisk\tdirectory\r\n";
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return ReplaceFileWith(path, text);
}

} // namespace

std::vector<std::string> RenamedLines(const LayoutPlan& plan) {
    std::vector<std::string> lines;
    for (const PlannedFile& file : plan.files) {
        const std::string dosPath = file.source.directory.empty()
                                        ? file.source.name
                                        : file.source.directory + "/" + file.source.name;
        // A file is listed only when it has a host path whose lower-cased form differs from its
        // DOS path: "docs/ReadMe.txt" matches "docs/readme.txt" and is left out, while "Long
        // Name.txt" kept as "longna~1.txt" is listed.
        if (file.source.hostRelative.empty() ||
            script_values::ToLowerAscii(file.source.hostRelative) == dosPath) {
            continue;
        }
        // The disk is the first piece's, counted from 1; a file without pieces is shown on disk 1.
        lines.push_back(file.source.hostRelative + "\t" + file.source.name + "\t" +
                        std::to_string(file.pieces.empty() ? 1 : file.pieces.front().disk + 1) +
                        "\t" + ScriptDirectory(file.source.directory));
    }
    return lines;
}

Status RunLayout(const std::string& scriptPath, const std::string& source,
                 const std::string& output, const LayoutOptions& options, LayoutReport& report,
                 const ProgressFn& progress) {
    // Reset first, so a failure leaves no values from an earlier call.
    report = LayoutReport{};
    ScriptDocument script;
    InstallProject project;
    bool compressed = false;
    if (Status loaded = LoadScript(scriptPath, script, project, compressed); !loaded.ok()) {
        return loaded;
    }
    for (const auto& [what, path] :
         {std::pair{"launcher", &options.launcher}, std::pair{"installer", &options.installer},
          std::pair{"3-D look library", &options.look}}) {
        if (Status checked = CheckInputFile(what, *path); !checked.ok()) {
            return checked;
        }
    }
    std::string scriptBase;
    if (Status named = ScriptBaseName(options.scriptName, scriptBase); !named.ok()) {
        return named;
    }
    // The prefix is checked for one disk now and again once the real disk count is known.
    if (Status labels = CheckLabelPrefix(options.labelPrefix, 1); !labels.ok()) {
        return labels;
    }
    // The image checks come before any packing, so a wrong format or missing mtools fails before
    // work is done.
    if (options.images) {
        if (options.format.floppyKb == 0) {
            return FailedWith(DosError::kGeneralFailure,
                              "--images needs a floppy size (360K, 720K, 1.2M, 1.44M or 2.88M)");
        }
        for (const char* tool : kImageTools) {
            if (!ProgramOnPath(tool)) {
                return FailedWith(DosError::kFileNotFound,
                                  std::string("--images needs mtools (") + tool +
                                      " is not on the search path); install it, for example "
                                      "with apt-get install mtools");
            }
        }
    }
    // Checked before the source tree is read, so an OUTPUT inside the source is refused before it
    // could be collected.
    if (Status apart = KeepPathsApart(scriptPath, source, output, options); !apart.ok()) {
        return apart;
    }

    std::vector<SourceFile> sources;
    SourceOptions sourceOptions;
    sourceOptions.rename = options.rename;
    sourceOptions.skipLinks = options.skipLinks;
    if (Status collected = CollectSourceFiles(source, sourceOptions, sources, report.notes);
        !collected.ok()) {
        return collected;
    }
    std::vector<FixedFile> installerFiles;
    if (Status separated =
            SeparateInstallerFiles(project, scriptBase, source, sources, installerFiles);
        !separated.ok()) {
        return separated;
    }
    OrderByComponents(project, sources);

    // What can be known from the sizes alone is refused before anything is packed.
    if (Status fits = CheckScriptLength(ListingDraft(script, sources, nullptr)); !fits.ok()) {
        return fits;
    }
    // The limit is kMostDisks disks of data. With compression off, each file's cluster-rounded
    // size is summed now. Compressed sizes are known only after packing, which receives mostBytes
    // itself.
    const std::uint64_t mostBytes = options.format.dataBytes * kMostDisks;
    if (options.compress == CompressMode::Never) {
        std::uint64_t plain = 0;
        for (const SourceFile& file : sources) {
            plain += ClusterRound(file.size, options.format.clusterBytes);
        }
        if (plain > mostBytes) {
            return TooManyDisks(options.format);
        }
    }

    ReleaseFolder release;
    ScratchFolder dryScratch;
    std::string scratch;
    // A dry run packs into a private temporary folder that is removed on return. A real run stages
    // inside the release, and OUTPUT is changed only by Commit, after the check passes.
    if (options.dryRun) {
        if (Status made = MakeStagingDirectory({}, dryScratch.path); !made.ok()) {
            return made;
        }
        scratch = dryScratch.path;
    } else {
        if (Status opened = release.Open(output, options.force, report.notes); !opened.ok()) {
            return opened;
        }
        scratch = release.scratch();
    }

    LayoutPlan& plan = report.plan;
    if (Status packed = PackFiles(sources, options.compress, scratch, plan.files, progress,
                                  mostBytes, options.jobs);
        !packed.ok()) {
        // Packing signals too many disks through its reason text, and that is turned into the
        // message for this format.
        return packed.reason == kTooManyDisksReason ? TooManyDisks(options.format) : packed;
    }
    std::uint64_t scriptRoom = 0;
    // Estimated after packing, because the draft lists the planned files.
    if (Status estimated = EstimateScriptRoom(script, plan, scratch, scriptRoom); !estimated.ok()) {
        return estimated;
    }
    const FixedInputs inputs{scriptBase, options.launcher, options.installer, options.look};
    if (Status fixed = FixedFiles(inputs, scratch, scriptRoom, installerFiles, plan.fixed);
        !fixed.ok()) {
        return fixed;
    }
    // The fixed files, including the script's kept room, must be in the plan before placement,
    // since they take space on disk 1.
    if (Status placed = PlaceFiles(plan, options.format, scratch); !placed.ok()) {
        return placed;
    }
    if (Status labels = CheckLabelPrefix(options.labelPrefix, plan.diskCount); !labels.ok()) {
        return labels;
    }
    // Report totals: the source bytes against the bytes of all pieces.
    for (const PlannedFile& file : plan.files) {
        report.bytesBefore += file.source.size;
        for (const Piece& piece : file.pieces) {
            report.bytesAfter += piece.bytes;
        }
    }
    if (options.dryRun) {
        return Success();
    }

    const std::string& disks = release.release();
    if (Status written = WriteDisks(plan, disks); !written.ok()) {
        return written;
    }
    std::vector<std::string> folders;
    for (std::size_t i = 0; i < plan.diskCount; ++i) {
        folders.push_back(DiskFolder(disks, i));
    }
    // The project is rebuilt from the written folders, so the saved script describes the disks as
    // they were actually written.
    if (Status rebuilt = RebuildFromDisks(project, plan, folders, options.labelPrefix);
        !rebuilt.ok()) {
        return rebuilt;
    }
    const std::string diskScript = folders.front() + "/" + scriptBase + ".INF";
    if (const Status saved = SaveProject(project, diskScript, true); !saved.ok()) {
        return FailedWith(saved.code, platform::HostSpelling(diskScript) +
                                          ": the script cannot be written (" +
                                          DescribeDosError(saved.code) + ")");
    }
    report.scriptBytes = FileSize(diskScript.c_str());
    // Placement counted only the kept room, so a larger script would break disk 1's plan.
    if (report.scriptBytes > scriptRoom) {
        return FailedWith(DosError::kDiskFull,
                          platform::HostSpelling(diskScript) +
                              ": the script outgrew the room kept for it on disk 1");
    }
    // The script and the renamed list are written after the disks, so they get the stamp
    // explicitly, as do all folders.
    const std::int64_t stamp = ReleaseStamp(plan);
    (void)platform::HostSetModified(diskScript.c_str(), static_cast<std::time_t>(stamp));
    if (Status listed = WriteRenamedList(plan, disks + "/" + kRenamedListName); !listed.ok()) {
        return listed;
    }
    (void)platform::HostSetModified((disks + "/" + kRenamedListName).c_str(),
                                    static_cast<std::time_t>(stamp));
    for (const std::string& folder : folders) {
        SetFolderTimes(folder, stamp);
    }
    if (options.images) {
        for (std::size_t i = 0; i < plan.diskCount; ++i) {
            // Each disk's serial comes from the stamp and its index, wrapped to 32 bits, so the
            // same release gives the same serials and the disks of a set differ.
            const auto serial =
                static_cast<std::uint32_t>(static_cast<std::uint64_t>(stamp) * 2654435761U + i);
            if (Status imaged = MakeFloppyImage(folders[i], folders[i] + ".img", options.format,
                                                DiskLabel(options.labelPrefix, i), stamp, serial);
                !imaged.ok()) {
                return imaged;
            }
            (void)platform::HostSetModified((folders[i] + ".img").c_str(),
                                            static_cast<std::time_t>(stamp));
        }
    }
    // The same release check `quill verify` makes, on the staged set: a set that fails it is
    // never committed.
    VerifyRequest check;
    check.scriptPath = diskScript;
    check.disks = folders;
    check.withImages = options.images;
    check.launcherName = scriptBase;
    VerifyReport verified = VerifyDiskSet(check);
    // Only the missing-launcher problem for disk 1 is dropped; any other problem still blocks the
    // commit.
    if (options.launcher.empty()) {
        // No launcher was given: the publisher puts one on disk 1 later.
        std::erase_if(verified.problems, [&](const VerifyProblem& problem) {
            return problem.disk == 1 && problem.path == scriptBase + ".EXE" &&
                   problem.reason == "launcher missing";
        });
    }
    // Only the first problem is spelled out, and the rest are counted.
    if (!verified.ok()) {
        const VerifyProblem& first = verified.problems.front();
        return FailedWith(
            DosError::kGeneralFailure,
            "the new disks fail the release check, so " + platform::HostSpelling(output) +
                " was left as it was: " + DescribeVerifyProblem(first) +
                (verified.problems.size() > 1
                     ? " (and " + std::to_string(verified.problems.size() - 1) + " more)"
                     : std::string()));
    }
    if (Status committed = release.Commit(); !committed.ok()) {
        return committed;
    }
    // The source script is saved in its original form only after the commit. A failure here leaves
    // the new disks in place, and the message says so.
    if (const Status saved = SaveProject(project, scriptPath, compressed); !saved.ok()) {
        return FailedWith(saved.code,
                          platform::HostSpelling(scriptPath) + ": the disks were written to " +
                              platform::HostSpelling(output) + " but the script was not saved (" +
                              DescribeDosError(saved.code) + ")");
    }
    release.ScriptSaved();
    return Success();
}

} // namespace qs::layout
