// The File commands (New, Open, Save, Save As, Import, Export) and the save prompt, as a
// state machine over the session's file name and modified flag. The window supplies the
// dialogs, messages and fields through FileCommandHost, so the rules are checked without
// any widget.
#pragma once

#include "editor/editor_session.h"

#include <optional>
#include <string>

namespace qs {

enum class SavePromptAnswer { Yes, No, Cancel };

// What a file dialog is for; each has its own title, filter and default extension.
enum class FileDialogKind { OpenInf, SaveInf, ImportText, ExportText };

struct FileDialogInfo {
    const char* title;
    int filterIndex;              // 1 INF files, 2 text files, 3 all files
    bool open;                    // Open dialog, else Save As
    const char* defaultExtension; // appended when the chosen name has none; null for none
};
FileDialogInfo DialogInfo(FileDialogKind kind);

// The messages of the File commands, all captioned "Quillset" with the information icon.
namespace FileMessage {
inline constexpr const char* kOpenFailed = "Unable to open INF file.";
inline constexpr const char* kSaveFailed = "Unable to save INF file.";
inline constexpr const char* kImportFailed = "Unable to import text file.";
inline constexpr const char* kExportFailed = "Unable to export text file.";
// Added when a compressed script was named on the command line without --open.
inline constexpr const char* kCompressedOnCommandLine =
    "It is a compressed script: start Quillset with --open and the file's name, or open it with "
    "File > Open.";
inline constexpr const char* kSavePrompt = "The file has been modified. Would you like to save it?";
// Asked before a save replaces an existing file; %1 is the file's name. No goes back to the
// file dialog.
inline constexpr const char* kReplacePrompt = "%1 already exists.\nDo you want to replace it?";
} // namespace FileMessage

// What a file dialog is asked for.
struct FileChoice {
    FileDialogKind kind = FileDialogKind::OpenInf;
    // The folder it starts in; empty for the current directory.
    std::string folder;
    // The file name it proposes; empty for none.
    std::string proposedName;
};

// The window's side of the commands: its dialogs, messages, fields and cursor. What the
// commands work on is the session.
class FileCommandHost {
public:
    virtual ~FileCommandHost() = default;
    virtual SavePromptAnswer AskToSave() = 0;
    // The chosen path, or nothing when the dialog was cancelled. A save dialog does not ask
    // about replacing a file itself: the commands ask through MayReplace.
    virtual std::optional<std::string> ChooseFile(const FileChoice& choice) = 0;
    // True when `path` does not exist, or the user agrees that a save replaces it.
    virtual bool MayReplace(const std::string& path) = 0;
    virtual void ShowFileMessage(const std::string& text) = 0;
    // Settings into the fields. Only typing changes the modified flag, never this.
    virtual void TransferToControls() = 0;
    // Fields into the settings.
    virtual void TransferFromControls() = 0;
    // The caption from the session's file name.
    virtual void ShowTitle() = 0;
    virtual void FocusFirstField() = 0;
    // Repaint, then the busy cursor; EndBusy restores the previous cursor.
    virtual void BeginBusy() = 0;
    virtual void EndBusy() = 0;
};

class FileCommands {
public:
    FileCommands(EditorSession& session, FileCommandHost& host) : session_(session), host_(host) {}

    // The save prompt run before New, Open, Import and closing: true when the command may go
    // on (nothing to save, No, or a save that succeeded).
    bool SavePrompt();

    void New();
    void Open();
    void Save();
    void SaveAs();
    void Import();
    void Export();
    // The script named on the command line: plain text, saved back as plain text. With
    // `eitherForm` (the editor started with --open, as the desktop entry does for a file
    // manager) a compressed one (it begins with "INF2") opens too and is saved back compressed.
    void OpenCommandLine(const std::string& path, bool eitherForm = false);

private:
    // Open (OpenInf) and Import (ImportText) differ only in the format read, the caption after
    // a load and the failure message.
    void LoadChosenFile(FileDialogKind kind);
    // A file dialog of `kind`, started where the last one was left (or in the current file's
    // folder); the folder of what was chosen is where the next one starts.
    std::optional<std::string> Choose(FileDialogKind kind, const std::string& proposedName = {});
    // The name chosen in a Save As or Export dialog with the dialog's default extension;
    // nothing when the dialog was cancelled or left empty. A name of a file that exists is
    // asked about, and No goes back to the dialog.
    std::optional<std::string> ChooseSavePath(FileDialogKind kind);
    // Names the session's file and shows it in the caption.
    void ShowFile(const std::string& path, ScriptForm form);
    // An empty project in the fields, untitled and marked modified (it matches no file);
    // commands that go on to load or start afresh clear the flag.
    void StartUntitled();
    // Writes the project and, on failure, shows `message` with the reason when there is one.
    bool WriteShowingFailure(const std::string& path, ScriptForm form, const char* message);

    EditorSession& session_;
    FileCommandHost& host_;
};

// Appends `extension` when the file-name part of a host path (after the last '/') has no dot.
// A name that ends with a bare dot counts as having an extension.
std::string DefaultHostExtension(const std::string& path, const char* extension);

} // namespace qs
