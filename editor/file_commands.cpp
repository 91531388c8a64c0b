#include "editor/file_commands.h"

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
    if (!host_.Modified()) {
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
    if (!host_.FileName().empty()) {
        Save();
    } else {
        SaveAs();
    }
    return !host_.Modified();
}

void FileCommands::New() {
    if (!SavePrompt()) {
        return;
    }
    host_.ClearProjectData();
    host_.TransferToControls();
    host_.SetTitle({});
    host_.SetModified(false);
    host_.FocusFirstField();
}

void FileCommands::Open() {
    LoadChosenFile(FileDialogKind::OpenInf);
}

void FileCommands::Save() {
    if (host_.FileName().empty()) {
        return;
    }
    BusyScope busy(host_);
    host_.TransferFromControls();
    if (host_.SaveFile(host_.FileName(), true)) {
        host_.SetModified(false);
    } else {
        host_.ShowFileMessage(FileMessage::kSaveFailed);
    }
}

void FileCommands::SaveAs() {
    const std::optional<std::string> path = ChooseSavePath(FileDialogKind::SaveInf);
    if (!path) {
        return;
    }
    BusyScope busy(host_);
    host_.TransferFromControls();
    if (host_.SaveFile(*path, true)) {
        host_.SetTitle(*path);
        host_.SetModified(false);
    } else {
        host_.ShowFileMessage(FileMessage::kSaveFailed);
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
    if (!host_.SaveFile(*path, false)) {
        host_.ShowFileMessage(FileMessage::kExportFailed);
    }
}

void FileCommands::LoadChosenFile(FileDialogKind kind) {
    const bool open = kind == FileDialogKind::OpenInf;
    if (!SavePrompt()) {
        return;
    }
    const std::optional<std::string> path = host_.ChooseFile(kind);
    if (!path) {
        return;
    }
    BusyScope busy(host_);
    host_.ClearProjectData();
    host_.TransferToControls();
    host_.SetTitle({});
    host_.FocusFirstField();
    if (host_.LoadFile(*path, open)) {
        host_.TransferToControls();
        // An imported text stays untitled, so the next Save goes through Save As rather than
        // over the text file.
        host_.SetTitle(open ? *path : std::string());
        host_.SetModified(false);
    } else {
        // The cleared, untitled project stays; the transfer above left it marked modified.
        host_.ShowFileMessage(open ? FileMessage::kOpenFailed : FileMessage::kImportFailed);
    }
}

std::optional<std::string> FileCommands::ChooseSavePath(FileDialogKind kind) {
    const std::optional<std::string> chosen = host_.ChooseFile(kind);
    if (!chosen || chosen->empty()) {
        return std::nullopt;
    }
    return DefaultHostExtension(*chosen, DialogInfo(kind).defaultExtension);
}

} // namespace qs
