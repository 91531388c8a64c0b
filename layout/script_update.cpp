/*
 * Updates a project's file entries to match the laid-out disks. RebuildFromDisks first renames the
 * entries of planned files to their disk names, so that the Scan Disks engine matches them when
 * run over each disk folder in update-and-add mode. It then drops the entries of disk 1's fixed
 * files and checks that every planned file is recorded on the disk of its first piece. DiskLabel
 * and CheckLabelPrefix give and validate the per-disk labels.
 */
#include "layout/script_update.h"

#include "layout/source_tree.h"
#include "project/script_values.h"
#include "scan/scan.h"
#include "util/fileio.h"

#include <map>
#include <set>

namespace qs::layout {

namespace {

std::string EntryDirectory(const InstallProject& project, const FileEntry& entry) {
    // Directory numbers count from 1. Both 0 and any number past the list give the root's empty
    // text.
    if (entry.Directory == 0 || entry.Directory > project.Directories.size()) {
        return {};
    }
    return script_values::ToLowerAscii(project.Directories[entry.Directory - 1U]);
}

void PointEntriesAtDiskNames(InstallProject& project, const LayoutPlan& plan) {
    // Keys are (backslash directory, installed name), and the entry's name is lower-cased to
    // match. An entry with no planned file keeps its SourceName.
    std::map<std::pair<std::string, std::string>, const PlannedFile*> planned;
    for (const PlannedFile& file : plan.files) {
        planned.emplace(std::make_pair(ScriptDirectory(file.source.directory), file.source.name),
                        &file);
    }
    for (FileEntry& entry : project.Files) {
        const auto found =
            planned.find({EntryDirectory(project, entry), script_values::ToLowerAscii(entry.Name)});
        if (found != planned.end()) {
            entry.SourceName = found->second->diskName;
        }
    }
}

void DropFixedFiles(InstallProject& project, const LayoutPlan& plan) {
    std::set<std::pair<std::string, std::string>> fixed;
    for (const FixedFile& file : plan.fixed) {
        fixed.emplace(script_values::ToLowerAscii(ScriptDirectory(file.directory)),
                      script_values::ToLowerAscii(file.name));
    }
    // Walking backwards keeps the indices still to be visited valid after RemoveAt.
    for (int i = project.Files.Count(); i-- > 0;) {
        const FileEntry& entry = project.Files[i];
        // Only entries on the first disk (Disk 0) whose directory and disk name match a fixed file
        // are dropped.
        if (entry.Disk == 0 &&
            fixed.count({EntryDirectory(project, entry), entry.SourceName}) != 0) {
            (void)project.Files.RemoveAt(i);
        }
    }
}

bool IsLabelChar(char c) {
    // Lower-case letters fail here; DiskLabel has already upper-cased the ASCII letters.
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ') {
        return true;
    }
    return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

} // namespace

std::string DiskLabel(const std::string& prefix, std::size_t index) {
    // Only ASCII letters are upper-cased; every other prefix character passes unchanged.
    std::string label = prefix;
    for (char& c : label) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return label + std::to_string(index + 1);
}

Status CheckLabelPrefix(const std::string& prefix, std::size_t diskCount) {
    // The last disk's label has the most digits and shares every other character, so it alone is
    // checked. "INSTALL" with 10 disks gives "INSTALL10", 9 characters, which passes. "MYPRODUCT"
    // with 100 gives "MYPRODUCT100", 12 characters, and is refused. With no disks, disk 1's label
    // is checked.
    const std::string longest = DiskLabel(prefix, diskCount == 0 ? 0 : diskCount - 1);
    for (const char c : longest) {
        if (!IsLabelChar(c)) {
            return FailedWith(DosError::kAccessDenied,
                              "--label-prefix '" + prefix +
                                  "': a volume label cannot hold the character '" +
                                  std::string(1, c) + "'");
        }
    }
    if (longest.front() == ' ') {
        return FailedWith(DosError::kAccessDenied,
                          "--label-prefix '" + prefix +
                              "': a volume label cannot begin with a blank");
    }
    if (longest.size() > kMostLabelChars) {
        return FailedWith(DosError::kAccessDenied,
                          "--label-prefix '" + prefix + "': the label of disk " +
                              std::to_string(diskCount) + ", " + longest + ", is longer than the " +
                              std::to_string(kMostLabelChars) +
                              " characters of a volume label; use a shorter prefix");
    }
    return Success();
}

Status RebuildFromDisks(InstallProject& project, const LayoutPlan& plan,
                        const std::vector<std::string>& diskFolders,
                        const std::string& labelPrefix) {
    // Runs before the scan so that updating finds existing entries under their disk names.
    PointEntriesAtDiskNames(project, plan);
    ScanOptions options;
    options.UpdateAndAdd = true;
    {
        ScanSession session(project, options, ScanCallbacks{});
        for (std::size_t i = 0; i < diskFolders.size(); ++i) {
            const Status scanned = session.ScanDisk(DiskLabel(labelPrefix, i), diskFolders[i]);
            if (!scanned.ok()) {
                // A scan code of -1 is reported as a general failure.
                return FailedWith(scanned.code == -1 ? DosError::kGeneralFailure : scanned.code,
                                  diskFolders[i] + ": the new disk could not be scanned");
            }
        }
        session.Finish();
    }
    DropFixedFiles(project, plan);
    // Every laid-out file must be in the script once, on the disk of its first piece.
    std::map<std::pair<std::string, std::string>, std::uint16_t> recorded;
    for (const FileEntry& entry : project.Files) {
        // If a key is recorded twice, the last entry's disk wins.
        recorded[{EntryDirectory(project, entry), entry.SourceName}] = entry.Disk;
    }
    for (const PlannedFile& file : plan.files) {
        const auto found = recorded.find({ScriptDirectory(file.source.directory), file.diskName});
        // Both sides count disks from 0, so an entry on any disk but that of the file's first
        // piece fails.
        if (found == recorded.end() || found->second != file.pieces.front().disk) {
            return FailedWith(DosError::kGeneralFailure, file.source.hostPath +
                                                             ": the scan of the new disks did not "
                                                             "record it where it was placed");
        }
    }
    return Success();
}

} // namespace qs::layout
