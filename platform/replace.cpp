// The replacement policy, the same on every host: what a target is decides how it is written.
// Each host supplies the primitives (platform/replace_host.h).
#include "platform/replace.h"

#include "platform/directory.h"
#include "platform/path.h"
#include "platform/replace_host.h"
#include "platform/unique_name.h"

#include <cctype>
#include <utility>
#include <vector>

namespace qs::platform {

namespace {

// Room for the scratch name's dot, suffix and random part within a 255-byte file name.
constexpr std::size_t kMaxScratchStem = 200;

// The name every scratch file of `final` starts with; the random part follows.
std::string ScratchStem(const std::string& final) {
    return "." + FileName(final).substr(0, kMaxScratchStem) + ".qs-";
}

bool IsScratchName(const std::string& name, const std::string& stem) {
    if (name.size() != stem.size() + 6 || !name.starts_with(stem)) {
        return false;
    }
    for (std::size_t i = stem.size(); i < name.size(); ++i) {
        if (std::isalnum(static_cast<unsigned char>(name[i])) == 0) {
            return false;
        }
    }
    return true;
}

// Scratch files of earlier runs that were killed before they committed or discarded: each
// run removes those of its own target, so they never pile up.
void RemoveAbandonedScratchFiles(const std::string& final) {
    const std::string directory = ParentPath(final);
    const std::string stem = ScratchStem(final);
    std::vector<DirectoryEntry> entries;
    if (!ListDirectory(directory.c_str(), entries).ok()) {
        return;
    }
    for (const DirectoryEntry& entry : entries) {
        if (IsScratchName(entry.name, stem)) {
            replace_host::RemoveIfAbandoned(JoinPath(directory, entry.name));
        }
    }
}

} // namespace

HostResult Replacement::Open(const std::string& target) {
    Discard();
    if (target.empty()) {
        return HostResult{-1, DosError::kPathNotFound};
    }
    replace_host::TargetFacts facts;
    if (const HostResult examined = replace_host::ExamineTarget(target, facts); !examined.ok()) {
        return examined;
    }
    if (facts.exists && facts.type == EntryType::kDirectory) {
        return HostResult{-1, DosError::kAccessDenied};
    }
    const bool special = facts.exists && facts.type != EntryType::kRegular;
    if (special && !facts.stream && facts.type != EntryType::kFifo &&
        facts.type != EntryType::kCharDevice) {
        return HostResult{-1,
                          DosError::kAccessDenied}; // block devices and sockets are never written
    }
    if (special || facts.stream) {
        // A FIFO or device, or a redirected standard output (the shell holds that file open):
        // written in place rather than replaced behind its reader's back.
        const HostResult opened = replace_host::OpenInPlace(facts.path);
        if (opened.ok()) {
            fd_ = static_cast<int>(opened.value);
            inPlace_ = true;
            final_ = std::move(facts.path);
        }
        return opened;
    }

    if (facts.exists) {
        // The read-only mark refuses even a user whom the host would let through.
        if (facts.readOnly) {
            return HostResult{-1, DosError::kAccessDenied};
        }
        if (const HostResult writable = replace_host::CanWrite(facts.path); !writable.ok()) {
            return writable;
        }
        permissions_ = facts.mode;
        owner_ = facts.owner;
        group_ = facts.group;
        keepOwner_ = true;
    } else {
        permissions_ = replace_host::NewFileMode();
    }

    RemoveAbandonedScratchFiles(facts.path);
    std::string scratch;
    const HostResult created = CreateUniquelyNamed(
        JoinPath(ParentPath(facts.path), ScratchStem(facts.path)),
        [](const std::string& name) { return replace_host::CreateScratch(name); }, scratch);
    if (!created.ok()) {
        Reset();
        return created;
    }
    fd_ = static_cast<int>(created.value);
    final_ = std::move(facts.path);
    scratch_ = std::move(scratch);
    return created;
}

HostResult Replacement::Prepare() {
    if (inPlace_ || (fd_ < 0 && !scratch_.empty())) {
        return HostResult{0, 0}; // written in place, or prepared already
    }
    if (fd_ < 0) {
        return HostResult{-1, DosError::kInvalidHandle}; // nothing open
    }
    HostResult result = replace_host::KeepMode(fd_, permissions_, keepOwner_, owner_, group_);
    if (result.ok()) {
        result = HostSync(fd_);
    }
    if (const HostResult closed = HostClose(std::exchange(fd_, -1)); !closed.ok() && result.ok()) {
        result = closed;
    }
    if (!result.ok()) {
        (void)HostUnlink(scratch_.c_str());
        Reset();
    }
    return result;
}

HostResult Replacement::Commit(bool syncDirectory) {
    if (fd_ < 0 && scratch_.empty()) {
        return HostResult{-1, DosError::kInvalidHandle}; // nothing open
    }
    if (inPlace_) {
        const HostResult synced = HostSync(fd_);
        const HostResult closed = HostClose(std::exchange(fd_, -1));
        return synced.ok() ? closed : synced;
    }
    if (const HostResult prepared = Prepare(); !prepared.ok()) {
        return prepared;
    }
    if (const HostResult put =
            replace_host::PutInPlace(scratch_, final_, permissions_, syncDirectory);
        !put.ok()) {
        (void)HostUnlink(scratch_.c_str());
        Reset();
        return put;
    }
    scratch_.clear(); // committed: nothing left to discard
    return HostResult{0, 0};
}

void Replacement::Discard() {
    if (fd_ >= 0) {
        (void)HostClose(fd_);
    }
    if (!scratch_.empty()) {
        (void)HostUnlink(scratch_.c_str());
    }
    Reset();
}

Replacement::Replacement(Replacement&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), inPlace_(other.inPlace_), keepOwner_(other.keepOwner_),
      permissions_(other.permissions_), owner_(other.owner_), group_(other.group_),
      final_(std::move(other.final_)), scratch_(std::move(other.scratch_)) {
    other.Reset();
}

Replacement& Replacement::operator=(Replacement&& other) noexcept {
    if (this != &other) {
        Discard();
        fd_ = std::exchange(other.fd_, -1);
        inPlace_ = other.inPlace_;
        keepOwner_ = other.keepOwner_;
        permissions_ = other.permissions_;
        owner_ = other.owner_;
        group_ = other.group_;
        final_ = std::move(other.final_);
        scratch_ = std::move(other.scratch_);
        other.Reset();
    }
    return *this;
}

void Replacement::Reset() {
    fd_ = -1;
    inPlace_ = false;
    keepOwner_ = false;
    permissions_ = 0;
    owner_ = 0;
    group_ = 0;
    final_.clear();
    scratch_.clear();
}

} // namespace qs::platform
