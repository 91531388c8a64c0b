// The Scan Disks engine: ScanFileFound and the per-disk driver.
#include "scan/scan.h"

#include "archive/arcv.h"
#include "platform/path.h"
#include "project/script_io.h"
#include "project/script_values.h"
#include "util/fileio.h"
#include "util/scoped_file.h"
#include "util/status.h"
#include "util/text.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace qs {

namespace {

// Directory texts in scripts separate levels with "\".
std::string ToScriptSeparators(std::string_view text) {
    std::string out(text);
    std::replace(out.begin(), out.end(), '/', '\\');
    return out;
}

// Ignoring the case of A to Z, and taking "/" and "\" as the same separator so a BitmapFile
// written either way leaves out its file.
bool SameRelativePath(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = LowerCase(a[i]);
        char y = LowerCase(b[i]);
        if (x == '/') {
            x = '\\';
        }
        if (y == '/') {
            y = '\\';
        }
        if (x != y) {
            return false;
        }
    }
    return true;
}

std::string JoinScriptPath(std::string_view dir, std::string_view name) {
    if (dir.empty()) {
        return std::string(name);
    }
    std::string out(dir);
    if (out.back() != '\\') {
        out += '\\';
    }
    out += name;
    return out;
}

// The directory text an old entry names, or false when its number is beyond the list.
bool OldDirectoryText(const std::vector<std::string>& directories, const FileEntry& entry,
                      std::string_view& text) {
    if (entry.Directory == 0) {
        text = {};
        return true;
    }
    if (entry.Directory > directories.size()) {
        return false;
    }
    text = directories[entry.Directory - 1U];
    return true;
}

} // namespace

const char* HostNameProblem(std::string_view name) {
    if (script_values::HasControlCharacter(name)) {
        return "the name holds a control character";
    }
    if (name.find('\\') != std::string_view::npos) {
        return "the name holds \"\\\"";
    }
    return nullptr;
}

const char* DirectoryTextProblem(std::string_view relativeDirectory) {
    if (script_values::HasControlCharacter(relativeDirectory)) {
        return "the directory name holds a control character";
    }
    if (relativeDirectory.find('\\') != std::string_view::npos) {
        return "a directory name holds \"\\\"";
    }
    if (!relativeDirectory.empty() && relativeDirectory.back() == ' ') {
        return "the directory name ends in a blank";
    }
    return nullptr;
}

const char* StoredNameProblem(std::string_view storedName) {
    if (script_values::HasControlCharacter(storedName)) {
        return "the name stored in the archive holds a control character";
    }
    if (storedName.find_first_of("\\/:") != std::string_view::npos ||
        storedName.find("..") != std::string_view::npos) {
        return "the name stored in the archive is a path";
    }
    if (KeyProblem(storedName) != nullptr) {
        return "the name stored in the archive cannot be a key: it is empty, or begins with "
               "\"[\", \";\" or a blank, or holds \"=\"";
    }
    return nullptr;
}

ExcludedNameList ExcludedNames(const InstallProject& project) {
    return {"INSTALL.EXE",
            "INSTALL.INF",
            "INSTALL.BIN",
            "ORV3D.BIN",
            project.Settings.Background.BitmapFile,
            project.Settings.Custom.InstallDll};
}

int AddDirectory(std::vector<std::string>& list, std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    const auto found = std::find(list.begin(), list.end(), text);
    if (found != list.end()) {
        return static_cast<int>(found - list.begin()) + 1;
    }
    list.emplace_back(text);
    return static_cast<int>(list.size());
}

// ---------------------------------------------------------------------------------------------

ScanContext::ScanContext(std::vector<std::string> oldDirectories, OwningList<FileEntry> oldFiles)
    : oldDirectories_(std::move(oldDirectories)) {
    oldFiles_.reserve(oldFiles.size());
    // Taken from the back, so each release is cheap; then put back in list order.
    while (!oldFiles.empty()) {
        oldFiles_.push_back(oldFiles.ReleaseAt(oldFiles.Count() - 1));
    }
    std::reverse(oldFiles_.begin(), oldFiles_.end());
    if (oldFiles_.empty()) {
        return;
    }
    // A power of two at least twice the entries, so a probe sequence stays short.
    std::size_t slots = 2;
    while (slots < 2 * oldFiles_.size()) {
        slots *= 2;
    }
    oldIndex_.assign(slots, OldSlot{kNoOld, 0, 0});
    // Inserted in list order, so entries of one key follow one another along their sequence.
    for (std::size_t i = 0; i < oldFiles_.size(); ++i) {
        std::string_view dir;
        if (!OldDirectoryText(oldDirectories_, *oldFiles_[i], dir)) {
            continue;
        }
        const std::uint32_t hash = OldKeyHash(dir, oldFiles_[i]->SourceName);
        std::size_t slot = hash & (slots - 1);
        while (oldIndex_[slot].position != kNoOld) {
            slot = (slot + 1) & (slots - 1);
        }
        oldIndex_[slot] = OldSlot{static_cast<std::uint32_t>(i), hash, oldFiles_[i]->Directory};
    }
}

FileEntry* ScanContext::FindOld(std::string_view dir, std::string_view name) {
    lastFound_ = kNoOld;
    if (oldIndex_.empty()) {
        return nullptr;
    }
    const std::uint32_t hash = OldKeyHash(dir, name);
    const std::size_t mask = oldIndex_.size() - 1;
    for (std::size_t slot = hash & mask; oldIndex_[slot].position != kNoOld;
         slot = (slot + 1) & mask) {
        const OldSlot& candidate = oldIndex_[slot];
        // An entry already taken has left its key with the new list: it is passed over unread.
        const FileEntry* entry = oldFiles_[candidate.position].get();
        if (candidate.hash != hash || entry == nullptr || entry->SourceName != name) {
            continue;
        }
        const std::string_view text = candidate.directory == 0
                                          ? std::string_view()
                                          : oldDirectories_[candidate.directory - 1U];
        if (text == dir) {
            lastFound_ = candidate.position;
            return oldFiles_[candidate.position].get();
        }
    }
    return nullptr;
}

void ScanContext::MoveFoundToNew() {
    if (lastFound_ == kNoOld || !oldFiles_[lastFound_]) {
        return;
    }
    newFiles.Append(std::move(oldFiles_[lastFound_]));
    lastFound_ = kNoOld;
}

std::uint32_t ScanContext::OldKeyHash(std::string_view dir, std::string_view name) {
    const std::size_t hash = std::hash<std::string_view>{}(dir)*0x9E3779B97F4A7C15ULL ^
                             std::hash<std::string_view>{}(name);
    return static_cast<std::uint32_t>(hash ^ hash >> 32);
}

const ScanContext::DirectoryTexts& ScanContext::TextsOf(const std::string& directory) {
    if (textsKnown_ && directory == texts_.host) {
        return texts_;
    }
    texts_.host = directory;
    std::string_view rel;
    if (directory.size() > rootLength) {
        rel = std::string_view(texts_.host).substr(rootLength);
        if (!rel.empty() && (rel.front() == '/' || rel.front() == '\\')) {
            rel.remove_prefix(1);
        }
    }
    texts_.relative = rel;
    texts_.excludePrefix = ToScriptSeparators(rel);
    texts_.script = script_values::ToLowerAscii(texts_.excludePrefix);
    texts_.shownPrefix = JoinScriptPath(texts_.script, {});
    texts_.excludePrefix = JoinScriptPath(texts_.excludePrefix, {});
    texts_.number = -1;
    textsKnown_ = true;
    return texts_;
}

int ScanContext::NumberOfCurrentDirectory() {
    if (texts_.number < 0) {
        texts_.number = AddNewDirectory(texts_.script);
    }
    return texts_.number;
}

void ScanContext::ForgetTexts() {
    textsKnown_ = false;
    texts_.number = -1;
}

bool ScanContext::DirectoryNumberFits(std::string_view dir) {
    return dir.empty() || newDirectories.size() < kMaxDirectoryNumber || FindNewDirectory(dir) != 0;
}

int ScanContext::FindNewDirectory(std::string_view dir) {
    // Texts appended to the list directly are indexed when they are first needed.
    for (; indexed_ < newDirectories.size(); ++indexed_) {
        newDirectoryIndex_.try_emplace(newDirectories[indexed_], static_cast<int>(indexed_) + 1);
    }
    const auto found = newDirectoryIndex_.find(dir);
    return found == newDirectoryIndex_.end() ? 0 : found->second;
}

int ScanContext::AddNewDirectory(std::string_view dir) {
    if (dir.empty()) {
        return 0;
    }
    // The same numbering as AddDirectory, through the index.
    if (const int number = FindNewDirectory(dir); number != 0) {
        return number;
    }
    // Not found, so every text before it is indexed; the next lookup indexes this one.
    newDirectories.emplace_back(dir);
    return static_cast<int>(newDirectories.size());
}

void ScanContext::Skip(const std::string& path, std::string_view why) {
    if (callbacks.skipped) {
        callbacks.skipped(path, std::string(why));
    }
}

// ---------------------------------------------------------------------------------------------

namespace {

// Counts a file left out and reports it by its full host path.
void Refuse(ScanContext& context, const std::string& directory, const DirEntry& entry,
            const char* why) {
    ++context.refusedFiles;
    if (context.callbacks.refused) {
        context.callbacks.refused(platform::JoinPath(directory, entry.name), why);
    }
}

const char* KindName(platform::EntryType type) {
    switch (type) {
    case platform::EntryType::kFifo:
        return "a FIFO";
    case platform::EntryType::kCharDevice:
        return "a character device";
    case platform::EntryType::kBlockDevice:
        return "a block device";
    case platform::EntryType::kSocket:
        return "a socket";
    default:
        return "not a regular file";
    }
}

// Both archive questions about a found file, asked of a regular file only: it is opened once,
// relative to the directory being walked, and never waited for. Anything else is recorded as
// a plain file without being touched.
ArcvProbe ProbeFound(const std::string& directory, const DirEntry& entry, ScanContext& context) {
    if (entry.type != platform::EntryType::kRegular &&
        entry.type != platform::EntryType::kUnknown) {
        const std::string full = platform::JoinPath(directory, entry.name);
        context.Skip(full,
                     std::string(KindName(entry.type)) + ": recorded as a plain file, not opened");
        return ArcvProbe{};
    }
    if (entry.handle != kInvalidHandle) {
        return ProbeArcv(entry.handle); // opened by the walk
    }
    Expected<FileHandle> opened = OpenFoundFile(directory, entry);
    if (!opened.ok()) {
        ArcvProbe probe;
        probe.headerResult = opened.status().code; // refused as unreadable, naming the file
        return probe;
    }
    const ScopedFile file(*opened);
    return ProbeArcv(file.get());
}

// Why a file that was read cannot be recorded as it is: the archive probe could not read it,
// its size does not fit the script's signed 32-bit column, or its directory would need a
// number beyond 16 bits. Empty when it can; `size` is then what the entry records (the
// archive's unpacked size, else the file's; nothing for a later volume).
std::string ValueProblem(const ArcvProbe& probe, const DirEntry& entry, std::string_view dir,
                         ScanContext& context, std::uint32_t& size) {
    if (probe.headerResult > 0 && probe.headerResult < 500) {
        return "the file cannot be read (" + DescribeDosError(probe.headerResult) + ")";
    }
    if (!probe.continuation) {
        const bool archive = probe.headerResult == kArcvOk;
        if (archive) {
            size = probe.header.UnpackedSize;
        } else {
            // Asked only now: an archive's own size is never needed.
            const Expected<std::uint32_t> fileSize = FoundFileSize(entry);
            if (!fileSize.ok()) {
                return "the file cannot be read (" + fileSize.status().Message() + ")";
            }
            size = *fileSize;
        }
        if (size > static_cast<std::uint32_t>(INT32_MAX)) {
            return std::string(archive ? "the archive holds" : "the file is") +
                   " 2 GiB or more; a script holds sizes below 2 GiB";
        }
    }
    if (!context.DirectoryNumberFits(dir)) {
        return "its directory would be number 65,536 or beyond; a script numbers 65,535";
    }
    return {};
}

// A found file that is not left out: update the old entry that matches, or add a new one.
// `name` is the script's form of the entry's name.
void RecordFile(const std::string& directory, const ScanContext::DirectoryTexts& texts,
                const std::string& name, const DirEntry& entry, ScanContext& context) {
    // Nothing that would not survive in the script is recorded, not even its directory.
    if (const char* why = DirectoryTextProblem(texts.relative); why != nullptr) {
        Refuse(context, directory, entry, why);
        return;
    }
    if (const char* why = HostNameProblem(entry.name); why != nullptr) {
        Refuse(context, directory, entry, why);
        return;
    }
    const std::string& dir = texts.script;
    FileEntry* found = context.FindOld(dir, name);
    if (found == nullptr && !context.addNew) {
        return;
    }
    const ArcvProbe probe = ProbeFound(directory, entry, context);
    std::uint32_t size = 0;
    if (const std::string why = ValueProblem(probe, entry, dir, context, size); !why.empty()) {
        Refuse(context, directory, entry, why.c_str());
        return;
    }
    const bool archive = !probe.continuation && probe.headerResult == kArcvOk;
    if (found != nullptr) {
        found->Disk = context.diskNumber;
        found->Directory = static_cast<std::uint16_t>(context.NumberOfCurrentDirectory());
        if (!probe.continuation) {
            found->Archive = archive;
            found->Size = static_cast<std::int32_t>(size);
            context.MoveFoundToNew();
        }
        return;
    }
    if (archive) {
        if (const char* why = StoredNameProblem(probe.header.StoredName); why != nullptr) {
            Refuse(context, directory, entry, why);
            return;
        }
    } else if (!probe.continuation) {
        // A plain file's name becomes its key.
        if (const char* why = KeyProblem(name); why != nullptr) {
            Refuse(context, directory, entry, why);
            return;
        }
    }
    const auto number = static_cast<std::uint16_t>(context.NumberOfCurrentDirectory());
    if (probe.continuation) {
        return; // its directory is listed, no entry is made
    }
    FileEntry added;
    added.SourceName = name;
    added.Disk = context.diskNumber;
    added.Directory = number;
    if (archive) {
        SetField(added.Name, probe.header.StoredName);
        added.Archive = true;
    } else {
        added.Name = name;
        added.Archive = false;
    }
    // The size the walk or the archive gave: asking the file layer again would read the name
    // as a wildcard pattern.
    added.Size = static_cast<std::int32_t>(size);
    context.newFiles.Append(std::move(added));
}

// Whether the file `name` in the directory of `texts` is one of the names left out: the same
// as comparing the excluded name with the file's relative path, without building that path.
bool Excluded(const ScanContext& context, const ScanContext::DirectoryTexts& texts,
              std::string_view name) {
    const std::string_view prefix = texts.excludePrefix;
    return std::any_of(context.excludedNames.begin(), context.excludedNames.end(),
                       [&](const std::string& excluded) {
                           const std::string_view text = excluded;
                           return !text.empty() && text.size() == prefix.size() + name.size() &&
                                  SameRelativePath(text.substr(0, prefix.size()), prefix) &&
                                  SameRelativePath(text.substr(prefix.size()), name);
                       });
}

} // namespace

bool ScanFileFound(const std::string& directory, const DirEntry& entry, ScanContext& context) {
    const ScanContext::DirectoryTexts& texts = context.TextsOf(directory);
    const std::string name = script_values::ToLowerAscii(entry.name);

    if (context.callbacks.progress && !context.callbacks.progress(texts.shownPrefix + name, 0)) {
        context.stopRequested = true;
    }

    if (!context.exclude || !Excluded(context, texts, entry.name)) {
        RecordFile(directory, texts, name, entry, context);
    }

    if (context.callbacks.fileDone && !context.callbacks.fileDone()) {
        context.stopRequested = true;
    }
    return !context.stopRequested;
}

// ---------------------------------------------------------------------------------------------

namespace {

std::vector<std::string> TakeDirectories(InstallProject& project, bool rebuild) {
    std::vector<std::string> directories = std::move(project.Directories);
    project.Directories.clear();
    if (rebuild) {
        directories.clear();
    }
    return directories;
}

OwningList<FileEntry> TakeFiles(InstallProject& project, bool rebuild) {
    OwningList<FileEntry> files = std::move(project.Files);
    project.Files.Clear();
    if (rebuild) {
        files.Clear();
    }
    return files;
}

} // namespace

ScanSession::ScanSession(InstallProject& project, const ScanOptions& options,
                         ScanCallbacks callbacks, std::string scanPath)
    : project_(project), context_(TakeDirectories(project, options.Rebuild && !options.UpdateOnly),
                                  TakeFiles(project, options.Rebuild && !options.UpdateOnly)),
      path_(std::move(scanPath)) {
    context_.excludedNames = ExcludedNames(project);
    context_.addNew = !options.UpdateOnly;
    context_.exclude = options.ExcludeOwnFiles;
    context_.callbacks = std::move(callbacks);
    for (const DiskLabel& disk : project.Disks) {
        oldLabels_.push_back(disk.Label);
    }
}

ScanSession::~ScanSession() {
    Finish();
}

std::string ScanSession::ProposedLabel() const {
    const auto number = static_cast<std::size_t>(context_.diskNumber);
    return number < oldLabels_.size() ? oldLabels_[number] : std::string();
}

Status ScanSession::ScanDisk(std::string_view label, std::string_view path) {
    if (finished_ || context_.stopRequested) {
        return FailedWith(-1);
    }
    DiskLabel disk;
    SetField(disk.Label, label);
    newDisks_.Append(std::move(disk));

    path_ = ExpandFullPath(path);
    context_.rootLength = path_.size();
    context_.ForgetTexts();
    context_.refusedFiles = 0;
    const std::string pattern = platform::JoinPath(path_, "*.*");
    SearchOptions search;
    search.skipped = [this](const std::string& skippedPath, const char* why) {
        context_.Skip(skippedPath, why);
    };
    // Every file is probed, so the walk opens each once and takes its facts from it.
    search.openFiles = true;
    Status result = SearchFiles(
        pattern.c_str(),
        FileAttr::kReadOnly | FileAttr::kHidden | FileAttr::kSystem | FileAttr::kArchive, true,
        true,
        [this](const std::string& directory, const DirEntry& entry) {
            return ScanFileFound(directory, entry, context_);
        },
        search);
    ++context_.diskNumber;
    // A complete walk that had to leave files out did not record the whole disk.
    if (result.ok() && context_.refusedFiles > 0) {
        return FailedWith(kScanNamesRefused);
    }
    return result;
}

void ScanSession::Finish() {
    if (finished_) {
        return;
    }
    finished_ = true;
    project_.Disks = std::move(newDisks_);
    project_.Directories = std::move(context_.newDirectories);
    project_.Files = std::move(context_.newFiles);
    // The old entries not found go with the context.
}

ScanResult RunScanDisks(InstallProject& project, const ScanOptions& options,
                        const ScanCallbacks& callbacks, const std::string& scanPath) {
    ScanResult result;
    ScanSession session(project, options, callbacks, scanPath);
    if (callbacks.begin) {
        callbacks.begin();
    }
    while (!session.Cancelled()) {
        DiskPrompt prompt;
        prompt.offeredLabels = session.OfferedLabels();
        prompt.label = session.ProposedLabel();
        prompt.path = session.NextPath();
        prompt.diskNumber = session.DiskNumber();
        if (!callbacks.nextDisk || !callbacks.nextDisk(prompt)) {
            break;
        }
        const Status scanned = session.ScanDisk(prompt.label, prompt.path);
        ++result.disksScanned;
        if (!scanned.ok()) {
            ++result.disksWithErrors;
            if (callbacks.diskError) {
                callbacks.diskError(session.DiskNumber() - 1, scanned.code);
            }
        }
    }
    result.cancelled = session.Cancelled();
    result.scanPath = session.NextPath();
    if (callbacks.end) {
        callbacks.end();
    }
    session.Finish();
    return result;
}

} // namespace qs
