// The Section menu's commands: the settings dialogs and the list editors, run on the editor
// session's project.
#pragma once

#include "editor/command_ids.h"
#include "editor/section_host.h"

namespace qs {

class EditorSession;

// Runs the Section menu's command `commandId` (a settings dialog or a list editor) and marks
// the session modified when the dialog may have changed the project: a settings dialog closed
// with OK, a list editor however it was closed. False for a number that is no Section command.
bool RunSectionCommand(int commandId, EditorSession& session, SectionHost& host);

} // namespace qs
