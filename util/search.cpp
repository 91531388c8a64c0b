#include "util/search.h"

#include "platform/directory.h"
#include "platform/path.h"
#include "util/fileio.h"
#include "util/text.h"

#include <algorithm>
#include <ctime>
#include <unordered_set>
#include <utility>
#include <vector>

namespace qs {
namespace {

constexpr std::uint8_t kKindBits = FileAttr::kHidden | FileAttr::kSystem | FileAttr::kDirectory;

bool HiddenName(std::string_view name) {
    return name.size() > 1 && name.front() == '.' && name != "..";
}

std::uint32_t SaturatedSize(std::uint64_t size) {
    return size > 0xFFFFFFFFULL ? 0xFFFFFFFFU : static_cast<std::uint32_t>(size);
}

struct FoundEntry {
    DirEntry entry;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    // A regular file whose facts come from its open handle when its turn comes.
    bool pending = false;
};

// Read-only, hidden and archive marks and the time of an entry whose facts were read.
DirEntry EntryFromFacts(std::string name, const platform::HostFileInfo& info) {
    DirEntry entry;
    entry.name = std::move(name);
    entry.type = info.type;
    if (info.isDirectory) {
        entry.attributes |= FileAttr::kDirectory;
    } else {
        entry.attributes |= FileAttr::kArchive;
        entry.size = SaturatedSize(info.size);
    }
    if ((info.permissions & 0200U) == 0) {
        entry.attributes |= FileAttr::kReadOnly;
    }
    if (HiddenName(entry.name)) {
        entry.attributes |= FileAttr::kHidden;
    }
    entry.dosDateTime = DosDateTimeFromHost(static_cast<std::int64_t>(info.modified));
    return entry;
}

// Hidden, system and directory entries come back only when the mask asks for their kind;
// read-only and archive never restrict. Volume labels do not exist on the host.
bool KindAllowed(std::uint8_t attributes, std::uint8_t mask) {
    return (attributes & kKindBits & ~mask) == 0;
}

void Skip(const SkipCallback& skipped, const std::string& directory, const std::string& name,
          const char* why) {
    if (skipped) {
        skipped(platform::JoinPath(directory, name), why);
    }
}

// All entries of an open directory that the mask admits, "." and ".." first (the root has
// neither, as on a DOS drive), the rest in name order. A link to a file stands for the file;
// a link to a directory is never followed (it could lead anywhere, back up the tree or out of
// it) and neither is a dangling link: both are reported as skipped. Returns 0 or the DOS code.
std::uint16_t ScanDirectory(platform::Directory& dir, const std::string& path, std::uint8_t mask,
                            const SearchOptions& options, std::vector<FoundEntry>& found) {
    const SkipCallback& skipped = options.skipped;
    found.clear();
    std::vector<platform::DirectoryEntry> items;
    platform::DirectoryEntry item;
    while (dir.Next(item)) {
        items.push_back(std::move(item));
    }
    if (dir.error() != 0) {
        return dir.error();
    }
    std::sort(items.begin(), items.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    if (path != "/") {
        std::vector<platform::DirectoryEntry> dots(2);
        dots[0].name = ".";
        dots[1].name = "..";
        items.insert(items.begin(), std::make_move_iterator(dots.begin()),
                     std::make_move_iterator(dots.end()));
    }
    found.reserve(items.size());
    for (platform::DirectoryEntry& listed : items) {
        if (options.openFiles && listed.type == platform::EntryType::kRegular) {
            // Nothing is looked up by name: the file is opened when its turn comes, and only
            // the hidden mark, from the name, can keep it out now.
            FoundEntry& pending = found.emplace_back();
            pending.entry.name = std::move(listed.name);
            pending.entry.type = platform::EntryType::kRegular;
            pending.entry.attributes = FileAttr::kArchive;
            if (HiddenName(pending.entry.name)) {
                pending.entry.attributes |= FileAttr::kHidden;
            }
            pending.entry.directory = &dir;
            pending.entry.factsRead = false;
            pending.pending = true;
            if (!KindAllowed(pending.entry.attributes, mask)) {
                found.pop_back();
            }
            continue;
        }
        platform::HostFileInfo info;
        if (!dir.EntryFactsOf(listed.name, info, false).ok()) {
            continue; // removed meanwhile
        }
        const bool link = info.isSymlink;
        if (link) {
            platform::HostFileInfo target;
            if (!dir.EntryFactsOf(listed.name, target, true).ok()) {
                Skip(skipped, path, listed.name, "a link that leads nowhere");
                continue;
            }
            if (target.isDirectory) {
                Skip(skipped, path, listed.name, "a link to a directory, not followed");
                continue;
            }
            info = target;
        }
        DirEntry entry = EntryFromFacts(std::move(listed.name), info);
        entry.directory = &dir;
        entry.throughLink = link;
        if (KindAllowed(entry.attributes, mask)) {
            found.push_back(FoundEntry{std::move(entry), info.device, info.inode, false});
        }
    }
    return DosError::kNone;
}

bool HasWildcard(std::string_view name) {
    return name.find_first_of("*?") != std::string_view::npos;
}

// Splits a full path into its directory (no trailing '/' except the root) and last part.
std::pair<std::string, std::string> SplitFullPath(const std::string& full) {
    const std::size_t slash = platform::LastPathSeparator(full);
    if (slash == std::string::npos) {
        return {std::string(), full};
    }
    // A root keeps its separator ("/", "C:\\", "\\\\?\\C:\\"): without it, some name another place.
    const std::size_t root = platform::PathRootLength(full);
    std::string directory = full.substr(0, slash < root ? root : slash);
    return {std::move(directory), full.substr(slash + 1)};
}

struct IdentityHash {
    std::size_t operator()(const std::pair<std::uint64_t, std::uint64_t>& id) const {
        return std::hash<std::uint64_t>()(id.first * 0x9E3779B97F4A7C15ULL ^ id.second);
    }
};

// Opens a pending regular file for its turn, without reading its facts (the callback asks for
// what it needs: FoundFileSize); closes it when the turn is over. A file that cannot be opened
// gets its facts by name instead, and the callback finds no handle.
class OpenedFile {
public:
    OpenedFile(const platform::Directory& dir, FoundEntry& found) : entry_(found.entry) {
        if (!found.pending) {
            return;
        }
        if (const auto opened = dir.OpenCheckedFile(found.entry.name); opened.ok()) {
            found.entry.handle = static_cast<FileHandle>(opened.value);
            return;
        }
        platform::HostFileInfo info;
        (void)dir.EntryFactsOf(found.entry.name, info, false);
        const platform::Directory* directory = found.entry.directory;
        found.entry = EntryFromFacts(std::move(found.entry.name), info);
        found.entry.directory = directory;
    }
    ~OpenedFile() {
        if (entry_.handle != kInvalidHandle) {
            (void)platform::HostClose(entry_.handle);
            entry_.handle = kInvalidHandle;
        }
    }
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

private:
    DirEntry& entry_;
};

class Walker {
public:
    Walker(std::string mask, std::uint8_t callerAttributes, bool recurse, bool parentsFirst,
           const SearchCallback& callback, const SearchOptions& options)
        : mask_(std::move(mask)), callerAttributes_(callerAttributes),
          scanAttributes_(recurse ? callerAttributes | FileAttr::kDirectory : callerAttributes),
          recurse_(recurse), parentsFirst_(parentsFirst), callback_(callback), options_(options),
          skipped_(options.skipped) {}

    Status WalkFrom(const std::string& path) {
        platform::Directory dir;
        if (const auto opened = dir.Open(path.c_str()); !opened.ok()) {
            return FailedWith(opened.error == DosError::kFileNotFound ? DosError::kPathNotFound
                                                                      : opened.error);
        }
        const int result = Walk(dir, path);
        return result == 0 ? Success() : FailedWith(result);
    }

private:
    // 0, -1 when the callback stopped the walk, or the DOS code of the scan that failed.
    int Walk(platform::Directory& dir, const std::string& path) {
        platform::HostFileInfo self;
        if (dir.Facts(self).ok()) {
            visited_.insert({self.device, self.inode});
        }
        std::vector<FoundEntry> entries;
        const std::uint16_t listed = ScanDirectory(dir, path, scanAttributes_, options_, entries);
        if (listed != 0) {
            return listed;
        }
        if (entries.empty()) {
            return DosError::kFileNotFound;
        }
        for (FoundEntry& found : entries) {
            const OpenedFile turn(dir, found);
            const DirEntry& entry = found.entry;
            const bool isDirectory = (entry.attributes & FileAttr::kDirectory) != 0;
            const bool eligible =
                (!isDirectory || (callerAttributes_ & FileAttr::kDirectory) != 0) &&
                MatchFileName(entry.name, mask_);
            if (parentsFirst_ && eligible && !callback_(path, entry)) {
                return -1;
            }
            if (recurse_ && isDirectory && entry.name != "." && entry.name != "..") {
                if (visited_.count({found.device, found.inode}) != 0) {
                    // The same directory mounted twice: its files are recorded once.
                    Skip(skipped_, path, entry.name, "a directory already scanned");
                } else {
                    platform::Directory child;
                    const auto opened = dir.OpenChild(entry.name, child);
                    int result = opened.error;
                    if (opened.ok()) {
                        result = Walk(child, platform::JoinPath(path, entry.name));
                    } else {
                        // The walk ends with the code; the directory is named so the caller
                        // can say which one.
                        Skip(skipped_, path, entry.name, "a directory that cannot be read");
                    }
                    if (result != 0) {
                        return result;
                    }
                }
            }
            if (!parentsFirst_ && eligible && !callback_(path, entry)) {
                return -1;
            }
        }
        return 0;
    }

    std::string mask_;
    std::uint8_t callerAttributes_;
    std::uint8_t scanAttributes_;
    bool recurse_;
    bool parentsFirst_;
    const SearchCallback& callback_;
    const SearchOptions& options_;
    const SkipCallback& skipped_;
    // Every directory walked so far, by identity: none is walked twice.
    std::unordered_set<std::pair<std::uint64_t, std::uint64_t>, IdentityHash> visited_;
};

// Pads a name or extension part to its width, folding A to Z only.
void FillPart(std::string_view source, char* part, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) {
        part[i] = LowerCase(i < source.size() ? source[i] : ' ');
    }
}

void SplitName(std::string_view text, char (&name)[8], char (&extension)[4]) {
    const std::size_t dot = text.find('.');
    const std::string_view namePart = text.substr(0, dot);
    const std::string_view extPart = dot == std::string_view::npos ? "." : text.substr(dot);
    FillPart(namePart.substr(0, 8), name, 8);
    FillPart(extPart.substr(0, 4), extension, 4);
}

bool MatchPart(const char* name, const char* pattern, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) {
        if (pattern[i] == '*') {
            return true;
        }
        if (pattern[i] != '?' && pattern[i] != name[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string ExpandFullPath(std::string_view path) {
    return platform::HostFullPath(path);
}

bool MatchFileName(std::string_view name, std::string_view pattern) {
    char nameBase[8];
    char nameExt[4];
    char patternBase[8];
    char patternExt[4];
    SplitName(name, nameBase, nameExt);
    SplitName(pattern, patternBase, patternExt);
    return MatchPart(nameBase, patternBase, 8) && MatchPart(nameExt, patternExt, 4);
}

Status SearchFiles(const char* pattern, std::uint8_t attributes, bool recurse, bool parentsFirst,
                   const SearchCallback& callback) {
    return SearchFiles(pattern, attributes, recurse, parentsFirst, callback, SearchOptions{});
}

Status SearchFiles(const char* pattern, std::uint8_t attributes, bool recurse, bool parentsFirst,
                   const SearchCallback& callback, const SearchOptions& options) {
    const std::string full = ExpandFullPath(pattern != nullptr ? pattern : "");
    auto [directory, mask] = SplitFullPath(full);
    Walker walker(std::move(mask), attributes, recurse, parentsFirst, callback, options);
    return walker.WalkFrom(directory);
}

Expected<std::uint32_t> FoundFileSize(const DirEntry& entry) {
    if (entry.factsRead || entry.handle == kInvalidHandle) {
        return entry.size;
    }
    platform::HostFileInfo info;
    if (const auto seen = platform::HostFstat(entry.handle, info); !seen.ok()) {
        return FailedWith(seen.error);
    }
    if (!info.isRegular) {
        return FailedWith(DosError::kAccessDenied);
    }
    return SaturatedSize(info.size);
}

Expected<FileHandle> OpenFoundFile(const std::string& directory, const DirEntry& entry) {
    const bool regular = entry.type == platform::EntryType::kRegular;
    if (!regular && entry.type != platform::EntryType::kUnknown) {
        return FailedWith(DosError::kAccessDenied); // only regular files are ever opened
    }
    // A regular file the walk has just looked at is opened without a second look.
    const auto opened =
        entry.directory != nullptr
            ? (regular && !entry.throughLink ? entry.directory->OpenCheckedFile(entry.name)
                                             : entry.directory->OpenFile(entry.name))
            : platform::HostOpenRegular(platform::JoinPath(directory, entry.name).c_str());
    if (!opened.ok()) {
        return FailedWith(opened.error);
    }
    return static_cast<FileHandle>(opened.value);
}

int PathKind(const char* path) {
    LastFileError = 0;
    const std::string original = path != nullptr ? path : "";
    const std::string full = ExpandFullPath(original);
    if (full == "/") {
        return 1;
    }
    const auto [directory, name] = SplitFullPath(full);
    const bool trailingSlash = !original.empty() && original.back() == '/';

    if (HasWildcard(name)) {
        std::vector<platform::DirectoryEntry> entries;
        const auto listed = platform::ListDirectory(directory.c_str(), entries);
        if (!listed.ok()) {
            LastFileError = listed.error;
            return -1;
        }
        for (const platform::DirectoryEntry& found : entries) {
            if (MatchFileName(found.name, name)) {
                return 0;
            }
        }
    } else {
        platform::HostFileInfo info;
        const auto seen = platform::HostStat(full.c_str(), info);
        if (seen.ok()) {
            return info.isDirectory ? 1 : 0;
        }
        if (seen.error != DosError::kFileNotFound) {
            LastFileError = seen.error;
            return -1;
        }
    }
    LastFileError = trailingSlash ? DosError::kPathNotFound : DosError::kFileNotFound;
    return -1;
}

std::uint32_t DosDateTimeFromHost(std::int64_t secondsSinceEpoch) {
    const std::time_t when = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm local{};
    if (localtime_r(&when, &local) == nullptr || local.tm_year < 80) {
        return (1u << 5 | 1u) << 16; // 1 January 1980, 00:00:00
    }
    if (local.tm_year > 207) {
        return 0xFF9FBF7Du; // 31 December 2107, 23:59:58
    }
    const std::uint32_t date = static_cast<std::uint32_t>(local.tm_year - 80) << 9 |
                               static_cast<std::uint32_t>(local.tm_mon + 1) << 5 |
                               static_cast<std::uint32_t>(local.tm_mday);
    const std::uint32_t time = static_cast<std::uint32_t>(local.tm_hour) << 11 |
                               static_cast<std::uint32_t>(local.tm_min) << 5 |
                               static_cast<std::uint32_t>(local.tm_sec / 2);
    return date << 16 | time;
}

} // namespace qs
