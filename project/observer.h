// What loading and saving tell the outside world: caption progress, the one message the loader
// shows itself, and an account of the entries it could not take. All optional: a null pointer
// keeps the operation silent.
#pragma once

#include <string>
#include <string_view>

namespace qs {

// The main window's caption while a script is read or written.
class ProgressObserver {
public:
    virtual ~ProgressObserver() = default;
    // Shows `text` ("Loading...", "Loading - setup.exe", "Saving...", ...) as the caption.
    virtual void SetCaption(std::string_view text) = 0;
    // Puts the window's normal title back.
    virtual void RestoreCaption() = 0;
};

enum class MessageIcon { Stop, Exclamation, Information };

// Message boxes the model shows itself; the editor answers with a message box without a caption
// of its own, tests with a recorder.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void ShowMessage(std::string_view text, MessageIcon icon) = 0;
};

// Something the loader could not take as written, or an entry the saver will not write.
enum class LoadProblemKind {
    WrongVersion,         // VERSION is not 2.8: nothing was loaded
    ComponentBeyondLimit, // a COMPONENTS entry after the 31st: ignored
    PmItemBeyondLimit,    // a PM ITEMS entry after the 50th: ignored
    FileValueCount,       // a FILES line without exactly 9 values: skipped
    IniItemSkipped,       // an INI ITEMS line with fewer than 2 values: skipped
    PmItemSkipped,        // a PM ITEMS line with fewer than 2 values: skipped
    UnknownComponent,     // a component number that names no component: read as none
    DiskOutOfRange,       // a FILES disk number at or beyond the number of disks
    DirectoryOutOfRange,  // a FILES directory number beyond the directory list
    SourceNameNotDos,     // a FILES source name that is not a DOS 8.3 name
    DuplicateFileKey,     // a FILES key that an earlier line already used
    DirectoryTextChanges, // a directory text that the next save and load shorten further
    TextCut,              // an APPLICATION text longer than its field: cut to 255 characters
    NumberChanged,        // a number that is not one or does not fit its field: read otherwise
    // Found by the saver (and by a check of a loaded project): nothing is written.
    KeyNotReadable,   // a list entry's name that would not read back as its key
    LineBreakingByte, // a key or value holding a CR, LF or NUL
};

struct LoadProblem {
    LoadProblemKind kind = LoadProblemKind::WrongVersion;
    std::string section; // "APPLICATION", "FILES", ...
    int entry = 0;       // 1-based line of the section's body; 0 when the section as a whole
    std::string key;     // the entry's key (may be empty)
    std::string detail;  // what was found, for the message
};

// One readable line: "[FILES] entry 3 (setup.exe): 8 values instead of 9; skipped". Control
// characters of the key and the detail are shown escaped ("\\r", "\\x01"), so one problem is
// always one line.
std::string DescribeProblem(const LoadProblem& problem);

class LoadDiagnostics {
public:
    virtual ~LoadDiagnostics() = default;
    virtual void Report(const LoadProblem& problem) = 0;
};

// The optional partners of LoadProject and SaveProject.
struct ProjectIoHooks {
    ProgressObserver* progress = nullptr;
    MessageSink* messages = nullptr;
    // Loading: when set, the loader also reports values that load but name nothing (disks,
    // directories), source names that are not 8.3 names, duplicate FILES keys, directory
    // texts that change again at the next save, texts cut to their field and numbers read as
    // another value. Saving: every entry that keeps the project
    // from being written (see FindUnwritableEntries).
    LoadDiagnostics* diagnostics = nullptr;
};

} // namespace qs
