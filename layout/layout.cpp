#include "layout/layout.h"

#include "layout/disk_writer.h"
#include "layout/fat_image.h"
#include "layout/host_steps.h"
#include "layout/placement.h"
#include "layout/script_update.h"
#include "layout/source_tree.h"
#include "project/script_io.h"
#include "scan/scan.h"
#include "script/container.h"
#include "script/document.h"
#include "util/fileio.h"
#include "util/scoped_file.h"
#include "util/search.h"

#include <array>

namespace qs::layout {

namespace {

// Removes the private work folder on every way out.
class WorkFolder {
public:
    WorkFolder() = default;
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    ~WorkFolder() {
        if (!path.empty()) {
            (void)RemoveTree(path);
        }
    }
    std::string path;
};

bool StartsWith(const std::string& path, std::string_view magic) {
    std::array<char, 4> head{};
    const ScopedFile file(FileOpen(path.c_str(), kOpenRead));
    if (!file.valid()) {
        return false;
    }
    const std::int32_t got =
        FileRead(file.get(), head.data(), static_cast<std::uint32_t>(magic.size()));
    return got == static_cast<std::int32_t>(magic.size()) &&
           std::string_view(head.data(), magic.size()) == magic;
}

// Reads the script once: its lines are kept for the estimate of its size on disk 1.
Status LoadScript(const std::string& path, ScriptDocument& document, InstallProject& project,
                  bool& compressed) {
    if (PathKind(path.c_str()) != 0) {
        return FailedWith(LastFileError != 0 ? LastFileError : DosError::kFileNotFound, path);
    }
    compressed = IsCompressedScriptFile(path);
    LastFileError = 0;
    if (document.Load(path, compressed) != 0 || !ReadProject(project, document)) {
        const std::string why =
            document.LoadFailure().empty() ? "cannot be read as a script" : document.LoadFailure();
        return FailedWith(LastFileError != 0 ? LastFileError : DosError::kGeneralFailure,
                          path + ": " + why);
    }
    return Success();
}

Status CheckInput(const std::string& what, const std::string& path) {
    if (path.empty()) {
        return Success();
    }
    const ScopedFile file(FileOpen(path.c_str(), kOpenRead));
    if (!file.valid() || PathKind(path.c_str()) != 0) {
        const int code = LastFileError != 0 ? LastFileError : DosError::kFileNotFound;
        return FailedWith(code, path + ": the " + what + " " + DescribeDosError(code));
    }
    return Success();
}

// Disk 1's own files: the launcher, the script (room kept for it), INSTALL.BIN, ORV3D.BIN.
Status FixedFiles(const LayoutOptions& options, const std::string& scratch,
                  std::uint64_t scriptRoom, std::vector<FixedFile>& fixed) {
    fixed.clear();
    if (!options.launcher.empty()) {
        FixedFile launcher;
        launcher.name = options.scriptName + (StartsWith(options.launcher, "MZ") ? ".EXE" : "");
        launcher.hostPath = options.launcher;
        launcher.bytes = FileSize(options.launcher.c_str());
        launcher.executable = true;
        fixed.push_back(launcher);
    }
    FixedFile script;
    script.name = options.scriptName + ".INF";
    script.bytes = scriptRoom;
    fixed.push_back(script);
    const std::array<std::pair<const std::string*, const char*>, 2> archives{
        {{&options.installer, "INSTALL.BIN"}, {&options.look, "ORV3D.BIN"}}};
    for (const auto& [input, name] : archives) {
        if (input->empty()) {
            continue;
        }
        FixedFile packed;
        packed.name = name;
        packed.hostPath = scratch + "/" + name;
        std::string stored = *input;
        stored = stored.substr(stored.rfind('/') + 1);
        if (Status made = PackFixedArchive(*input, stored, packed.hostPath); !made.ok()) {
            return made;
        }
        packed.bytes = FileSize(packed.hostPath.c_str());
        fixed.push_back(packed);
    }
    return Success();
}

// Room for the compressed script: the size of a script that lists every file (with two-digit
// disk numbers), with a margin for what the scan changes.
Status EstimateScriptRoom(const std::string& scriptPath, const ScriptDocument& script,
                          const std::vector<PlannedFile>& files, const std::string& scratch,
                          std::uint64_t& room) {
    InstallProject draft;
    if (!ReadProject(draft, script)) {
        return FailedWith(DosError::kGeneralFailure, scriptPath + ": cannot be read as a script");
    }
    draft.Files.Clear();
    draft.Directories.clear();
    for (const PlannedFile& file : files) {
        FileEntry entry;
        entry.Name = file.source.name;
        entry.SourceName = file.diskName;
        entry.Size = static_cast<std::int32_t>(file.source.size);
        entry.Disk = 98;
        entry.Directory = static_cast<std::uint16_t>(
            AddDirectory(draft.Directories, ScriptDirectory(file.source.directory)));
        draft.Files.Append(std::move(entry));
    }
    const std::string estimate = scratch + "/estimate.inf";
    LastFileError = 0;
    if (!SaveProject(draft, estimate, true)) {
        return FailedWith(LastFileError != 0 ? LastFileError : DosError::kGeneralFailure,
                          "the script for these files cannot be written compressed (it would "
                          "be longer than the container allows)");
    }
    const std::uint64_t size = FileSize(estimate.c_str());
    room = size + size / 8 + 1024;
    return Success();
}

Status CheckOutput(const std::string& output, const LayoutOptions& options) {
    const int kind = PathKind(output.c_str());
    if (kind == 0) {
        return FailedWith(DosError::kAccessDenied, output + ": not a directory");
    }
    if (kind == 1) {
        std::vector<std::string> names;
        if (!ListDirectory(output, names)) {
            return FailedWith(LastFileError != 0 ? LastFileError : DosError::kAccessDenied, output);
        }
        if (!names.empty() && !options.force) {
            return FailedWith(DosError::kFileExists,
                              output + ": not empty (--force writes into it)");
        }
        return Success();
    }
    if (options.dryRun) {
        return Success();
    }
    return MakeDirectories(output);
}

// Moves the finished disks (and images) from the work folder into OUTPUT.
Status Commit(const std::string& work, const std::string& output, std::size_t disks, bool images) {
    for (std::size_t i = 0; i < disks; ++i) {
        std::vector<std::pair<std::string, std::string>> moves{
            {DiskFolder(work + "/disks", i), DiskFolder(output, i)}};
        if (images) {
            moves.emplace_back(DiskFolder(work + "/disks", i) + ".img",
                               DiskFolder(output, i) + ".img");
        }
        for (const auto& [from, to] : moves) {
            if (Status removed = RemoveTree(to); !removed.ok()) {
                return removed;
            }
            if (Status moved = MoveInto(from, to); !moved.ok()) {
                return moved;
            }
        }
    }
    return Success();
}

} // namespace

Status RunLayout(const std::string& scriptPath, const std::string& source,
                 const std::string& output, const LayoutOptions& options, LayoutReport& report,
                 const ProgressFn& progress) {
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
        if (Status checked = CheckInput(what, *path); !checked.ok()) {
            return checked;
        }
    }
    if (options.images && options.format.floppyKb == 0) {
        return FailedWith(DosError::kGeneralFailure,
                          "--images needs a floppy size (360K, 720K, 1.2M, 1.44M or 2.88M)");
    }
    if (Status checked = CheckOutput(output, options); !checked.ok()) {
        return checked;
    }
    std::vector<SourceFile> sources;
    if (Status collected = CollectSourceFiles(source, options.rename, sources); !collected.ok()) {
        return FailedWith(collected.code, source + ": " + collected.Message());
    }
    OrderByComponents(project, sources);

    WorkFolder work;
    if (Status made = MakeStagingDirectory(options.dryRun ? std::string{} : output, work.path);
        !made.ok()) {
        return made;
    }
    const std::string scratch = work.path + "/scratch";
    if (Status made = MakeDirectories(scratch); !made.ok()) {
        return made;
    }
    LayoutPlan& plan = report.plan;
    if (Status packed = PackFiles(sources, options.compress, scratch, plan.files, progress);
        !packed.ok()) {
        return packed;
    }
    std::uint64_t scriptRoom = 0;
    if (Status estimated = EstimateScriptRoom(scriptPath, script, plan.files, scratch, scriptRoom);
        !estimated.ok()) {
        return estimated;
    }
    if (Status fixed = FixedFiles(options, scratch, scriptRoom, plan.fixed); !fixed.ok()) {
        return fixed;
    }
    if (Status placed = PlaceFiles(plan, options.format, scratch); !placed.ok()) {
        return placed;
    }
    for (const PlannedFile& file : plan.files) {
        report.bytesBefore += file.source.size;
        for (const Piece& piece : file.pieces) {
            report.bytesAfter += piece.bytes;
        }
    }
    if (options.dryRun) {
        return Success();
    }

    const std::string disks = work.path + "/disks";
    if (Status written = WriteDisks(plan, disks); !written.ok()) {
        return written;
    }
    std::vector<std::string> folders;
    for (std::size_t i = 0; i < plan.diskCount; ++i) {
        folders.push_back(DiskFolder(disks, i));
    }
    if (Status rebuilt = RebuildFromDisks(project, plan, folders, options.labelPrefix);
        !rebuilt.ok()) {
        return rebuilt;
    }
    const std::string diskScript = folders.front() + "/" + options.scriptName + ".INF";
    LastFileError = 0;
    if (!SaveProject(project, diskScript, true)) {
        return FailedWith(LastFileError != 0 ? LastFileError : DosError::kGeneralFailure,
                          diskScript);
    }
    report.scriptBytes = FileSize(diskScript.c_str());
    if (report.scriptBytes > scriptRoom) {
        return FailedWith(DosError::kDiskFull, diskScript + ": the script outgrew the room kept "
                                                            "for it on disk 1");
    }
    if (options.images) {
        for (std::size_t i = 0; i < plan.diskCount; ++i) {
            if (Status imaged = MakeFloppyImage(folders[i], folders[i] + ".img", options.format,
                                                DiskLabel(options.labelPrefix, i));
                !imaged.ok()) {
                return imaged;
            }
        }
    }
    if (Status committed = Commit(work.path, output, plan.diskCount, options.images);
        !committed.ok()) {
        return committed;
    }
    LastFileError = 0;
    if (!SaveProject(project, scriptPath, compressed)) {
        return FailedWith(LastFileError != 0 ? LastFileError : DosError::kGeneralFailure,
                          scriptPath + ": the disks were written but the script was not saved");
    }
    return Success();
}

} // namespace qs::layout
