// Listing directories: the one way the kit reads a directory. Entries come with their type as
// the directory itself reports it (no extra look-up), and with their facts (size, mode, time,
// identity) when asked. A Directory stays open while it is walked, so files and
// subdirectories are reached relative to it: nothing is looked up twice by path, and nothing
// but a regular file is ever opened for reading.
#pragma once

#include "platform/file.h"

#include <memory>
#include <string>
#include <vector>

namespace qs::platform {

struct DirectoryEntry {
    std::string name;
    // As the directory reports it; kUnknown where the file system does not say.
    EntryType type = EntryType::kUnknown;
    // Filled (facts.exists) only when the listing was asked for facts and they could be read.
    HostFileInfo facts;
};

enum class EntryFacts {
    kNone,   // names and types only
    kEntry,  // the entry itself (a link is a link)
    kTarget, // what a link leads to (a dangling link keeps facts.exists false)
};

// Every entry of the directory except "." and "..", in name order. Error 3 when the directory
// is missing.
HostResult ListDirectory(const char* path, std::vector<DirectoryEntry>& entries,
                         EntryFacts facts = EntryFacts::kNone);

// One open directory, read entry by entry.
class Directory {
public:
    Directory();
    ~Directory();
    Directory(Directory&& other) noexcept;
    Directory& operator=(Directory&& other) noexcept;
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;

    // Error 3 when the directory is missing, 5 when it may not be read.
    HostResult Open(const char* path);
    // A subdirectory of this one, never through a link.
    HostResult OpenChild(const std::string& name, Directory& child) const;
    bool isOpen() const;
    // The directory's own facts (its identity above all).
    HostResult Facts(HostFileInfo& info) const;

    // The next entry, never "." or ".."; false at the end (error() 0) or when reading failed.
    bool Next(DirectoryEntry& entry);
    std::uint16_t error() const;

    // Facts of one entry of this directory.
    HostResult EntryFactsOf(const std::string& name, HostFileInfo& info, bool followLinks) const;
    // Opens an entry of this directory for reading (a link is followed). It never waits:
    // should something other than a regular file be there, it is refused with 5 before a byte
    // is read. The descriptor is the caller's to close (HostClose).
    HostResult OpenFile(const std::string& name) const;
    // Removes an entry of this directory: a file, a link (never what it leads to) or an empty
    // directory, whatever its read-only mark.
    HostResult RemoveEntry(const std::string& name) const;
    // Lets the caller list and empty a subdirectory of this one that it owns but may not read
    // (nothing to do on a host without modes).
    void OpenUpChild(const std::string& name) const;
    // The same for an entry the caller has just seen to be a regular file itself (not a link):
    // the open does not look at it again. Should something else have taken its place
    // meanwhile, a link is refused and a FIFO or device still cannot make the open or a read
    // wait.
    HostResult OpenCheckedFile(const std::string& name) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace qs::platform
