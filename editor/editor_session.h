// What one run of the editor works on, without any window: the project, the file it came from
// and the form it was read in, the modified flag, the place Scan Disks offers first, and the
// reading and writing of scripts. The main window shows a session; the File commands and
// Scan Disks change it.
#pragma once

#include "project/observer.h"
#include "project/project.h"
#include "util/status.h"

#include <functional>
#include <string>

namespace qs {

// How a script is stored: the INF2 container, or the plain text a person edits.
enum class ScriptForm { Compressed, PlainText };

class EditorSession {
public:
    // `scanPath` is what Scan Disks offers first (the window passes the current directory).
    explicit EditorSession(std::string scanPath = {});

    InstallProject& Project() { return project_; }
    const InstallProject& Project() const { return project_; }

    // The current file (kept as given, so it can be found again on a case-sensitive host) and
    // the form Save writes it in: the form it was read in, so a plain-text script stays plain.
    // Empty for an untitled project.
    const std::string& FileName() const { return fileName_; }
    ScriptForm FileForm() const { return fileForm_; }
    void SetFile(std::string path, ScriptForm form);

    bool Modified() const { return modified_; }
    // Every call counts as a change, also one that clears the flag (a save), so a question
    // answered about the project can tell whether it still holds.
    void SetModified(bool modified);
    unsigned ChangeCount() const { return changes_; }

    const std::string& ScanPath() const { return scanPath_; }
    void SetScanPath(std::string path) { scanPath_ = std::move(path); }

    // The folder of the last file chosen in a file dialog, where the next one starts; empty
    // before the first.
    const std::string& DialogFolder() const { return dialogFolder_; }
    void SetDialogFolder(std::string folder) { dialogFolder_ = std::move(folder); }

    // Whether the window may close: yes when the desktop session's question approved it and
    // nothing has changed since, else what `ask` (the save question) answers.
    bool MayClose(const std::function<bool()>& ask) const {
        return (closeApproved_ && approvedChange_ == changes_) || ask();
    }
    // The desktop session is ending. Without unsaved changes it may; with some, `ask` decides
    // when the session lets the program ask, and otherwise the shutdown is refused rather than
    // the changes lost. The answer stands for the close that follows until something changes.
    bool MayEndSession(bool interactionAllowed, const std::function<bool()>& ask);

    // Caption progress and the loader's own messages; none by default.
    void SetHooks(const ProjectIoHooks& hooks) { hooks_ = hooks; }

    // Empties the project (every list and record back to a new script).
    void Clear();
    // Reads the script at `path` into the project. On failure the project is empty, or as far
    // as a script of the wrong version left it; the reason says why only when there is more
    // to say than the command's own message (a text holding a zero byte).
    [[nodiscard]] Status Read(const std::string& path, ScriptForm form);
    // Writes the project to `path`; the file name and the flag stay as they are. On failure
    // the previous file is untouched and Message() says why (a script too long for the
    // container, entries that cannot be written, the file's own error: "access denied").
    [[nodiscard]] Status Write(const std::string& path, ScriptForm form);

private:
    InstallProject project_;
    std::string fileName_;
    ScriptForm fileForm_ = ScriptForm::Compressed;
    bool modified_ = false;
    unsigned changes_ = 0;
    std::string scanPath_;
    std::string dialogFolder_;
    bool closeApproved_ = false;
    unsigned approvedChange_ = 0;
    ProjectIoHooks hooks_;
};

} // namespace qs
