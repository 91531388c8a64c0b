// The File commands (New, Open, Save, Save As, Import, Export) and the save prompt, as a
// state machine over the window's file name and modified flag. The window supplies the
// dialogs, messages and storage through FileCommandHost, so the rules are checked without
// any widget.
#pragma once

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
inline constexpr const char* kSavePrompt = "The file has been modified. Would you like to save it?";
} // namespace FileMessage

// The window's side of the commands.
class FileCommandHost {
public:
    virtual ~FileCommandHost() = default;
    virtual SavePromptAnswer AskToSave() = 0;
    // The chosen path, or nothing when the dialog was cancelled.
    virtual std::optional<std::string> ChooseFile(FileDialogKind kind) = 0;
    virtual void ShowFileMessage(const char* text) = 0;
    // Empties the project (every list and record back to a new script).
    virtual void ClearProjectData() = 0;
    // Settings into the fields; the fields report the change, so this sets the modified flag.
    virtual void TransferToControls() = 0;
    // Fields into the settings.
    virtual void TransferFromControls() = 0;
    virtual bool LoadFile(const std::string& path, bool compressed) = 0;
    virtual bool SaveFile(const std::string& path, bool compressed) = 0;
    // Sets the file name and the caption.
    virtual void SetTitle(const std::string& path) = 0;
    virtual const std::string& FileName() const = 0;
    virtual bool Modified() const = 0;
    virtual void SetModified(bool modified) = 0;
    virtual void FocusFirstField() = 0;
    // Repaint, then the busy cursor; EndBusy restores the previous cursor.
    virtual void BeginBusy() = 0;
    virtual void EndBusy() = 0;
};

class FileCommands {
public:
    explicit FileCommands(FileCommandHost& host) : host_(host) {}

    // The save prompt run before New, Open, Import and closing: true when the command may go
    // on (nothing to save, No, or a save that succeeded).
    bool SavePrompt();

    void New();
    void Open();
    void Save();
    void SaveAs();
    void Import();
    void Export();

private:
    // Open (OpenInf) and Import (ImportText) differ only in the format read, the caption after
    // a load and the failure message.
    void LoadChosenFile(FileDialogKind kind);
    // The name chosen in a Save As or Export dialog with the dialog's default extension;
    // nothing when the dialog was cancelled or left empty.
    std::optional<std::string> ChooseSavePath(FileDialogKind kind);

    FileCommandHost& host_;
};

// Appends `extension` when the file-name part of a host path (after the last '/') has no dot.
// A name that ends with a bare dot counts as having an extension.
std::string DefaultHostExtension(const std::string& path, const char* extension);

} // namespace qs
