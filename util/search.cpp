#include "util/search.h"

#include "util/fileio.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace qs {
namespace {

constexpr std::uint8_t kKindBits = FileAttr::kHidden | FileAttr::kSystem | FileAttr::kDirectory;

// A directory that cannot be scanned: the codes DOS find-first gives for the same causes.
std::uint16_t ScanErrorFromErrno(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return DosError::kPathNotFound;
    case EACCES:
    case EPERM:
        return DosError::kAccessDenied;
    case EMFILE:
    case ENFILE:
        return DosError::kTooManyOpenFiles;
    default:
        return DosError::kGeneralFailure;
    }
}

struct FoundEntry {
    DirEntry entry;
    dev_t device = 0;
    ino_t inode = 0;
};

std::string JoinHostPath(const std::string& directory, const std::string& name) {
    if (directory.empty() || directory.back() == '/') {
        return directory + name;
    }
    return directory + '/' + name;
}

DirEntry EntryFromStat(const std::string& name, const struct stat& info) {
    DirEntry entry;
    entry.name = name;
    if (S_ISDIR(info.st_mode)) {
        entry.attributes |= FileAttr::kDirectory;
    } else {
        entry.attributes |= FileAttr::kArchive;
        entry.size =
            info.st_size > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<std::uint32_t>(info.st_size);
    }
    if ((info.st_mode & S_IWUSR) == 0) {
        entry.attributes |= FileAttr::kReadOnly;
    }
    if (name.size() > 1 && name.front() == '.' && name != "..") {
        entry.attributes |= FileAttr::kHidden;
    }
    entry.dosDateTime = DosDateTimeFromHost(static_cast<std::int64_t>(info.st_mtime));
    return entry;
}

// Hidden, system and directory entries come back only when the mask asks for their kind;
// read-only and archive never restrict. Volume labels do not exist on the host.
bool KindAllowed(std::uint8_t attributes, std::uint8_t mask) {
    return (attributes & kKindBits & ~mask) == 0;
}

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

// All entries of a directory that the mask admits, "." and ".." first (the root has neither,
// as on a DOS drive), the rest in name order. Returns 0 or the DOS code of the failure.
std::uint16_t ScanDirectory(const std::string& directory, std::uint8_t mask,
                            std::vector<FoundEntry>& found) {
    found.clear();
    std::unique_ptr<DIR, DirCloser> dir(opendir(directory.c_str()));
    if (!dir) {
        return ScanErrorFromErrno(errno);
    }
    std::vector<std::string> names;
    bool haveDots = false;
    errno = 0;
    while (const dirent* item = readdir(dir.get())) {
        std::string name = item->d_name;
        if (name == "." || name == "..") {
            haveDots = true;
            continue;
        }
        names.push_back(std::move(name));
    }
    if (errno != 0) {
        return ScanErrorFromErrno(errno);
    }
    std::sort(names.begin(), names.end());
    if (haveDots && directory != "/") {
        names.insert(names.begin(), {".", ".."});
    }
    for (const std::string& name : names) {
        struct stat info {};
        // A dangling link or an entry removed meanwhile has nothing to report.
        if (stat(JoinHostPath(directory, name).c_str(), &info) != 0) {
            continue;
        }
        DirEntry entry = EntryFromStat(name, info);
        if (KindAllowed(entry.attributes, mask)) {
            found.push_back(FoundEntry{std::move(entry), info.st_dev, info.st_ino});
        }
    }
    return DosError::kNone;
}

bool HasWildcard(std::string_view name) {
    return name.find_first_of("*?") != std::string_view::npos;
}

// Splits a full path into its directory (no trailing '/' except the root) and last part.
std::pair<std::string, std::string> SplitFullPath(const std::string& full) {
    const std::size_t slash = full.rfind('/');
    if (slash == std::string::npos) {
        return {std::string(), full};
    }
    std::string directory = slash == 0 ? std::string("/") : full.substr(0, slash);
    return {std::move(directory), full.substr(slash + 1)};
}

class Walker {
public:
    Walker(std::string mask, std::uint8_t callerAttributes, bool recurse, bool parentsFirst,
           const SearchCallback& callback)
        : mask_(std::move(mask)), callerAttributes_(callerAttributes),
          scanAttributes_(recurse ? callerAttributes | FileAttr::kDirectory : callerAttributes),
          recurse_(recurse), parentsFirst_(parentsFirst), callback_(callback) {}

    int Walk(const std::string& directory) {
        struct stat self {};
        const bool known = stat(directory.c_str(), &self) == 0;
        if (known) {
            ancestors_.emplace_back(self.st_dev, self.st_ino);
        }
        const int result = WalkEntries(directory);
        if (known) {
            ancestors_.pop_back();
        }
        return result;
    }

private:
    int WalkEntries(const std::string& directory) {
        std::vector<FoundEntry> entries;
        LastFileError = ScanDirectory(directory, scanAttributes_, entries);
        if (LastFileError == 0 && entries.empty()) {
            LastFileError = DosError::kFileNotFound;
        }
        if (LastFileError != 0) {
            return LastFileError;
        }
        for (const FoundEntry& found : entries) {
            LastFileError = 0;
            const DirEntry& entry = found.entry;
            const bool isDirectory = (entry.attributes & FileAttr::kDirectory) != 0;
            const bool eligible =
                (!isDirectory || (callerAttributes_ & FileAttr::kDirectory) != 0) &&
                MatchFileName(entry.name, mask_);
            if (parentsFirst_ && eligible && !callback_(directory, entry)) {
                return -1;
            }
            if (recurse_ && isDirectory && entry.name != "." && entry.name != ".." &&
                !IsAncestor(found)) {
                const int result = Walk(JoinHostPath(directory, entry.name));
                LastFileError = static_cast<std::uint16_t>(result);
                if (result != 0) {
                    return result;
                }
            }
            if (!parentsFirst_ && eligible && !callback_(directory, entry)) {
                return -1;
            }
        }
        LastFileError = 0;
        return 0;
    }

    // A link back to a directory being walked would make the walk endless.
    bool IsAncestor(const FoundEntry& found) const {
        return std::find(ancestors_.begin(), ancestors_.end(),
                         std::make_pair(found.device, found.inode)) != ancestors_.end();
    }

    std::string mask_;
    std::uint8_t callerAttributes_;
    std::uint8_t scanAttributes_;
    bool recurse_;
    bool parentsFirst_;
    const SearchCallback& callback_;
    std::vector<std::pair<dev_t, ino_t>> ancestors_;
};

// Pads a name or extension part to its width, folding A to Z only.
void FillPart(std::string_view source, char* part, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) {
        char c = i < source.size() ? source[i] : ' ';
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        part[i] = c;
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
    std::string text;
    if (path.empty() || path.front() != '/') {
        std::string cwd(PATH_MAX, '\0');
        if (getcwd(cwd.data(), cwd.size()) != nullptr) {
            text = cwd.c_str();
        } else {
            text = "/";
        }
        text += '/';
    }
    text += path;

    std::vector<std::string_view> parts;
    std::string_view rest(text);
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            if (!parts.empty()) {
                parts.pop_back();
            }
            continue;
        }
        parts.push_back(part);
    }
    std::string full;
    for (const std::string_view part : parts) {
        full += '/';
        full += part;
    }
    return full.empty() ? std::string("/") : full;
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

int SearchFiles(const char* pattern, std::uint8_t attributes, bool recurse, bool parentsFirst,
                const SearchCallback& callback) {
    const std::string full = ExpandFullPath(pattern != nullptr ? pattern : "");
    auto [directory, mask] = SplitFullPath(full);
    LastFileError = 0;
    Walker walker(std::move(mask), attributes, recurse, parentsFirst, callback);
    return walker.Walk(directory);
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
        std::vector<FoundEntry> entries;
        const std::uint8_t everyKind = FileAttr::kReadOnly | FileAttr::kHidden | FileAttr::kSystem |
                                       FileAttr::kDirectory | FileAttr::kArchive;
        LastFileError = ScanDirectory(directory, everyKind, entries);
        if (LastFileError != 0) {
            return -1;
        }
        for (const FoundEntry& found : entries) {
            if (MatchFileName(found.entry.name, name)) {
                return 0;
            }
        }
    } else {
        struct stat info {};
        if (stat(full.c_str(), &info) == 0) {
            return S_ISDIR(info.st_mode) ? 1 : 0;
        }
        const int error = errno;
        if (error != ENOENT) {
            LastFileError = ScanErrorFromErrno(error);
            return -1;
        }
        // Only the last part missing is "nothing found"; a missing directory on the way is a
        // path that does not exist.
        struct stat parent {};
        if (stat(directory.c_str(), &parent) != 0 || !S_ISDIR(parent.st_mode)) {
            LastFileError = DosError::kPathNotFound;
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
