// Directory search with DOS wildcards over the host's directories, and the path-kind test the
// launcher uses. The search returns its result; PathKind reports through LastFileError, like
// the file wrappers.
#pragma once

#include "platform/directory.h"
#include "util/expected.h"
#include "util/fileio.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace qs {

// Attribute bits of a directory entry.
namespace FileAttr {
inline constexpr std::uint8_t kReadOnly = 0x01;
inline constexpr std::uint8_t kHidden = 0x02;
inline constexpr std::uint8_t kSystem = 0x04;
inline constexpr std::uint8_t kVolumeLabel = 0x08;
inline constexpr std::uint8_t kDirectory = 0x10;
inline constexpr std::uint8_t kArchive = 0x20;
} // namespace FileAttr

// One entry as a directory scan returns it. On the host: read-only when the owner may not
// write, hidden when the name begins with a dot (except "." and ".."), archive for every
// regular file; there are no volume labels.
struct DirEntry {
    std::uint8_t attributes = 0;
    std::uint32_t dosDateTime = 0; // packed DOS date (high word) and time (low word)
    std::uint32_t size = 0;        // saturates at 0xFFFFFFFF for larger files
    std::string name;
    // What the entry is (a link to a file is the file). FIFOs, devices and sockets come as
    // files of their directory size; only a regular file may be opened (OpenFoundFile).
    platform::EntryType type = platform::EntryType::kUnknown;
    // The directory being walked, during the callback only.
    const platform::Directory* directory = nullptr;
    // Reached through a link (the facts are the link target's).
    bool throughLink = false;
    // With SearchOptions::openFiles: the regular file, open for reading at its start, during
    // the callback only (the walk closes it); kInvalidHandle when it could not be opened.
    FileHandle handle = kInvalidHandle;
    // False for a file opened by the walk: size, time and read-only mark were not read
    // (FoundFileSize asks the open file for its size).
    bool factsRead = true;
};

// Sees the directory being scanned (full path, no trailing '/' except the root) and the entry.
// Returns true to go on, false to stop the whole search.
using SearchCallback = std::function<bool(const std::string& directory, const DirEntry& entry)>;
// Sees an entry the walk passed over: its full host path and why.
using SkipCallback = std::function<void(const std::string& path, const char* why)>;

// Absolute, lexically normalised host path ("." and ".." resolved, repeated '/' collapsed, no
// trailing '/' except for the root). Relative paths are taken from the current directory. No
// case change and no cutting to 8.3, which would break case-sensitive host names.
std::string ExpandFullPath(std::string_view path);

// True when an 8.3 name matches a DOS wildcard pattern: name part (8) and extension part with
// its dot (4) compared separately, padded with blanks, ignoring ASCII case; '?' is exactly one
// character, '*' ends the comparison of its part.
bool MatchFileName(std::string_view name, std::string_view pattern);

// Walks the directory of `pattern` (whose last part is the wildcard mask), reporting every
// entry whose kind is allowed by `attributes` and whose name matches the mask. With `recurse`
// every subdirectory is walked when its entry comes up. The walk stays in the tree and never
// waits: a link to a directory is not followed, no directory is walked twice (one mounted in
// two places), and nothing is opened but directories and, when asked, regular files; those
// passed over, and dangling links, go to SearchOptions::skipped. With `parentsFirst` a
// directory is reported before its contents, otherwise after. Entries of one directory come
// in name order, "." and ".." first. Succeeds after a complete walk; fails with -1 when the
// callback stopped it, or with the DOS code of the scan that failed (2 when the start directory
// has no entry of the asked kinds, 3 when it does not exist).
Status SearchFiles(const char* pattern, std::uint8_t attributes, bool recurse, bool parentsFirst,
                   const SearchCallback& callback);
struct SearchOptions {
    // Sees the entries passed over (links to directories, dangling links, directories met
    // twice).
    SkipCallback skipped;
    // Opens every regular file for the callback (DirEntry::handle) without looking it up by
    // name or reading its facts: a walker that reads every file touches each only once, and
    // asks for the size only of the files that need it (FoundFileSize).
    bool openFiles = false;
};
Status SearchFiles(const char* pattern, std::uint8_t attributes, bool recurse, bool parentsFirst,
                   const SearchCallback& callback, const SearchOptions& options);

// The size of an entry the walk reported (saturating at 0xFFFFFFFF): the one it read, or for a
// file it opened without reading its facts, the open file's. Error 5 when that is no longer a
// regular file (something took its place after the directory was read).
Expected<std::uint32_t> FoundFileSize(const DirEntry& entry);

// Opens an entry the walk reported in `directory` for reading (relative to the open directory
// during the callback): only a regular file, and never waiting (error 5 for anything else).
// The handle is the caller's to close.
Expected<FileHandle> OpenFoundFile(const std::string& directory, const DirEntry& entry);

// 1 existing directory (or the root), 0 existing file or a wildcard pattern that matches
// something, -1 with LastFileError 3 (missing directory, or a missing path given with a
// trailing '/'), 2 (missing file) or the code of the failing lookup.
int PathKind(const char* path);

// Packs a host time stamp as a DOS date and time in local time; times before 1980 become
// 1 January 1980 and times after 2107 the last representable moment.
std::uint32_t DosDateTimeFromHost(std::int64_t secondsSinceEpoch);

} // namespace qs
