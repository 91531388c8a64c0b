// The Section menu's list editors, run modally on the main window's project.
#include "editor/list_dialogs.h"
#include "editor/section_commands.h"

#include <memory>

namespace qs {

bool RunListEditor(int commandId, QWidget* parent, InstallProject& project) {
    std::unique_ptr<ListEditorDialog> dialog;
    switch (commandId) {
    case SectionCommand::kDiskLabels:
        dialog = std::make_unique<DiskLabelsDialog>(parent, project);
        break;
    case SectionCommand::kComponents:
        // The dialog shows each component's size and refuses to delete one in use.
        ComputeComponentUsage(project);
        dialog = std::make_unique<ComponentsDialog>(parent, project);
        break;
    case SectionCommand::kFiles:
        dialog = std::make_unique<FilesDialog>(parent, project);
        break;
    case SectionCommand::kIniItems:
        dialog = std::make_unique<IniItemsDialog>(parent, project);
        break;
    case SectionCommand::kPmItems:
        dialog = std::make_unique<PmItemsDialog>(parent, project);
        break;
    default:
        return false;
    }
    dialog->exec();
    return true;
}

} // namespace qs
