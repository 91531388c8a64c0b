// The commands of the main window's menus that open dialogs of their own: the Section menu's
// settings and list editors, Scan Disks and the About box. They work on the editor session
// and reach the window only through SectionHost.
#pragma once

#include "editor/command_ids.h"

class QWidget;

namespace qs {

class EditorSession;
struct InstallProject;

// The window's side of the section commands and Scan Disks.
class SectionHost {
public:
    virtual ~SectionHost() = default;
    // The parent of the commands' dialogs.
    virtual QWidget* DialogParent() = 0;
    // Copies the window's fields into the general settings (a scan reads the settings).
    virtual void TakeFieldsIntoSettings() = 0;
};

// Runs the Section menu's command `commandId` (a settings dialog or a list editor) and marks
// the session modified when the dialog may have changed the project: a settings dialog closed
// with OK, a list editor however it was closed. False for a number that is no Section command.
bool RunSectionCommand(int commandId, EditorSession& session, SectionHost& host);

// Runs the list editor of `commandId` (220 Disk Labels, 230 Components, 240 Files, 250 INI
// Items, 260 PM Items) modally on `parent`'s project. True when the dialog ran (the lists
// may have changed however it was closed); false when it could not be shown.
bool RunListEditor(int commandId, QWidget* parent, InstallProject& project);

// File menu 140: Scan Disks. True when the scan was confirmed; the session is then marked
// modified and its lists and scan path replaced.
bool RunScanDisks(EditorSession& session, SectionHost& host);

// Help menu 999: the About box, captioned "About Quillset".
void RunAboutBox(QWidget* parent);

} // namespace qs
