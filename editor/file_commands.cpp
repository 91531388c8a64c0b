#include "editor/file_commands.h"

#include "platform/path.h"
#include "script/container.h"
#include "util/fileio.h"
#include "util/text.h"

#include <string_view>

namespace qs {

namespace {

// Restores the cursor however the command ends.
class BusyScope {
public:
    explicit BusyScope(FileCommandHost& host) : host_(host) { host_.BeginBusy(); }
    ~BusyScope() { host_.EndBusy(); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    FileCommandHost& host_;
};

// How a script named on the command line is stored: an INF2 container when it begins like one
// (what Save writes, and what a file manager hands over when the user opens such a file), plain
// text otherwise.
ScriptForm StoredForm(const std::string& path) {
    return IsCompressedScriptFile(path) ? ScriptForm::Compressed : ScriptForm::PlainText;
}

// The command's own message first, then why (when there is more to say), as a sentence of its
// own.
std::string WithReason(const char* message, std::string reason) {
    std::string text = message;
    if (!reason.empty()) {
        reason.front() = FoldCase(reason.front());
        text += "\n\n" + reason + ".";
    }
    return text;
}

} // namespace

FileDialogInfo DialogInfo(FileDialogKind kind) {
    switch (kind) {
    case FileDialogKind::OpenInf:
        return {"Open INF File", 1, true, nullptr};
    case FileDialogKind::SaveInf:
        return {"Save INF File", 1, false, ".INF"};
    case FileDialogKind::ImportText:
        return {"Import Text File", 2, true, nullptr};
    case FileDialogKind::ExportText:
        return {"Export Text File", 2, false, ".TXT"};
    }
    return {"", 3, true, nullptr};
}

std::string DefaultHostExtension(const std::string& path, const char* extension) {
    if (extension == nullptr || path.empty()) {
        return path;
    }
    const std::size_t slash = path.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    if (nameStart >= path.size() || path.find('.', nameStart) != std::string::npos) {
        return path;
    }
    return path + extension;
}

bool FileCommands::SavePrompt() {
    if (!session_.Modified()) {
        return true;
    }
    switch (host_.AskToSave()) {
    case SavePromptAnswer::Cancel:
        return false;
    case SavePromptAnswer::No:
        return true;
    case SavePromptAnswer::Yes:
        break;
    }
    if (!session_.FileName().empty()) {
        Save();
    } else {
        SaveAs();
    }
    return !session_.Modified();
}

void FileCommands::New() {
    if (!SavePrompt()) {
        return;
    }
    StartUntitled();
    session_.SetModified(false);
    host_.FocusFirstField();
}

void FileCommands::Open() {
    LoadChosenFile(FileDialogKind::OpenInf);
}

void FileCommands::Save() {
    if (session_.FileName().empty()) {
        return;
    }
    BusyScope busy(host_);
    host_.TransferFromControls();
    // The form the file was read in: a plain-text script stays plain text.
    if (WriteShowingFailure(session_.FileName(), session_.FileForm(), FileMessage::kSaveFailed)) {
        session_.SetModified(false);
    }
}

void FileCommands::SaveAs() {
    const std::optional<std::string> path = ChooseSavePath(FileDialogKind::SaveInf);
    if (!path) {
        return;
    }
    BusyScope busy(host_);
    host_.TransferFromControls();
    if (WriteShowingFailure(*path, ScriptForm::Compressed, FileMessage::kSaveFailed)) {
        ShowFile(*path, ScriptForm::Compressed);
        session_.SetModified(false);
    }
}

void FileCommands::Import() {
    LoadChosenFile(FileDialogKind::ImportText);
}

void FileCommands::Export() {
    const std::optional<std::string> path = ChooseSavePath(FileDialogKind::ExportText);
    if (!path) {
        return;
    }
    BusyScope busy(host_);
    host_.TransferFromControls();
    // A copy, not a save: the file name, caption and modified flag stay as they were.
    WriteShowingFailure(*path, ScriptForm::PlainText, FileMessage::kExportFailed);
}

void FileCommands::OpenCommandLine(const std::string& path, bool eitherForm) {
    if (path.empty()) {
        return;
    }
    const ScriptForm form = eitherForm ? StoredForm(path) : ScriptForm::PlainText;
    const Status read = session_.Read(path, form);
    if (read.ok()) {
        host_.FocusFirstField();
        host_.TransferToControls();
        ShowFile(path, form);
        session_.SetModified(false);
    } else {
        // The window stays open, untitled and empty.
        StartUntitled();
        session_.SetModified(false);
        // A compressed script named without --open: how to open it says more than its bytes.
        const std::string text = !eitherForm && IsCompressedScriptFile(path)
                                     ? std::string(FileMessage::kOpenFailed) + "\n\n" +
                                           FileMessage::kCompressedOnCommandLine
                                     : WithReason(FileMessage::kOpenFailed, read.reason);
        host_.ShowFileMessage(text);
    }
}

void FileCommands::LoadChosenFile(FileDialogKind kind) {
    const bool open = kind == FileDialogKind::OpenInf;
    if (!SavePrompt()) {
        return;
    }
    const std::optional<std::string> path = Choose(kind);
    if (!path) {
        return;
    }
    BusyScope busy(host_);
    StartUntitled();
    host_.FocusFirstField();
    const Status read = session_.Read(*path, open ? ScriptForm::Compressed : ScriptForm::PlainText);
    if (read.ok()) {
        host_.TransferToControls();
        // An imported text stays untitled, so the next Save goes through Save As rather than
        // over the text file.
        ShowFile(open ? *path : std::string(), ScriptForm::Compressed);
        session_.SetModified(false);
    } else {
        // The cleared, untitled project stays, marked modified.
        host_.ShowFileMessage(
            WithReason(open ? FileMessage::kOpenFailed : FileMessage::kImportFailed, read.reason));
    }
}

void FileCommands::ShowFile(const std::string& path, ScriptForm form) {
    session_.SetFile(path, form);
    host_.ShowTitle();
}

void FileCommands::StartUntitled() {
    session_.Clear();
    host_.TransferToControls();
    ShowFile({}, ScriptForm::Compressed);
    session_.SetModified(true);
}

std::optional<std::string> FileCommands::Choose(FileDialogKind kind,
                                                const std::string& proposedName) {
    FileChoice choice;
    choice.kind = kind;
    choice.proposedName = proposedName;
    choice.folder = session_.DialogFolder();
    if (choice.folder.empty() && !session_.FileName().empty()) {
        choice.folder = platform::ParentPath(session_.FileName());
    }
    std::optional<std::string> chosen = host_.ChooseFile(choice);
    if (chosen && !chosen->empty()) {
        session_.SetDialogFolder(platform::ParentPath(*chosen));
    }
    return chosen;
}

std::optional<std::string> FileCommands::ChooseSavePath(FileDialogKind kind) {
    std::string proposed;
    for (;;) {
        const std::optional<std::string> chosen = Choose(kind, proposed);
        if (!chosen || chosen->empty()) {
            return std::nullopt;
        }
        std::string path = DefaultHostExtension(*chosen, DialogInfo(kind).defaultExtension);
        // One question for every name that exists, also one that only now has its extension;
        // No goes back to the dialog with the name, to change it there.
        if (host_.MayReplace(path)) {
            return path;
        }
        proposed = platform::FileName(path);
    }
}

bool FileCommands::WriteShowingFailure(const std::string& path, ScriptForm form,
                                       const char* message) {
    const Status written = session_.Write(path, form);
    if (written.ok()) {
        return true;
    }
    host_.ShowFileMessage(WithReason(message, written.Message()));
    return false;
}

} // namespace qs
