// The Section menu's list editors, run modally on the main window's project.
#include "editor/list_dialogs.h"
#include "editor/section_commands.h"

#include <memory>

namespace qs {

std::unique_ptr<ListEditorDialog> MakeListEditor(int commandId, QWidget* parent,
                                                 InstallProject& project) {
    switch (commandId) {
    case SectionCommand::kDiskLabels:
        return std::make_unique<DiskLabelsDialog>(parent, project);
    case SectionCommand::kComponents:
        return std::make_unique<ComponentsDialog>(parent, project);
    case SectionCommand::kFiles:
        return std::make_unique<FilesDialog>(parent, project);
    case SectionCommand::kIniItems:
        return std::make_unique<IniItemsDialog>(parent, project);
    case SectionCommand::kPmItems:
        return std::make_unique<PmItemsDialog>(parent, project);
    default:
        return nullptr;
    }
}

bool RunListEditor(int commandId, QWidget* parent, InstallProject& project) {
    if (commandId == SectionCommand::kComponents) {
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
