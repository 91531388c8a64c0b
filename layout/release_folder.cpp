/*
 * Keeps one release folder replaced whole or not at all. Open resolves OUTPUT, makes any missing
 * folders above it, takes a lock file beside it, clears staging folders left by killed runs,
 * checks what OUTPUT holds, and makes a private staging folder with release and scratch inside.
 * The caller builds into release() and then calls Commit, which syncs the release, leaves the
 * script-pending marker in it and exchanges it with OUTPUT; ScriptSaved removes that marker once
 * the script is written. The destructor always removes the staging folder and releases the lock,
 * and removes the parents Open made only when Commit never succeeded.
 */
#include "layout/release_folder.h"

#include "layout/host_steps.h"
#include "platform/directory.h"
#include "platform/exchange.h"
#include "platform/file.h"
#include "platform/path.h"
#include "platform/remove_tree.h"
#include "util/fileio.h"
#include "util/search.h"

#include <cctype>

namespace qs::layout {

namespace {

// The staging folders of a layout into OUTPUT: ".NAME.quill-layout-" and six characters, with
// ".old" when it holds a replaced release.
constexpr const char* kStagingTag = ".quill-layout-";
// Leftovers of an earlier version, which staged inside OUTPUT itself.
constexpr const char* kInnerStagingPrefix = ".quill-layout-";

// Accepts the prefix, then six letters or digits, optionally followed by ".old". With prefix
// ".out.quill-layout-", the name ".out.quill-layout-a1B2c3.old" leaves "a1B2c3.old", which is cut
// to "a1B2c3" and passes. A five-character or punctuated tail fails. The lock
// ".out.quill-layout.lock" never matches, because it differs from the prefix at the last
// character.
bool IsStagingName(const std::string& name, const std::string& prefix) {
    if (name.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    std::string rest = name.substr(prefix.size());
    if (rest.size() == 10 && rest.compare(6, 4, ".old") == 0) {
        rest.resize(6);
    }
    if (rest.size() != 6) {
        return false;
    }
    for (const char c : rest) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
            return false;
        }
    }
    return true;
}

// Checked before a tree is removed, so an entry with a staging name that is reported as a link is
// left alone.
bool IsDirectoryNotLink(const std::string& path) {
    platform::HostFileInfo info;
    return platform::HostStat(path.c_str(), info, false).ok() && info.isDirectory &&
           !info.isSymlink;
}

// An entry an earlier layout puts in OUTPUT: diskN, diskN.img, the renamed list, the marker.
bool IsReleaseEntry(const std::string& name) {
    if (name == kRenamedListName || name == kScriptPendingName) {
        return true;
    }
    // "disk" must be followed by at least one digit and then by nothing or ".img". So "disk12" and
    // "disk3.img" pass, while "disk", "diskA" and "disk1.iso" do not.
    if (name.compare(0, 4, "disk") != 0) {
        return false;
    }
    std::size_t at = 4;
    while (at < name.size() && std::isdigit(static_cast<unsigned char>(name[at])) != 0) {
        ++at;
    }
    return at > 4 && (at == name.size() || name.substr(at) == ".img");
}

// The host spells full paths with its own separators.
std::string ParentOf(const std::string& path) {
    // "/a/b" gives "/a", "/a" gives the root "/", and a path with no separator comes back
    // unchanged. ResolvedPath relies on that to see when it can climb no further.
    const auto slash = platform::LastPathSeparator(path);
    if (slash == std::string::npos) {
        return path;
    }
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const auto slash = platform::LastPathSeparator(path);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

// Climbs up the full path until the host resolves a prefix, gathering the names it climbed over in
// rest. For "/x/y/new/sub", where only "/x/y" exists and it resolves to "/r/y", rest becomes
// "/new/sub" and the result is "/r/y/new/sub".
std::string ResolvedPath(const std::string& path) {
    std::string full = ExpandFullPath(path);
    std::string rest;
    // The longest existing part, resolved; the missing names after it as they are.
    while (true) {
        const std::string real = platform::HostRealPath(full.c_str());
        if (!real.empty()) {
            // A resolved root ends in a separator, and dropping it keeps the join from doubling
            // it: "/" with "/new" gives "/new".
            const bool root = !real.empty() && platform::IsPathSeparator(real.back());
            return rest.empty() ? real : (root ? real.substr(0, real.size() - 1) : real) + rest;
        }
        const auto slash = platform::LastPathSeparator(full);
        if (slash == std::string::npos || ParentOf(full) == full) {
            return {};
        }
        std::string part = "/";
        part += full.substr(slash + 1);
        rest.insert(0, part);
        full = ParentOf(full);
    }
}

// Compares text only, so both paths should already be resolved. The character after the folder
// must be a separator unless the folder ends in one. So "/a/bc" is not inside "/a/b", but "/a/b/c"
// is.
bool IsSameOrInside(const std::string& path, const std::string& folder) {
    if (path.empty() || folder.empty()) {
        return false;
    }
    if (path == folder) {
        return true;
    }
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           (platform::IsPathSeparator(folder.back()) ||
            platform::IsPathSeparator(path[folder.size()]));
}

// The staging folder goes even after a successful Commit. Made parents are removed in reverse
// order, deepest first, so each one's child has already gone.
ReleaseFolder::~ReleaseFolder() {
    if (!staging_.empty()) {
        (void)platform::RemoveTree(staging_);
    }
    lock_.Release();
    if (!committed_) {
        for (auto made = madeParents_.rbegin(); made != madeParents_.rend(); ++made) {
            (void)platform::HostRemoveDirectory(made->c_str());
        }
    }
}

Status ReleaseFolder::Open(const std::string& output, bool force,
                           std::vector<std::string>& warnings) {
    // The lock, the staging folder and the release all live in OUTPUT's parent, so the final
    // exchange happens within one folder.
    output_ = ExpandFullPath(output);
    const std::string shown = platform::HostSpelling(output); // in messages
    const std::string name = NameOf(output_);
    // A root path has no name of its own and no parent to build beside, so it is refused.
    if (name.empty() || ParentOf(output_) == output_) {
        return FailedWith(DosError::kAccessDenied, shown + ": cannot be replaced by a release");
    }
    parent_ = ParentOf(output_);

    platform::HostFileInfo info;
    const bool exists = platform::HostStat(output_.c_str(), info).ok();
    if (exists && !info.isDirectory) {
        return FailedWith(DosError::kAccessDenied, shown + ": not a directory");
    }
    if (exists && (info.permissions & 0200U) == 0) {
        return FailedWith(DosError::kAccessDenied, shown + ": read-only");
    }

    // The folders above OUTPUT, made as needed and removed again should the run fail.
    for (std::size_t at = 1; at <= parent_.size(); ++at) {
        if (at != parent_.size() && !platform::IsPathSeparator(parent_[at])) {
            continue;
        }
        const std::string part = parent_.substr(0, at);
        platform::HostFileInfo seen;
        if (platform::HostStat(part.c_str(), seen).ok()) {
            if (!seen.isDirectory) {
                return FailedWith(DosError::kPathNotFound,
                                  platform::HostSpelling(part) + ": not a directory");
            }
            continue;
        }
        if (const auto made = platform::HostMakeDirectory(part.c_str()); !made.ok()) {
            return FailedWith(made.error, platform::HostSpelling(part) + ": cannot be made (" +
                                              DescribeDosError(made.error) + ")");
        }
        madeParents_.push_back(part);
    }
    // The new release is written in the parent, not in OUTPUT, so the parent is what must be
    // writable.
    if (!platform::HostCanWrite(parent_.c_str()).ok()) {
        return FailedWith(DosError::kAccessDenied,
                          platform::HostSpelling(parent_) +
                              ": read-only (the new release is built there, beside " + shown + ")");
    }

    const std::string lockPath = parent_ + "/." + name + ".quill-layout.lock";
    bool held = false;
    std::string holder;
    const std::string note =
        "quill layout, process " + std::to_string(platform::CurrentProcessId());
    // When another process holds the lock, held is set and the refusal names the holder's note, or
    // the lock path if the note is empty.
    if (const auto locked = lock_.Acquire(lockPath, note, held, holder); !locked.ok()) {
        if (held) {
            return FailedWith(
                DosError::kAccessDenied,
                shown + ": another layout is writing it (" +
                    (holder.empty() ? "its lock is " + platform::HostSpelling(lockPath) : holder) +
                    ")");
        }
        return FailedWith(locked.error, platform::HostSpelling(lockPath) + ": cannot be locked (" +
                                            DescribeDosError(locked.error) + ")");
    }

    // Stale staging folders of killed runs: ours by their name, and no run is using them, as
    // this one holds the lock.
    const std::string stagingPrefix = "." + name + kStagingTag;
    std::vector<platform::DirectoryEntry> entries;
    // If the parent cannot be listed, stale folders are simply left in place.
    if (platform::ListDirectory(parent_.c_str(), entries).ok()) {
        for (const platform::DirectoryEntry& found : entries) {
            const std::string& entry = found.name;
            const std::string path = parent_ + "/" + entry;
            if (IsStagingName(entry, stagingPrefix) && IsDirectoryNotLink(path)) {
                (void)platform::RemoveTree(path);
            }
        }
    }
    if (exists) {
        if (const platform::HostResult listed = platform::ListDirectory(output_.c_str(), entries);
            !listed.ok()) {
            return FailedWith(listed.error, shown + ": cannot be read");
        }
        for (const platform::DirectoryEntry& found : entries) {
            const std::string& entry = found.name;
            const std::string path = output_ + "/" + entry;
            // Inner staging leftovers are removed and skipped before any other test, so an OUTPUT
            // holding only them counts as empty.
            if (IsStagingName(entry, kInnerStagingPrefix) && IsDirectoryNotLink(path)) {
                (void)platform::RemoveTree(path);
                continue;
            }
            // The warning is queued before the force test, so it is already in warnings even when
            // the run then stops because OUTPUT is not empty.
            if (entry == kScriptPendingName) {
                warnings.push_back(
                    "the last layout into " + shown +
                    " was stopped before it saved the script, so the script given is older "
                    "than the release there (whose disk 1 holds the newer script)");
            }
            if (!force) {
                return FailedWith(DosError::kFileExists,
                                  shown + ": not empty (--force replaces an earlier release)");
            }
            // With force, every entry must look like something a layout makes. The marker itself
            // qualifies, so a release left unfinished can still be replaced.
            if (!IsReleaseEntry(entry)) {
                std::string why = output;
                why += ": holds ";
                why += entry;
                why += ", which no layout made; --force replaces only an earlier release (disk "
                       "folders, images, ";
                why += kRenamedListName;
                why += ")";
                return FailedWith(DosError::kFileExists, why);
            }
        }
    }

    // The host chooses a unique name under stagingPrefix and writes it into staging_. On failure
    // staging_ is cleared, so the destructor removes nothing.
    if (const auto made = platform::HostMakePrivateDirectory(parent_, stagingPrefix, staging_);
        !made.ok()) {
        staging_.clear();
        return FailedWith(made.error, platform::HostSpelling(parent_) +
                                          ": the staging folder cannot be made (" +
                                          DescribeDosError(made.error) + ")");
    }
    release_ = staging_ + "/release";
    scratch_ = staging_ + "/scratch";
    // A failure here leaves staging_ set, so the destructor still removes the half-made staging
    // folder.
    for (const std::string* folder : {&release_, &scratch_}) {
        if (Status made = MakeDirectories(*folder); !made.ok()) {
            return made;
        }
    }
    return Success();
}

Status ReleaseFolder::Commit() {
    // The sync and the marker both come before the exchange, so the release that takes OUTPUT's
    // place already carries the marker.
    if (const auto synced = platform::SyncFolder(release_); !synced.ok()) {
        return FailedWith(synced.error, platform::HostSpelling(release_) + ": cannot be synced (" +
                                            DescribeDosError(synced.error) + ")");
    }
    const std::string marker = release_ + "/" + kScriptPendingName;
    // Create-new fails if a marker is already present. The handle is needed only to create the
    // file, so it is closed at once.
    if (const auto made = platform::HostCreateNew(marker.c_str(), 0644); made.ok()) {
        (void)platform::HostClose(static_cast<int>(made.value));
    } else {
        return FailedWith(made.error, platform::HostSpelling(marker));
    }
    std::string old;
    if (const auto exchanged = platform::ExchangeFolders(release_, output_, old); !exchanged.ok()) {
        return FailedWith(exchanged.error, platform::HostSpelling(output_) +
                                               ": the new release could not take its place (" +
                                               DescribeDosError(exchanged.error) +
                                               "); the old one is unchanged");
    }
    // From here the destructor keeps the parents Open made, since OUTPUT now lives inside them.
    committed_ = true;
    // old is empty when no earlier release was exchanged out. It is removed only when it differs
    // from the release path.
    if (!old.empty() && old != release_) {
        (void)platform::RemoveTree(old);
    }
    return Success();
}

void ReleaseFolder::ScriptSaved() {
    // Removes the marker from OUTPUT, where the exchange carried it; a failed unlink is ignored.
    const std::string marker = output_ + "/" + kScriptPendingName;
    (void)platform::HostUnlink(marker.c_str());
}

} // namespace qs::layout
