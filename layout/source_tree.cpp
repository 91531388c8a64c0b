/*
 * Turns a host directory tree into the list of source files a layout places, then orders that list
 * by the script's components. CollectSourceFiles walks the tree once. It gives each directory and
 * file a DOS 8.3 name unique within its folder, or refuses the name without --rename. It maps each
 * host directory to its DOS path so files below inherit that path. It decides for each link and
 * non-regular entry whether to lay it out, skip it or fail. OrderByComponents then ranks each file
 * by the component of its matching script entry and sorts stably.
 */
#include "layout/source_tree.h"

#include "layout/dos_names.h"
#include "platform/file.h"
#include "platform/path.h"
#include "project/script_values.h"
#include "util/fileio.h"
#include "util/search.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace qs::layout {

namespace {

// All these attribute classes are requested, so hidden, system and read-only entries and
// directories are visited too.
constexpr std::uint8_t kEveryEntry = FileAttr::kReadOnly | FileAttr::kHidden | FileAttr::kSystem |
                                     FileAttr::kDirectory | FileAttr::kArchive;

// Names given to the entries of one directory: host name -> DOS name.
class DirectoryNames {
public:
    // The DOS name for `hostName`, or an empty string when it has none and `rename` is off.
    std::string NameFor(const std::string& hostName, bool rename) {
        // A host name asked for again gets the DOS name it was given first.
        if (const auto found = given_.find(hostName); found != given_.end()) {
            return found->second;
        }
        const std::string lower = script_values::ToLowerAscii(hostName);
        std::string name;
        // taken_ holds lower-cased names, so two host names differing only in case cannot both
        // keep theirs. "README.TXT" followed by "readme.txt" gives the second one nothing when
        // rename is off.
        if (script_values::IsDosName(hostName) && taken_.count(lower) == 0) {
            name = lower;
        } else if (rename) {
            name = MakeDosName(hostName, taken_);
        } else {
            return {};
        }
        // Every name handed out is recorded, so MakeDosName avoids it afterwards.
        taken_.insert(name);
        given_[hostName] = name;
        return name;
    }

private:
    std::map<std::string, std::string> given_;
    std::set<std::string> taken_;
};

} // namespace

std::string ScriptDirectory(const std::string& directory) {
    // "sub/bin" becomes "sub\bin", the form compared with the project's directory texts.
    std::string text = directory;
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
}

namespace {

bool Inside(const std::string& path, const std::string& folder) {
    // Strictly below: a path equal to the folder is not inside it, so a link resolving to the root
    // itself counts as outside.
    return !folder.empty() && path.size() > folder.size() &&
           path.compare(0, folder.size(), folder) == 0 &&
           (platform::IsPathSeparator(folder.back()) ||
            platform::IsPathSeparator(path[folder.size()]));
}

const char* KindWord(platform::EntryType type) {
    // Used only for the refusal message; any other type gets the general wording.
    switch (type) {
    case platform::EntryType::kFifo:
        return "a FIFO";
    case platform::EntryType::kCharDevice:
    case platform::EntryType::kBlockDevice:
        return "a device";
    case platform::EntryType::kSocket:
        return "a socket";
    default:
        return "not a regular file";
    }
}

} // namespace

Status CollectSourceFiles(const std::string& root, const SourceOptions& options,
                          std::vector<SourceFile>& files, std::vector<std::string>& notes) {
    files.clear();
    const std::string base = ExpandFullPath(root);
    // Refused unless PathKind gives 1. The message says "not a directory" when there is no file
    // error or a second look gives 0; otherwise it describes LastFileError.
    if (PathKind(base.c_str()) != 1) {
        return FailedWith(LastFileError != 0 ? LastFileError : DosError::kPathNotFound,
                          platform::HostSpelling(root) + ": the source: " +
                              (LastFileError == 0 || PathKind(base.c_str()) == 0
                                   ? std::string("not a directory")
                                   : DescribeDosError(LastFileError)));
    }
    // The real root, against which link targets are judged.
    const std::string realBase = platform::HostRealPath(base.c_str());
    const bool rename = options.rename;
    // Host directory below the root -> its name on the disks, and the names inside each.
    std::map<std::string, std::string> dosDirectories{{"", ""}};
    std::map<std::string, DirectoryNames> names;
    Status failure;
    SearchOptions search;
    // Called for entries the search passes over by itself, with its reason. Only the first failure
    // is kept.
    search.skipped = [&](const std::string& path, const char* why) {
        if (!failure.ok()) {
            return;
        }
        if (options.skipLinks) {
            notes.push_back(platform::HostSpelling(path) + ": " + why + "; skipped");
        } else {
            failure =
                FailedWith(DosError::kAccessDenied, platform::HostSpelling(path) + ": " + why +
                                                        " (--skip-links passes over such links)");
        }
    };
    const Status walked = SearchFiles(
        (base + "/*.*").c_str(), kEveryEntry, true, true,
        [&](const std::string& directory, const DirEntry& entry) {
            // Once a failure is set, every later call returns false, which stops the walk.
            if (entry.name == "." || entry.name == ".." || !failure.ok()) {
                return failure.ok();
            }
            // The directory below the root, or "" for the root itself. Base "/src" with directory
            // "/src/a/b" gives "a/b".
            const std::string hostDir =
                directory.size() > base.size() ? directory.substr(base.size() + 1) : "";
            const std::string hostPath = platform::JoinPath(hostDir, entry.name);
            // Named in messages, and read from, as the host spells it.
            const std::string fullPath =
                platform::HostSpelling(platform::JoinPath(directory, entry.name));
            platform::HostFileInfo facts;
            const bool isFile = (entry.attributes & FileAttr::kDirectory) == 0;
            // Each non-directory must stat as a regular file. Devices, FIFOs, sockets and entries
            // that cannot be examined stop the walk.
            if (isFile && (!platform::HostStat(fullPath.c_str(), facts).ok() || !facts.isRegular)) {
                failure =
                    FailedWith(DosError::kAccessDenied, fullPath + ": " + KindWord(entry.type) +
                                                            "; only regular files can be laid out");
                return false;
            }
            if (entry.throughLink) {
                // A link is accepted only when its resolved target lies strictly inside the
                // resolved root. Its target is then read through the link path and named after the
                // link.
                const std::string target = platform::HostRealPath(fullPath.c_str());
                if (target.empty() || !Inside(target, realBase)) {
                    const std::string why =
                        "a link to " +
                        (target.empty() ? "nothing" : platform::HostSpelling(target)) +
                        ", outside the source tree";
                    if (!options.skipLinks) {
                        failure = FailedWith(DosError::kAccessDenied,
                                             fullPath + ": " + why +
                                                 " (--skip-links passes over such links)");
                        return false;
                    }
                    notes.push_back(fullPath + ": " + why + "; skipped");
                    return true;
                }
                notes.push_back(fullPath + ": a link to " + platform::HostSpelling(target) +
                                "; its file is laid out");
            }
            // Names are kept per host directory, so the same name in two folders is allowed.
            const std::string dosName = names[hostDir].NameFor(entry.name, rename);
            if (dosName.empty()) {
                failure = FailedWith(DosError::kAccessDenied,
                                     fullPath + ": not a DOS 8.3 name (or one already used in "
                                                "another case); --rename makes 8.3 names");
                return false;
            }
            const std::string dosDir = dosDirectories[hostDir];
            // A directory yields no SourceFile; it only records the DOS path its contents will
            // use.
            if ((entry.attributes & FileAttr::kDirectory) != 0) {
                dosDirectories[hostPath] = platform::JoinPath(dosDir, dosName);
                return true;
            }
            SourceFile file;
            file.hostPath = fullPath;
            file.directory = dosDir;
            file.name = dosName;
            // longName is kept only when the DOS name is not simply the lower-cased host name.
            if (dosName != script_values::ToLowerAscii(entry.name)) {
                file.longName = entry.name;
            }
            file.hostRelative = hostPath;
            file.size = facts.size;
            file.modified = static_cast<std::int64_t>(facts.modified);
            files.push_back(std::move(file));
            return true;
        },
        search);
    if (!failure.ok()) {
        return failure;
    }
    // A not-found result with no files falls through to the "holds no file" refusal below. A code
    // of -1 becomes a general failure.
    if (!walked.ok() && !(walked.code == DosError::kFileNotFound && files.empty())) {
        return FailedWith(walked.code == -1 ? DosError::kGeneralFailure : walked.code,
                          platform::HostSpelling(root) + ": the source tree cannot be read (" +
                              DescribeDosError(walked.code) + ")");
    }
    if (files.empty()) {
        return FailedWith(DosError::kFileNotFound,
                          platform::HostSpelling(root) + ": the source tree holds no file");
    }
    return Success();
}

void OrderByComponents(const InstallProject& project, std::vector<SourceFile>& files) {
    // Ranks are each component's place in project.Components, counted from 1. A file with no
    // matching entry, or whose entry's component is not listed, gets 0 and sorts first.
    std::map<const ComponentEntry*, int> rank;
    int place = 0;
    for (const ComponentEntry& component : project.Components) {
        rank[&component] = ++place;
    }
    // (directory text, installed name) -> the entry's component rank.
    std::map<std::pair<std::string, std::string>, int> entryRank;
    for (const FileEntry& entry : project.Files) {
        std::string dir;
        if (entry.Directory > 0 && entry.Directory <= project.Directories.size()) {
            dir = script_values::ToLowerAscii(project.Directories[entry.Directory - 1U]);
        } else if (entry.Directory != 0) {
            // Entries whose directory number is past the list are ignored.
            continue;
        }
        const auto found = rank.find(entry.Component);
        // emplace keeps the first entry seen for a repeated (directory, name).
        entryRank.emplace(std::make_pair(dir, script_values::ToLowerAscii(entry.Name)),
                          found == rank.end() ? 0 : found->second);
    }
    for (SourceFile& file : files) {
        const auto found = entryRank.find({ScriptDirectory(file.directory), file.name});
        file.componentRank = found == entryRank.end() ? 0 : found->second;
    }
    // Sorts by rank, then directory, then name, so each component's files stay together in
    // directory order.
    std::stable_sort(files.begin(), files.end(), [](const SourceFile& a, const SourceFile& b) {
        return std::tie(a.componentRank, a.directory, a.name) <
               std::tie(b.componentRank, b.directory, b.name);
    });
}

} // namespace qs::layout
