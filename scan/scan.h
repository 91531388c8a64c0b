// The Scan Disks engine: builds a project's disk, directory and file lists from the distribution
// disks themselves, without any window.
//
// A scan walks every file below the place given for each disk and records which disk and which
// subdirectory it lies on and its size; for an ARCV archive it records the name and unpacked
// size of the file stored inside, and a later volume of a split archive is skipped. Entries the
// project already has keep their settings (component, copy rule, file type, overhead); they are
// recognised by source name and directory and take the place in the order where they are found.
// Entries not found on any scanned disk are dropped when the scan finishes.
//
// Directory texts use "\" between levels and are in lower case (the installer reads them), like
// source names. Files on the host keep their case on disk; the texts in the project do not.
//
// Two ways to drive it:
//
//  1. RunScanDisks: the whole command in one call, for the editor and `quill scan` alike. It
//     asks for each disk through ScanCallbacks::nextDisk (the Insert Disk dialog, or a list of
//     disks on a command line), scans it, reports a disk that did not scan completely through
//     diskError (the caller shows kScanErrorText, or its own words), and replaces the lists at
//     the end. A window shows its progress window in `begin` and closes it in `end`.
//
//  2. ScanSession, disk by disk, for a caller that knows its disks beforehand:
//
//         ScanSession session(project, options, callbacks);   // callbacks.nextDisk unused
//         for each disk: session.ScanDisk(label, path) (not ok: the disk was not scanned
//             completely)
//         session.Finish();            // Disks, Directories and Files replaced
//
// Scanning calls ScanCallbacks::progress before every file (the text to show) and
// ScanCallbacks::fileDone after every file, which is where a window pumps its events so that it
// is painted and its Cancel button works. Either answering false stops the scan after the
// current file; ScanDisk then fails with -1 and Cancelled() is true. RequestCancel() does the
// same from a Cancel button.
//
// The caller marks the project modified as soon as the options are confirmed, and takes the
// main window's fields into the settings before the session starts (BitmapFile and InstallDll
// are read when it starts). Single-threaded; callbacks must not start another scan.
#pragma once

#include "project/project.h"
#include "util/search.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qs {

// The options dialog's transfer record, in control order. Exactly one of the first three is set;
// UpdateOnly wins over Rebuild, which wins over UpdateAndAdd, should a caller set more.
struct ScanOptions {
    bool UpdateAndAdd = true;    // keep matching entries, add new files
    bool Rebuild = false;        // empty the directory and file lists first, then add every file
    bool UpdateOnly = false;     // keep matching entries, add nothing
    bool ExcludeOwnFiles = true; // leave out the ExcludedNames
};

// Shown by the caller when a disk did not scan completely (a missing path, a place without any
// file, a stop by the user).
inline constexpr const char* kScanErrorText = "Error scanning files.";
// First line of the progress window while a scan runs.
inline constexpr const char* kScanningText = "Scanning...";

inline constexpr std::size_t kExcludedNameCount = 6;
using ExcludedNameList = std::array<std::string, kExcludedNameCount>;

// "INSTALL.EXE", "INSTALL.INF", "INSTALL.BIN", "ORV3D.BIN", then the project's BitmapFile and
// InstallDll as they stand now. Each is compared, ignoring the case of A to Z, with a found
// file's path below the scanned place ("\" or "/" between levels); an empty one matches nothing.
ExcludedNameList ExcludedNames(const InstallProject& project);

// What the caller offers and receives at the prompt for the next disk.
struct DiskPrompt {
    std::vector<std::string> offeredLabels; // the project's disk labels before the scan
    std::string label;                      // proposed; the answer
    std::string path;                       // proposed (the last place scanned); the answer
    int diskNumber = 0;                     // the disk asked for, from 0
};

struct ScanCallbacks {
    // RunScanDisks only: once the old lists were taken from the project, before the first
    // prompt (a window shows its progress window here).
    std::function<void()> begin;
    // Asks for the next disk: fill in label and path and answer true to scan it, false to end
    // the scan ("&Close"). Used by RunScanDisks only.
    std::function<bool(DiskPrompt& prompt)> nextDisk;
    // Before every file is examined: its path below the scanned place ("\" between levels,
    // lower case) and the meter's percent (0; a scan does not know how many files follow).
    // False stops the scan after this file.
    std::function<bool(std::string_view text, int percent)> progress;
    // After every file: the place to pump events. False stops the scan after this file.
    std::function<bool()> fileDone;
    // A disk that did not scan completely: its number and the search result (-1 when stopped,
    // kScanNamesRefused, else a DOS code). RunScanDisks only; the caller shows kScanErrorText.
    std::function<void(int diskNumber, int searchResult)> diskError;
    // RunScanDisks only: after the last disk, before the lists are replaced (a window closes
    // its progress window here, so the main window is enabled again when they change).
    std::function<void()> end;
    // A file that was not recorded because it cannot be written to a script as it is (a name
    // that would not survive there, a size of 2 GiB or more, a 65,536th directory) or could
    // not be read: its full host path and why. The scan goes on with the next file.
    std::function<void(const std::string& path, const std::string& reason)> refused;
    // An entry the scan passed over or recorded without reading it: its full host path and
    // why. Links to directories are not followed (the scan stays on its disk), dangling links
    // and directories met a second time are skipped; FIFOs, devices and sockets are recorded
    // as plain files of their directory size without ever being opened (a file that cannot be
    // read goes to `refused`). The scan goes on.
    std::function<void(const std::string& path, const std::string& reason)> skipped;
};

// The highest directory number a script's FILES line can hold.
inline constexpr std::size_t kMaxDirectoryNumber = 65535;

// ScanDisk's result for a disk that was walked completely but held files the scan refused to
// record (the Windows code for a bad file name, the commonest cause).
inline constexpr int kScanNamesRefused = 123;

// Why a name found on a disk cannot be recorded, or null when it can. A host file name becomes
// a source name and, for a plain file, the entry's key; a directory becomes a DIRECTORIES text;
// an archive's stored name becomes the entry's key, and names the file the installer writes.
// None may hold a control character (a line end would add lines to the script) or a "\"
// (read as a level by the installer); a key must read back (KeyReadsBack); a directory text
// must not end in a blank (the saved line loses it); a stored name must not hold "/", ":" or
// "..", which would let an archive name a file outside its directory.
const char* HostNameProblem(std::string_view name);
const char* DirectoryTextProblem(std::string_view relativeDirectory);
const char* StoredNameProblem(std::string_view storedName);

// Directory number of `text` in `list`: 0 for the empty text; otherwise its 1-based position,
// appending the text when it is not yet there.
int AddDirectory(std::vector<std::string>& list, std::string_view text);

// State shared by the disk walk and ScanFileFound.
class ScanContext {
public:
    // Takes the old directory and file lists; entries move out of them as they are found.
    ScanContext(std::vector<std::string> oldDirectories, OwningList<FileEntry> oldFiles);

    ExcludedNameList excludedNames;
    bool addNew = true;
    bool exclude = true;
    std::uint16_t diskNumber = 0;
    // Length of the full host path of the place being scanned.
    std::size_t rootLength = 0;
    std::vector<std::string> newDirectories;
    OwningList<FileEntry> newFiles;
    ScanCallbacks callbacks;
    // Set when a callback asked to stop; the walk ends after the current file.
    bool stopRequested = false;
    // Files of the current disk that were refused.
    int refusedFiles = 0;

    const std::vector<std::string>& OldDirectories() const { return oldDirectories_; }
    // The first old entry still waiting whose SourceName equals `name` exactly and whose
    // directory is `dir`: number 0 with `dir` empty, or number n with old directory text n equal
    // to `dir` (a number beyond the old list matches nothing). Null when there is none.
    FileEntry* FindOld(std::string_view dir, std::string_view name);
    // Moves the entry FindOld answered last to the end of the new list.
    void MoveFoundToNew();
    int AddNewDirectory(std::string_view dir);
    // Whether `dir` has, or would get, a directory number that a script can hold (16 bits).
    bool DirectoryNumberFits(std::string_view dir);
    // Notes an entry passed over or recorded unread (ScanCallbacks::skipped).
    void Skip(const std::string& path, std::string_view why);

    // The texts of the directory a found file lies in, worked out once per directory (the
    // walk reports the files of one directory one after the other).
    struct DirectoryTexts {
        std::string host;          // full host path, as the walk reports it
        std::string_view relative; // of `host`, below the scanned place
        std::string script;        // `relative` with "\" between levels, lower case
        std::string shownPrefix;   // `script` and a "\" ahead of a file name, or empty
        std::string excludePrefix; // the same in the case of the host
        int number = -1;           // of `script` in newDirectories, once known
    };
    // The texts of `directory`; valid until the next call.
    const DirectoryTexts& TextsOf(const std::string& directory);
    // The directory number of the texts TextsOf gave last (AddNewDirectory, remembered).
    int NumberOfCurrentDirectory();
    // Forgets the texts worked out (the next disk may be scanned from another place).
    void ForgetTexts();

private:
    // Hashes texts by view, so a lookup copies no text.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    // Position of each text of newDirectories, so a disk with many directories is not
    // searched through once per file.
    std::unordered_map<std::string, int, TextHash, std::equal_to<>> newDirectoryIndex_;
    std::size_t indexed_ = 0; // texts of newDirectories in the index
    // The number of `dir` among the new directories, or 0.
    int FindNewDirectory(std::string_view dir);
    static std::uint32_t OldKeyHash(std::string_view dir, std::string_view name);

    std::vector<std::string> oldDirectories_;
    std::vector<std::unique_ptr<FileEntry>> oldFiles_; // null once moved
    // The old entries by directory text and source name: open addressing over their positions,
    // at most half the slots used, so an update scan of a large disk stays linear without a
    // node or a key text per entry. Entries of one key lie along its probe sequence in list
    // order, so the first one still waiting is the answer.
    struct OldSlot {
        std::uint32_t position;
        std::uint32_t hash;
        // The entry's directory number before the scan (one found as a later volume gets
        // its new number at once, and is still looked for by its old directory).
        std::uint16_t directory;
    };
    static constexpr std::uint32_t kNoOld = 0xFFFFFFFFU;
    std::vector<OldSlot> oldIndex_;
    std::uint32_t lastFound_ = kNoOld; // position of FindOld's last answer
    DirectoryTexts texts_;
    bool textsKnown_ = false;
};

// Records one file found by the walk (the SearchFiles callback). `directory` is the full host
// path of the directory being scanned. True to go on, false to stop the walk.
bool ScanFileFound(const std::string& directory, const DirEntry& entry, ScanContext& context);

// One run of Scan Disks, disk by disk. See the top of this file.
class ScanSession {
public:
    // With Rebuild the project's directories and files are dropped now; otherwise they are
    // the old lists that found entries are taken from. The project's Disks stay as they are
    // until Finish (their labels are what ProposedLabel offers). The first prompt proposes the
    // project's first label and `scanPath`.
    ScanSession(InstallProject& project, const ScanOptions& options, ScanCallbacks callbacks,
                std::string scanPath = {});
    // Finishes the scan if the caller did not.
    ~ScanSession();
    ScanSession(const ScanSession&) = delete;
    ScanSession& operator=(const ScanSession&) = delete;

    // Number of the next disk, from 0.
    int DiskNumber() const { return context_.diskNumber; }
    // The project's label for the next disk before the scan, or "" when it had fewer.
    std::string ProposedLabel() const;
    // The labels the project had before the scan.
    const std::vector<std::string>& OfferedLabels() const { return oldLabels_; }
    // The place for the next prompt: the last one scanned (as expanded), or the start path.
    const std::string& NextPath() const { return path_; }

    // Records a disk with `label` and walks every file below `path` (expanded to a full path,
    // without a trailing separator). Succeeds after a complete walk; fails with -1 when
    // stopped, kScanNamesRefused when the walk was complete but files were refused (each was
    // reported through ScanCallbacks::refused), otherwise the DOS code of the walk (3 a missing
    // place, 2 a place without any file). What was recorded is kept either way. Ignored (-1)
    // once the scan was cancelled or finished.
    Status ScanDisk(std::string_view label, std::string_view path);

    bool Cancelled() const { return context_.stopRequested; }
    void RequestCancel() { context_.stopRequested = true; }

    // Replaces Disks, Directories and Files of the project with what was scanned; entries not
    // found are freed. Only the first call does anything.
    void Finish();
    bool Finished() const { return finished_; }

private:
    InstallProject& project_;
    ScanContext context_;
    std::vector<std::string> oldLabels_;
    OwningList<DiskLabel> newDisks_;
    std::string path_;
    bool finished_ = false;
};

// Outcome of RunScanDisks.
struct ScanResult {
    int disksScanned = 0;
    int disksWithErrors = 0;
    bool cancelled = false;
    std::string scanPath; // the place for the next Scan Disks
};

// The whole command after the options were confirmed: prompts with nextDisk until it answers
// false or the scan is cancelled, scans each disk, then replaces the lists.
ScanResult RunScanDisks(InstallProject& project, const ScanOptions& options,
                        const ScanCallbacks& callbacks, const std::string& scanPath = {});

} // namespace qs
