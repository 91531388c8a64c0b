// Commands of the main window's menus whose dialogs live in their own files. Each function is
// defined in exactly one .cpp, so each can move to its real implementation on its own.
#pragma once

#include "editor/command_ids.h"

class QWidget;

namespace qs {

struct InstallProject;

// Runs the list editor of `commandId` (220 Disk Labels, 230 Components, 240 Files, 250 INI
// Items, 260 PM Items) modally on `parent`'s project. True when the dialog ran (the lists
// may have changed however it was closed); false when it could not be shown.
bool RunListEditor(int commandId, QWidget* parent, InstallProject& project);

// File menu 140: Scan Disks. True when the scan was confirmed and the project changed.
bool RunScanDisks(QWidget* parent, InstallProject& project);

// Help menu 999: the About box, captioned "About Quillset".
void RunAboutBox(QWidget* parent);

} // namespace qs
