/*
 * Checks a finished install disk set against the script it was laid out for, and gathers every
 * discrepancy into a VerifyReport. VerifyDiskSet builds a Checker, and Checker::Run loads the
 * script, then opens each disk as a folder or a FAT12 image, plus the images beside folders when
 * asked. It then runs the checks in a fixed order: disk count, labels, disk 1's installer files,
 * FILES entries, directories, DOS names and unlisted files. Every check that finds a file on a
 * disk records it in a per-disk accounted set, and the last check reports whatever was never
 * recorded. At the end the problems are stably sorted by disk.
 */
#include "verify/verify.h"

#include "archive/arcv.h"
#include "platform/path.h"
#include "project/observer.h"
#include "project/script_io.h"
#include "project/script_values.h"
#include "script/container.h"
#include "script/document.h"
#include "util/read_whole.h"
#include "util/status.h"
#include "util/text.h"
#include "verify/archive_walk.h"
#include "verify/disk_compare.h"
#include "verify/disk_view.h"
#include "verify/fat12.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace qs {

namespace {

using verify::DiskFile;
using verify::DiskView;

// Far beyond any script; it only stops an endless source.
constexpr std::size_t kMaxScript = std::size_t{16} << 20;
// The archives of the launcher's own files, in disk 1's root.
constexpr const char* kInstallerArchives[] = {"INSTALL.BIN", "ORV3D.BIN"};

// Collects the loader's problem reports and its messages as plain reason strings. The message icon
// is dropped, so each one becomes an equal disk-0 problem once loading ends.
class Diagnostics : public LoadDiagnostics, public MessageSink {
public:
    void Report(const LoadProblem& problem) override {
        reasons.push_back(DescribeProblem(problem));
    }
    void ShowMessage(std::string_view text, MessageIcon /*icon*/) override {
        reasons.emplace_back(text);
    }
    std::vector<std::string> reasons;
};

// The script, read and loaded. Failures go to the report as problems of disk 0.
struct LoadedScript {
    std::string bytes;
    InstallProject project;
    bool loaded = false;
};

// Loads either script form into project. Compressed bytes are decoded to text first, and plain
// bytes go to the document as they are. On false, failure holds one reason: the decoder's own
// reason, or a fixed text when that is empty, the document's message, or "cannot be loaded". The
// diagnostics pointer may be null; CheckScriptCopy passes null so a copy's warnings are not
// reported.
bool ParseScript(const std::string& bytes, InstallProject& project, std::string& failure,
                 Diagnostics* diagnostics) {
    ScriptDocument document;
    if (LooksCompressedScript(bytes)) {
        const Expected<std::string> text = DecodeCompressedScript(bytes);
        if (!text.ok()) {
            failure =
                text.status().reason.empty() ? "a damaged compressed script" : text.status().reason;
            return false;
        }
        if (const Status loaded = document.LoadText(*text); !loaded.ok()) {
            failure = loaded.Message();
            return false;
        }
    } else {
        if (const Status loaded = document.LoadText(bytes); !loaded.ok()) {
            failure = loaded.Message();
            return false;
        }
    }
    ProjectIoHooks hooks;
    hooks.messages = diagnostics;
    hooks.diagnostics = diagnostics;
    if (!ReadProject(project, document, hooks)) {
        failure = "cannot be loaded";
        return false;
    }
    return true;
}

// Plural(1, "disk", "disks") gives "1 disk", and Plural(3, ...) gives "3 disks".
std::string Plural(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A DOS path below the root: a leading backslash is the root itself.
std::string RootRelative(std::string_view path) {
    // Every leading backslash is removed, not just one, so "\\BG.BMP" and "\\\\BG.BMP" both become
    // "BG.BMP".
    while (!path.empty() && path.front() == '\\') {
        path.remove_prefix(1);
    }
    return std::string(path);
}

// Gives the part after the last backslash: "DATA\\SETUP.EX_" gives "SETUP.EX_", and a path with no
// backslash is returned whole.
std::string LastName(const std::string& path) {
    const auto slash = path.rfind('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Labels are compared as the installer and DOS see them: without the blanks that pad a FAT
// label and without regard to case.
bool SameLabel(std::string_view a, std::string_view b) {
    // Only trailing blanks are stripped, so "DISK1      " matches "disk1" but " DISK1" does not.
    while (!a.empty() && a.back() == ' ') {
        a.remove_suffix(1);
    }
    while (!b.empty() && b.back() == ' ') {
        b.remove_suffix(1);
    }
    return EqualsIgnoreCase(a, b);
}

// Holds one verification run. request, progress and report are kept by reference and must outlive
// the Checker. Run must be called once, since the disk vectors and accounted sets only grow.
class Checker {
public:
    Checker(const VerifyRequest& request, const VerifyProgress& progress, VerifyReport& report)
        : request_(request), progress_(progress), report_(report) {}

    // The order matters: OpenDisks sizes accounted_ before any Account call, and CheckUnlisted
    // must come last because it reports whatever the earlier checks did not account for. When the
    // script fails to load, no disk is opened and the report holds only script problems.
    void Run() {
        if (!LoadScript()) {
            return;
        }
        OpenDisks();
        OpenImagesOfFolders();
        CheckDiskCount();
        CheckLabels();
        CheckInstallerFiles();
        CheckFiles();
        CheckDirectories();
        CheckNames();
        CheckUnlisted();
        // A stable sort keeps each disk's problems in the order the checks met them, while script
        // problems (disk 0) move to the front.
        std::stable_sort(
            report_.problems.begin(), report_.problems.end(),
            [](const VerifyProblem& a, const VerifyProblem& b) { return a.disk < b.disk; });
    }

private:
    // disk counts from 1, with 0 meaning the script or the set as a whole, so callers holding a
    // 0-based index pass index + 1.
    void Problem(std::size_t disk, std::string path, std::string reason) {
        report_.problems.push_back({disk, std::move(path), std::move(reason)});
    }
    void ScriptProblem(std::string reason) { Problem(0, request_.scriptPath, std::move(reason)); }

    void Progress(std::size_t disk, std::string_view path) {
        if (progress_) {
            progress_(disk, path);
        }
    }

    // Returning false stops Run, and report_.scriptLoaded stays false. The loader's diagnostics
    // are reported even when loading succeeds, and the failure reason is added after them.
    bool LoadScript() {
        // kMaxScript is 16 << 20 = 16,777,216 bytes; a larger source is reported as too large
        // rather than read.
        WholeFile whole = ReadWholeFile(request_.scriptPath, kMaxScript);
        if (!whole.ok()) {
            ScriptProblem(whole.tooLarge ? "too large for a script"
                                         : "cannot be read: " + DescribeDosError(whole.error));
            return false;
        }
        scriptBytes_ = std::move(whole.bytes);
        Diagnostics diagnostics;
        std::string failure;
        const bool loaded = ParseScript(scriptBytes_, project_, failure, &diagnostics);
        for (std::string& reason : diagnostics.reasons) {
            ScriptProblem(std::move(reason));
        }
        if (!loaded) {
            ScriptProblem(failure);
            return false;
        }
        report_.scriptLoaded = true;
        return true;
    }

    // Each disk gets an owned view and a non-owning pointer in disks_ at the same index, plus an
    // empty accounted set. A note without its own path is reported against the disk's folder or
    // image path.
    void OpenDisks() {
        for (std::size_t i = 0; i < request_.disks.size(); ++i) {
            const std::string& path = request_.disks[i];
            owned_.push_back(request_.images ? verify::OpenImageDisk(path)
                                             : verify::OpenFolderDisk(path));
            disks_.push_back(owned_.back().get());
            for (const verify::DiskNote& note : owned_.back()->Notes()) {
                Problem(i + 1, note.path.empty() ? path : note.path, note.reason);
            }
            accounted_.emplace_back();
        }
    }

    // The image a layout writes beside each disk folder: diskN beside diskN.img.
    static std::string ImageBeside(std::string folder) {
        // Trailing separators are removed so "out/disk1/" gives "out/disk1.img". The size > 1
        // guard keeps a bare "/" from becoming empty.
        while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) {
            folder.pop_back();
        }
        return folder + ".img";
    }

    // Runs only in folder mode with withImages set. Afterwards images_[i] pairs with disks_[i];
    // otherwise images_ stays empty.
    void OpenImagesOfFolders() {
        if (request_.images || !request_.withImages) {
            return;
        }
        for (std::size_t i = 0; i < disks_.size(); ++i) {
            const std::string path = ImageBeside(request_.disks[i]);
            const auto slash = path.find_last_of("/\\");
            const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
            images_.push_back(verify::OpenImageDisk(path));
            for (const verify::DiskNote& note : images_.back()->Notes()) {
                // Notes that carry a path inside the image are prefixed with the image's file
                // name, so they are not mistaken for the folder's own files.
                if (note.path.empty()) {
                    Problem(i + 1, path, note.reason);
                } else {
                    Problem(i + 1, note.path, name + ": " + note.reason);
                }
            }
            for (VerifyProblem& problem :
                 verify::CompareWithImage(i + 1, *disks_[i], *images_.back(), name)) {
                report_.problems.push_back(std::move(problem));
            }
        }
    }

    // The disk whose volume label is compared with DISKS, if any.
    const DiskView* LabelledDisk(std::size_t i) const {
        // In image mode the disk itself carries the label. In folder mode only the image beside it
        // does, and there is none unless withImages opened it.
        if (request_.images) {
            return disks_[i];
        }
        return i < images_.size() ? images_[i].get() : nullptr;
    }

    // Too few disks gives one script problem. Each extra disk gives its own problem: with DISKS
    // listing 2 and 3 given, disk 3 reads "not in the script: DISKS lists 2 disks".
    void CheckDiskCount() {
        const auto listed = static_cast<std::size_t>(project_.Disks.Count());
        if (listed > disks_.size()) {
            ScriptProblem("DISKS lists " + Plural(listed, "disk", "disks") + "; " +
                          std::to_string(disks_.size()) + " given");
        }
        for (std::size_t i = listed; i < disks_.size(); ++i) {
            Problem(i + 1, request_.disks[i],
                    "not in the script: DISKS lists " + Plural(listed, "disk", "disks"));
        }
    }

    void CheckLabels() {
        // Only disks that are both given and listed are compared; the mismatches in count are
        // already reported.
        const std::size_t count =
            std::min(disks_.size(), static_cast<std::size_t>(project_.Disks.Count()));
        for (std::size_t i = 0; i < count; ++i) {
            const std::string& label = project_.Disks[static_cast<int>(i)].Label;
            // A blank label is reported in every mode, even when no image exists to compare it
            // with.
            if (TrimmedBlanks(label).empty()) {
                Problem(i + 1, request_.disks[i], "DISKS gives this disk no label");
                continue;
            }
            const DiskView* disk = LabelledDisk(i);
            if (disk == nullptr) {
                continue; // a folder's name is not a label
            }
            const std::string where =
                request_.images ? request_.disks[i] : ImageBeside(request_.disks[i]);
            if (!disk->HasLabel()) {
                Problem(i + 1, where, "has no volume label; DISKS says \"" + label + "\"");
            } else if (!SameLabel(disk->Label(), label)) {
                Problem(i + 1, where,
                        "volume label \"" + disk->Label() + "\"; DISKS says \"" + label + "\"");
            }
        }
    }

    // Marks a file as belonging to the set so CheckUnlisted passes over it. disk is 0-based here,
    // unlike Problem's.
    void Account(std::size_t disk, const DiskFile& file) {
        accounted_[disk].insert(verify::PathKey(file.path));
    }

    // Reads a file whole, counting its bytes; false (with a problem) when it cannot be read.
    bool ReadThrough(std::size_t disk, const DiskFile& file, std::uint64_t& size,
                     std::string& head) {
        // head gathers only the first kArcvMaxHeaderSize bytes across reads, enough for
        // CheckPlainEntry to test for an archive header without keeping the whole file. size
        // counts every byte read.
        std::string reason;
        const std::unique_ptr<verify::ByteSource> source = disks_[disk]->Open(file, reason);
        if (!source) {
            Problem(disk + 1, file.path, "cannot be read: " + reason);
            return false;
        }
        std::vector<std::uint8_t> buffer(16384);
        size = 0;
        for (;;) {
            const std::int64_t got = source->Read(buffer.data(), buffer.size());
            // A negative Read result is a read failure: the file is reported, and its bytes are
            // not added to the report's totals.
            if (got < 0) {
                Problem(disk + 1, file.path, "cannot be read");
                return false;
            }
            if (got == 0) {
                break;
            }
            if (head.size() < kArcvMaxHeaderSize) {
                head.append(reinterpret_cast<const char*>(buffer.data()),
                            std::min<std::size_t>(static_cast<std::size_t>(got),
                                                  kArcvMaxHeaderSize - head.size()));
            }
            size += static_cast<std::uint64_t>(got);
        }
        ++report_.filesRead;
        report_.bytesRead += size;
        return true;
    }

    // An installer archive: a whole archive that the launcher can extract from one file.
    void CheckInstallerArchive(const DiskFile& file) {
        // Installer archives are walked from disk 1 (index 0) only, and their volumes are not
        // accounted; just the archive file itself is, by the caller.
        Progress(1, file.path);
        const verify::ArchiveWalk walk = verify::WalkArchive(disks_, 0, file, false);
        Count(walk);
        for (const VerifyProblem& problem : walk.problems) {
            report_.problems.push_back(problem);
        }
    }

    void Count(const verify::ArchiveWalk& walk) {
        report_.filesRead += walk.volumes.size();
        report_.bytesRead += walk.bytesRead;
    }

    // A file the installer reads from disk 1 that the script names (bitmap, custom DLL).
    void CheckSettingFile(const std::string& setting, const std::string& value) {
        if (TrimmedBlanks(value).empty()) {
            return;
        }
        const std::string path = RootRelative(value);
        const DiskFile* file = disks_[0]->Find(path);
        if (file == nullptr || file->directory) {
            Problem(1, path, "missing (the script's " + setting + ")");
            return;
        }
        Progress(1, file->path);
        Account(0, *file);
    }

    // Accounts for the launcher, its script, any installer archive and the files named by settings
    // on disk 1. An installer archive that is absent is not a problem.
    void CheckInstallerFiles() {
        if (disks_.empty()) {
            return;
        }
        const DiskView& disk = *disks_[0];
        const std::string launcher = request_.launcherName + ".EXE";
        const std::string script = request_.launcherName + ".INF";
        if (const DiskFile* file = disk.Find(launcher); file == nullptr || file->directory) {
            Problem(1, launcher, "launcher missing");
        } else {
            Progress(1, file->path);
            Account(0, *file);
        }
        if (const DiskFile* file = disk.Find(script); file == nullptr || file->directory) {
            Problem(1, script, "script missing (the launcher hands it to the installer)");
        } else {
            Progress(1, file->path);
            Account(0, *file);
            CheckScriptCopy(*file);
        }
        for (const char* name : kInstallerArchives) {
            if (const DiskFile* file = disk.Find(name); file != nullptr && !file->directory) {
                Account(0, *file);
                CheckInstallerArchive(*file);
            }
        }
        CheckSettingFile("BITMAP FILE", project_.Settings.Background.BitmapFile);
        CheckSettingFile("INSTALL DLL", project_.Settings.Custom.InstallDll);
    }

    // Disk 1's script must be the script the set was made for: the same bytes, or, when one is
    // compressed and the other plain text, the same project.
    void CheckScriptCopy(const DiskFile& file) {
        // Reading stops once more than kMaxScript bytes are held, so an oversized copy keeps a
        // prefix that cannot equal scriptBytes_ and is reported as differing.
        std::string reason;
        const std::unique_ptr<verify::ByteSource> source = disks_[0]->Open(file, reason);
        if (!source) {
            Problem(1, file.path, "cannot be read: " + reason);
            return;
        }
        std::string bytes;
        std::vector<std::uint8_t> buffer(16384);
        for (;;) {
            const std::int64_t got = source->Read(buffer.data(), buffer.size());
            if (got < 0) {
                Problem(1, file.path, "cannot be read");
                return;
            }
            if (got == 0 || bytes.size() > kMaxScript) {
                break;
            }
            bytes.append(reinterpret_cast<const char*>(buffer.data()),
                         static_cast<std::size_t>(got));
        }
        ++report_.filesRead;
        report_.bytesRead += bytes.size();
        if (bytes == scriptBytes_) {
            return;
        }
        // Two different byte strings in the same form are reported at once. Only when one is
        // compressed and the other plain is the copy parsed and compared by project content.
        if (LooksCompressedScript(bytes) != LooksCompressedScript(scriptBytes_)) {
            InstallProject copy;
            std::string failure;
            if (ParseScript(bytes, copy, failure, nullptr) && SameContent(copy, project_)) {
                return;
            }
        }
        Problem(1, file.path, "differs from " + platform::HostSpelling(request_.scriptPath));
    }

    void CheckFiles() {
        for (const FileEntry& entry : project_.Files) {
            CheckFile(entry);
        }
    }

    void CheckFile(const FileEntry& entry) {
        // Numbers that name no disk or directory of the script were reported by the loader.
        if (entry.Disk >= project_.Disks.Count() || entry.Directory > project_.Directories.size()) {
            return;
        }
        const auto disk = static_cast<std::size_t>(entry.Disk);
        if (disk >= disks_.size()) {
            return; // the missing disks were named once
        }
        // With Directories[0] = "DATA", Directory 1 and SourceName "SETUP.EX_", the path becomes
        // "DATA\\SETUP.EX_".
        const std::string directory =
            entry.Directory == 0
                ? std::string()
                : project_.Directories[static_cast<std::size_t>(entry.Directory) - 1];
        const std::string path =
            directory.empty() ? entry.SourceName.str() : directory + "\\" + entry.SourceName;
        // Counted only for entries whose disk and directory exist, so filesChecked can be less
        // than the number of FILES entries.
        ++report_.filesChecked;
        Progress(disk + 1, path);
        const DiskFile* file = disks_[disk]->Find(path);
        if (file == nullptr) {
            Problem(disk + 1, path, "missing (FILES lists " + entry.Name + " here)");
            return;
        }
        if (file->directory) {
            Problem(disk + 1, file->path, "a folder where FILES lists the file " + entry.Name);
            return;
        }
        Account(disk, *file);
        if (entry.Archive) {
            CheckArchiveEntry(entry, disk, *file);
        } else {
            CheckPlainEntry(entry, disk, *file);
        }
    }

    void CheckPlainEntry(const FileEntry& entry, std::size_t disk, const DiskFile& file) {
        std::uint64_t size = 0;
        std::string head;
        if (!ReadThrough(disk, file, size, head)) {
            return;
        }
        // entry.Size is taken as an unsigned 32-bit count before it is compared with the 64-bit
        // number of bytes read.
        if (size != static_cast<std::uint64_t>(static_cast<std::uint32_t>(entry.Size))) {
            Problem(disk + 1, file.path,
                    std::to_string(size) + " bytes; FILES says " + std::to_string(entry.Size));
        }
        // What a scan of the disk would make of it: an archive's contents, or nothing.
        ArcvHeader header;
        const auto* raw = reinterpret_cast<const std::uint8_t*>(head.data());
        // A plain entry must not look like an archive or a continuation volume to a scan. The
        // chunk test first checks that head is long enough for a chunk header, then the "CHNK"
        // tag, then the version.
        if (ParseArcvHeader(raw, head.size(), header) == kArcvOk) {
            Problem(disk + 1, file.path,
                    "an ARCV archive listed as a plain copy (a scan records the file it holds)");
        } else if (head.size() >= kArcvChunkHeaderSize && head.compare(0, 4, "CHNK") == 0 &&
                   ParseArcvChunkHeader(raw).Version == kArcvVersion) {
            Problem(disk + 1, file.path,
                    "a continuation volume listed as a plain copy (a scan leaves it out)");
        }
    }

    void CheckArchiveEntry(const FileEntry& entry, std::size_t disk, const DiskFile& file) {
        const verify::ArchiveWalk walk = verify::WalkArchive(disks_, disk, file, true);
        Count(walk);
        // Every volume the walk reached is accounted on its own disk, so continuation volumes on
        // later disks are not reported as unlisted.
        for (const verify::ArchiveVolume& volume : walk.volumes) {
            Account(volume.disk, *volume.file);
        }
        for (const VerifyProblem& problem : walk.problems) {
            report_.problems.push_back(problem);
        }
        if (!walk.problems.empty()) {
            // The volumes the walk could not reach are this archive's all the same; naming
            // them as unlisted files too would only bury the reason.
            for (std::size_t next = disk + 1; next < disks_.size(); ++next) {
                const DiskFile* volume = disks_[next]->Find(file.path);
                if (volume == nullptr || volume->directory) {
                    break;
                }
                Account(next, *volume);
            }
        }
        // The unpacked size is compared only when the walk read the archive header, since without
        // it there is no size to compare.
        if (walk.headerRead && walk.header.UnpackedSize != static_cast<std::uint32_t>(entry.Size)) {
            Problem(disk + 1, file.path,
                    "holds " + std::to_string(walk.header.UnpackedSize) + " bytes of " +
                        walk.header.StoredName + "; FILES says " + std::to_string(entry.Size));
        }
    }

    void CheckDirectories() {
        for (std::size_t i = 0; i < project_.Directories.size(); ++i) {
            const std::string& text = project_.Directories[i];
            // A directory is satisfied by a folder of that path on any one disk; a file of that
            // name does not count.
            const bool found = std::any_of(disks_.begin(), disks_.end(), [&](const DiskView* d) {
                const DiskFile* folder = d->Find(text);
                return folder != nullptr && folder->directory;
            });
            // With no disks given, no directory is reported, since no disk could hold it.
            if (!found && !disks_.empty()) {
                ScriptProblem("[DIRECTORIES] " + std::to_string(i + 1) + " (" + text +
                              "): no disk has this folder");
            }
        }
    }

    // A folder disk can hold names no DOS disk can; an image cannot.
    void CheckNames() {
        // Images are skipped because a FAT12 image can only hold names DOS allows. Folders are
        // checked name by name, with every path component met as its own entry.
        if (request_.images) {
            return;
        }
        for (std::size_t d = 0; d < disks_.size(); ++d) {
            for (const DiskFile& file : disks_[d]->Files()) {
                const std::string name = LastName(file.path);
                if (!script_values::IsDosName(name)) {
                    Problem(d + 1, file.path, "not a DOS 8.3 name");
                }
            }
        }
    }

    void CheckUnlisted() {
        for (std::size_t d = 0; d < disks_.size(); ++d) {
            for (const DiskFile& file : disks_[d]->Files()) {
                // Folders are never reported. Files are matched by PathKey, the same key Account
                // stores, so the two must stay in step.
                if (!file.directory && accounted_[d].count(verify::PathKey(file.path)) == 0) {
                    Problem(d + 1, file.path, "not listed in the script");
                }
            }
        }
    }

    const VerifyRequest& request_;
    const VerifyProgress& progress_;
    VerifyReport& report_;
    std::string scriptBytes_;
    InstallProject project_;
    // owned_ owns the disk views; disks_ holds the same views by index as plain pointers, the form
    // WalkArchive takes.
    std::vector<std::unique_ptr<DiskView>> owned_;
    std::vector<const DiskView*> disks_;
    std::vector<std::unique_ptr<DiskView>> images_; // the images beside the folders
    // One set per disk, indexed from 0, holding the PathKey of every file some check accounted
    // for.
    std::vector<std::set<std::string>> accounted_;
};

} // namespace

VerifyReport VerifyDiskSet(const VerifyRequest& request, const VerifyProgress& progress) {
    // The archive error texts are registered before any archive is walked. The report is returned
    // even when the script failed, with scriptLoaded false.
    RegisterArcvErrorTexts();
    VerifyReport report;
    Checker checker(request, progress, report);
    checker.Run();
    return report;
}

std::string DescribeVerifyProblem(const VerifyProblem& problem) {
    // Host paths (the script, a disk folder) and paths on the disks alike, as the host spells them.
    const std::string path = platform::HostSpelling(problem.path);
    // A disk-0 problem reads "path: reason", and any other reads "2:DATA\\SETUP.EX_: reason" with
    // the disk number first.
    if (problem.disk == 0) {
        return path + ": " + problem.reason;
    }
    return std::to_string(problem.disk) + ":" + path + ": " + problem.reason;
}

} // namespace qs
