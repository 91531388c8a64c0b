// The Section menu's list editors, run modally on the main window's project.
#include "editor/lists/list_editor_command.h"

#include "editor/lists/list_dialogs.h"

#include <memory>

namespace qs {

std::unique_ptr<ListEditorDialog> MakeListEditor(int commandId, QWidget* parent,
                                                 InstallProject& project) {
    switch (commandId) {
    case Command::kDiskLabels:
        return std::make_unique<DiskLabelsDialog>(parent, project);
    case Command::kComponents:
        return std::make_unique<ComponentsDialog>(parent, project);
    case Command::kFiles:
        return std::make_unique<FilesDialog>(parent, project);
    case Command::kIniItems:
        return std::make_unique<IniItemsDialog>(parent, project);
    case Command::kPmItems:
        return std::make_unique<PmItemsDialog>(parent, project);
    default:
        return nullptr;
    }
}

bool RunListEditor(int commandId, QWidget* parent, InstallProject& project) {
    if (commandId == Command::kComponents) {
        // The dialog shows each component's size and refuses to delete one in use.
        ComputeComponentUsage(project);
    }
    const std::unique_ptr<ListEditorDialog> dialog = MakeListEditor(commandId, parent, project);
    if (!dialog) {
        return false;
    }
    dialog->exec();
    return true;
}

} // namespace qs
