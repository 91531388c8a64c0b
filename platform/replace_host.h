// The host primitives a replacement is built on: the facts of a target, creating a scratch
// file exclusively, putting it over the target, and finding the scratch files of runs that
// ended before committing. The policy that decides between them is platform/replace.cpp;
// nothing outside the platform calls these.
#pragma once

#include "platform/file.h"

#include <string>

namespace qs::platform::replace_host {

// What a target path leads to once every link is followed.
struct TargetFacts {
    std::string path; // where the bytes end up: the target, or the final target of its links
    bool exists = false;
    // The path stands for a stream or device of this process (standard output, a device
    // name): it is written where it is.
    bool stream = false;
    EntryType type = EntryType::kUnknown;
    bool readOnly = false; // the read-only mark
    unsigned mode = 0;     // what a replacing file keeps (the mode bits, or the attributes)
    unsigned owner = 0;
    unsigned group = 0;
};

// Follows `target` through its links and reads the facts of what is there. A missing entry
// is no failure (facts.exists false), but a missing stream is.
HostResult ExamineTarget(const std::string& target, TargetFacts& facts);
// 0 when the caller may write the existing file at `path`.
HostResult CanWrite(const std::string& path);
// What a new file gets where there was none (for TargetFacts::mode).
unsigned NewFileMode();
// Opens a stream, device or FIFO for writing where it is, never waiting for a reader.
HostResult OpenInPlace(const std::string& path);
// Creates `path` for writing, readable by the caller alone and marked as in use for as long
// as it stays open; 80 when the name exists.
HostResult CreateScratch(const std::string& path);
// Gives the open scratch file the kept mode and, where the host permits and `keepOwner` says
// so, the owner and group.
HostResult KeepMode(int fd, unsigned mode, bool keepOwner, unsigned owner, unsigned group);
// Moves the closed scratch file over `final` (with the kept mode where the host sets it on a
// closed file). `syncDirectory` makes the move durable at once where the host needs a sync of
// the folder for it.
HostResult PutInPlace(const std::string& scratch, const std::string& final, unsigned mode,
                      bool syncDirectory);
// Removes the file at `path` if it is a scratch file of a run that has ended: a regular file
// of the caller's, unchanged for a minute, that no live writer holds open.
void RemoveIfAbandoned(const std::string& path);

} // namespace qs::platform::replace_host
