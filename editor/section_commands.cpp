// The Section menu: settings dialogs write their record only on OK, list editors change their
// lists in place.
#include "editor/section_commands.h"

#include "editor/editor_session.h"
#include "editor/lists/list_editor_command.h"
#include "editor/settings/settings_dialogs.h"

namespace qs {

bool RunSectionCommand(int commandId, EditorSession& session, SectionHost& host) {
    switch (commandId) {
    case Command::kBackground:
    case Command::kReadMe:
    case Command::kBranding:
    case Command::kCustomProcessing:
        // Only OK changes the record, so only OK changes the project.
        if (RunSettingsDialog(commandId, host.DialogParent(), session.Project().Settings)) {
            session.SetModified(true);
        }
        return true;
    case Command::kDiskLabels:
    case Command::kComponents:
    case Command::kFiles:
    case Command::kIniItems:
    case Command::kPmItems:
        // The lists change while the dialog is open, so the project counts as changed however
        // the dialog was closed.
        if (RunListEditor(commandId, host.DialogParent(), session.Project())) {
            session.SetModified(true);
        }
        return true;
    default:
        return false;
    }
}

} // namespace qs
