// Safe replacement of a file: the one way the kit writes an output file. A replacement is
// opened for a target path, written through its handle and then either committed or, when it
// is dropped or discarded, thrown away without a trace.
//
// The policy, by what the target path names when the replacement is opened:
//   regular file    the bytes go to a private scratch file (mode 0600 from its creation, a
//                   unique name beside the target); Commit flushes and syncs it, gives it the
//                   target's mode and, where the host permits, its owner and group, and
//                   renames it over the target. A target without write permission for its
//                   owner (the read-only mark) or for the caller is refused and left as it is.
//   nothing         the same, and the new file gets the mode a new file normally gets.
//   symbolic link   the link stays; its final target is replaced by the rule above, and a
//                   dangling link gets its target created.
//   FIFO, character device, standard output (/dev/stdout, /dev/fd/N, /proc/.../fd/N)
//                   written in place, never renamed over or truncated; a FIFO without a reader
//                   is refused at once instead of blocking.
//   directory, block device, socket   refused (access denied).
// Any failure removes the scratch file and leaves the target as it was; nothing counts as
// written before Commit succeeded. Scratch names are drawn at random, so leftovers of an
// interrupted run never make a later replacement fail; the next replacement of the same target
// removes them once they are a minute old and no live writer holds them. Date, time and attributes
// belong only on a regular file the replacement created: ask CreatesRegularFile() before setting
// them.
//
// Usage:
//     platform::Replacement out;
//     if (auto opened = out.Open(path); !opened.ok()) return opened.error;
//     ... write to out.handle() ...
//     if (auto done = out.Commit(); !done.ok()) return done.error;   // else nothing changed
#pragma once

#include "platform/file.h"

#include <string>

namespace qs::platform {

// A host that will not replace a file in use (a running program on Windows) has the
// replacement move the old file aside under a name beside it and put the new one in its place;
// the old copy cannot go while it runs. This removes such copies of `target`: a program that
// replaces itself calls it at its next start. Nothing to do where files in use are replaced.
void RemoveSetAsideCopies(const std::string& target);

class Replacement {
public:
    Replacement() = default;
    ~Replacement() { Discard(); }
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;
    Replacement(Replacement&& other) noexcept;
    Replacement& operator=(Replacement&& other) noexcept;

    // Decides by the policy above and opens what is to be written. On failure nothing exists
    // and the target is untouched.
    HostResult Open(const std::string& target);
    // The slow part of Commit ahead of it: the scratch file gets its mode and owner, is synced
    // and closed, but does not replace the target yet; a following Commit only renames it. So a
    // set of files prepared one after the other changes over in quick succession. Nothing to
    // do for in-place writes. A failure discards the bytes.
    HostResult Prepare();
    // Makes the written bytes the target's. A failure discards them and leaves the target.
    // `syncDirectory` false leaves the sync of the target's folder to a later commit there.
    HostResult Commit(bool syncDirectory = true);
    // Closes and removes the scratch file (a no-op after Commit or for in-place writes).
    void Discard();

    bool isOpen() const { return fd_ >= 0; }
    int handle() const { return fd_; }
    // True when the bytes go straight into the target (FIFO, device, standard output).
    bool inPlace() const { return inPlace_; }
    // True when Commit leaves a regular file made by this replacement at finalPath().
    bool CreatesRegularFile() const { return !inPlace_; }
    // Where the bytes end up: the target, or the final target of a link.
    const std::string& finalPath() const { return final_; }
    const std::string& scratchPath() const { return scratch_; }

private:
    void Reset();

    int fd_ = -1;
    bool inPlace_ = false;
    bool keepOwner_ = false;
    unsigned permissions_ = 0;
    unsigned owner_ = 0;
    unsigned group_ = 0;
    std::string final_;
    std::string scratch_;
};

} // namespace qs::platform
