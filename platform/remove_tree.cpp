// Removing a directory tree through the directory listing: every subdirectory is entered from
// its parent and never through a link, so nothing outside the tree is reached.
#include "platform/remove_tree.h"

#include "platform/directory.h"

#include <vector>

namespace qs::platform {

namespace {

// Empties `directory`, depth first. The first failure's DOS code, or 0; the rest is still
// attempted.
std::uint16_t EmptyDirectory(Directory& directory) {
    // Everything is listed before anything goes: a listing that changes under its reader
    // may skip entries.
    std::vector<DirectoryEntry> entries;
    DirectoryEntry entry;
    while (directory.Next(entry)) {
        entries.push_back(entry);
    }
    std::uint16_t first = directory.error();
    const auto note = [&first](std::uint16_t error) { first = first != 0 ? first : error; };
    for (DirectoryEntry& item : entries) {
        if (item.type == EntryType::kUnknown) {
            HostFileInfo info;
            if (const HostResult seen = directory.EntryFactsOf(item.name, info, false);
                !seen.ok()) {
                note(seen.error);
                continue;
            }
            item.type = info.type;
        }
        if (item.type == EntryType::kDirectory) {
            // A directory the program cannot list is opened for removal all the same.
            directory.OpenUpChild(item.name);
            Directory child;
            const HostResult opened = directory.OpenChild(item.name, child);
            note(opened.ok() ? EmptyDirectory(child) : opened.error);
        }
        if (const HostResult removed = directory.RemoveEntry(item.name); !removed.ok()) {
            note(removed.error);
        }
    }
    return first;
}

} // namespace

int RemoveTree(const std::string& path) {
    HostFileInfo info;
    if (const HostResult seen = HostStat(path.c_str(), info, false); !seen.ok()) {
        return seen.error;
    }
    if (info.isSymlink) {
        return DosError::kGeneralFailure; // the link is not the tree: what it leads to stays
    }
    if (!info.isDirectory) {
        return DosError::kPathNotFound;
    }
    std::uint16_t error = 0;
    {
        Directory directory;
        if (const HostResult opened = directory.Open(path.c_str()); !opened.ok()) {
            return opened.error;
        }
        error = EmptyDirectory(directory);
    }
    if (const HostResult removed = HostRemoveDirectory(path.c_str()); !removed.ok() && error == 0) {
        error = removed.error;
    }
    return error;
}

} // namespace qs::platform
